// Evaluates arithmetic with units typed into a value field ("10mm+0.5in", "1/4in").
#include "core/editor/expression.h"

#include <cmath>
#include <vector>

#include "core/common/numbers.h"
#include "core/editor/expression_tokens.h"

namespace cw {

namespace {

using Kind = ExpressionToken::Kind;

// The parsed expression is a postfix program, evaluated with an explicit stack: long
// sums of thousands of terms then need no recursion, and every parse error is found
// before any unit is looked up, as the error order requires.
struct Instruction {
  // Operands come before their operator: "1+2*3" becomes 1, 2, 3, Multiply, Add. NumberWithUnit is
  // kept apart from ApplyUnit because division treats a directly written "4in" differently from
  // "(4)in".
  enum class Op { Number, NumberWithUnit, ApplyUnit, Negate, Add, Subtract, Multiply, Divide };
  Op op;
  double number = 0;
  // The unit's name, filled only for NumberWithUnit and ApplyUnit.
  std::string key;
};

// Recursive descent with one method per precedence level: sums call terms, terms call factors, and
// a factor in parentheses calls sums again. Each method that succeeds has added code that leaves
// exactly one more value on the stack, which is what lets the evaluator pop without checking. The
// token list is held by reference and must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::vector<ExpressionToken>& tokens) : tokens_(tokens) {}

  // Returns an error text, empty on success.
  std::string parse() {
    if (!parseExpression(0)) return error_;
    // A complete expression may end before the tokens do, as in "2 3" or "2)"; the first token
    // left over is the error.
    if (pos_ < tokens_.size()) return unexpected(tokens_[pos_]);
    return "";
  }

  std::vector<Instruction> program;

 private:
  bool atOperator(char op) const {
    return pos_ < tokens_.size() && tokens_[pos_].kind == Kind::Operator && tokens_[pos_].op == op;
  }
  bool atUnit() const { return pos_ < tokens_.size() && tokens_[pos_].kind == Kind::Unit; }

  static std::string unexpected(const ExpressionToken& token) {
    switch (token.kind) {
      case Kind::Number:
        return "Unexpected \"" + shortestNumberText(token.number) + "\"";
      case Kind::Operator:
        return std::string("Unexpected \"") + token.op + "\"";
      case Kind::Unit:
        break;
    }
    return "Unexpected \"" + token.key + "\"";
  }

  bool fail(std::string text) {
    error_ = std::move(text);
    return false;
  }

  // Emitting each operator right after its second term groups from the left: "10-4-3" becomes 10,
  // 4, Subtract, 3, Subtract and gives 3, not 9.
  bool parseExpression(int depth) {
    if (!parseTerm(depth)) return false;
    while (atOperator('+') || atOperator('-')) {
      const char op = tokens_[pos_++].op;
      if (!parseTerm(depth)) return false;
      program.push_back({op == '+' ? Instruction::Op::Add : Instruction::Op::Subtract, 0, {}});
    }
    return true;
  }

  bool parseTerm(int depth) {
    if (!parseFactor(depth)) return false;
    while (atOperator('*') || atOperator('/')) {
      const char op = tokens_[pos_++].op;
      if (!parseFactor(depth)) return false;
      program.push_back({op == '*' ? Instruction::Op::Multiply : Instruction::Op::Divide, 0, {}});
    }
    return true;
  }

  bool parseFactor(int depth) {
    // Signs are read in a loop: a paste of ten thousand minus signs must not recurse.
    // A plus is no node at all; every minus is a negation of its own.
    size_t negations = 0;
    while (atOperator('-') || atOperator('+')) {
      if (tokens_[pos_].op == '-') ++negations;
      ++pos_;
    }
    if (pos_ >= tokens_.size()) return fail("Unexpected end");
    const ExpressionToken& token = tokens_[pos_];
    if (token.kind == Kind::Number) {
      ++pos_;
      // The unit is taken together with the number, so it binds tighter than any sign or operator.
      if (atUnit()) {
        program.push_back({Instruction::Op::NumberWithUnit, token.number, tokens_[pos_++].key});
      } else {
        program.push_back({Instruction::Op::Number, token.number, {}});
      }
    } else if (token.kind == Kind::Operator && token.op == '(') {
      // Only open parentheses count towards the depth: the 100th is accepted at depth 99, the
      // 101st is refused.
      if (depth >= kMaxExpressionDepth) return fail("Too deeply nested");
      ++pos_;
      if (!parseExpression(depth + 1)) return false;
      if (!atOperator(')')) return fail("Missing )");
      ++pos_;
      if (atUnit()) program.push_back({Instruction::Op::ApplyUnit, 0, tokens_[pos_++].key});
    } else {
      return fail(unexpected(token));
    }
    // The signs stood before the operand, but in postfix order their negations must follow it.
    for (size_t k = 0; k < negations; ++k) program.push_back({Instruction::Op::Negate, 0, {}});
    return true;
  }

  const std::vector<ExpressionToken>& tokens_;
  size_t pos_ = 0;
  std::string error_;
};

// With hasUnit set, the value is already in internal units; without it, it is a bare number not
// yet scaled by the field's display unit. Every step must keep the two apart.
struct Operand {
  double value = 0;
  bool hasUnit = false;
  // Set only for a number written directly with its unit ("4in"), which a bare
  // dividend divides as a whole: 1/4in is a quarter inch.
  bool literal = false;
  double number = 0;
  double factor = 1;
};

// Runs the postfix program and scales bare numbers as late as possible. In a field whose display
// factor is 25.4, "2*3" stays 6 until the end and becomes 152.4; scaling each number first would
// apply the factor twice.
class Evaluator {
 public:
  explicit Evaluator(const UnitContext& context)
      : context_(context), display_(displayFactor(context.quantity, context)) {}

  ExpressionResult run(const std::vector<Instruction>& program) {
    for (const Instruction& instruction : program) {
      if (!step(instruction)) return {false, 0, error_};
    }
    // A successfully parsed program leaves exactly one operand, so the stack is not empty here.
    const Operand& result = stack_.back();
    const double value = result.hasUnit ? result.value : result.value * display_;
    // Catches overflow as well as the NaN that the tokenizer gives for a lone ",".
    if (!std::isfinite(value)) return {false, 0, "Not a number"};
    return {true, value, ""};
  }

 private:
  bool fail(std::string text) {
    error_ = std::move(text);
    return false;
  }

  bool lookUp(const std::string& key, double& factor) {
    const UnitInfo* unit = findUnit(key);
    if (!unit) return fail("Unknown unit \"" + key + "\"");
    // A Plain field accepts no unit at all; the others accept only units of their own quantity.
    if (context_.quantity == Quantity::Plain || unit->quantity != context_.quantity) {
      return fail("\"" + key + "\" is not a " + std::string(quantityName(context_.quantity)) +
                  " unit");
    }
    factor = unitFactor(*unit, context_);
    return true;
  }

  Operand pop() {
    Operand top = stack_.back();
    stack_.pop_back();
    return top;
  }

  bool step(const Instruction& in) {
    using Op = Instruction::Op;
    switch (in.op) {
      case Op::Number:
        stack_.push_back({in.number, false, false, 0, 1});
        return true;
      case Op::NumberWithUnit: {
        double factor = 1;
        if (!lookUp(in.key, factor)) return false;
        stack_.push_back({in.number * factor, true, true, in.number, factor});
        return true;
      }
      case Op::ApplyUnit: {
        Operand inner = pop();
        // Refuses "(2in)mm", whose inner value is already converted.
        if (inner.hasUnit) return fail("Unit applied twice");
        double factor = 1;
        if (!lookUp(in.key, factor)) return false;
        stack_.push_back({inner.value * factor, true, false, 0, 1});
        return true;
      }
      case Op::Negate: {
        Operand inner = pop();
        stack_.push_back({-inner.value, inner.hasUnit, false, 0, 1});
        return true;
      }
      case Op::Add:
      case Op::Subtract: {
        // The right operand was pushed last and so comes off first; swapping the two pops would
        // reverse subtraction.
        const Operand b = pop();
        const Operand a = pop();
        const double sign = in.op == Op::Add ? 1 : -1;
        // Two bare numbers stay bare, so that "(1+2)in" can still take its unit. Once one side has
        // a unit, the other is read in the display unit: "10mm+2" with display factor 25.4 is 10 +
        // 50.8 = 60.8.
        if (!a.hasUnit && !b.hasUnit) {
          stack_.push_back({a.value + sign * b.value, false, false, 0, 1});
        } else {
          const double av = a.hasUnit ? a.value : a.value * display_;
          const double bv = b.hasUnit ? b.value : b.value * display_;
          stack_.push_back({av + sign * bv, true, false, 0, 1});
        }
        return true;
      }
      case Op::Multiply: {
        const Operand b = pop();
        const Operand a = pop();
        if (a.hasUnit && b.hasUnit) return fail("Can't multiply two values with units");
        stack_.push_back({a.value * b.value, a.hasUnit || b.hasUnit, false, 0, 1});
        return true;
      }
      case Op::Divide: {
        const Operand b = pop();
        const Operand a = pop();
        // Divides by the written number and then applies the unit: "1/4in" is 1 / 4 * 25.4 = 6.35
        // mm. Using the converted value would give 1 / 101.6.
        if (!a.hasUnit && b.literal) {
          if (b.number == 0) return fail("Division by zero");
          stack_.push_back({a.value / b.number * b.factor, true, false, 0, 1});
          return true;
        }
        if (b.value == 0) return fail("Division by zero");
        // The units cancel: "10mm/5mm" is a bare 2, which the display unit scales later like any
        // typed number.
        if (a.hasUnit && b.hasUnit) {
          stack_.push_back({a.value / b.value, false, false, 0, 1});
          return true;
        }
        if (b.hasUnit) return fail("Can't divide by a value with a unit");
        stack_.push_back({a.value / b.value, a.hasUnit, false, 0, 1});
        return true;
      }
    }
    return fail("Not a number");
  }

  const UnitContext& context_;
  const double display_;
  std::vector<Operand> stack_;
  std::string error_;
};

bool isTrimmedSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

// Each stage runs over the whole text before the next begins, so a syntax error wins over a unit
// error: "2foo+" reports "Unexpected end", not the unknown unit. Trimming also removes line breaks
// at the ends of a paste, which the tokenizer would refuse because it skips only spaces and tabs.
ExpressionResult evaluateExpression(std::string_view text, const UnitContext& context) {
  while (!text.empty() && isTrimmedSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmedSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return {false, 0, "Empty"};
  TokenizeResult tokens = tokenizeExpression(text);
  if (!tokens.error.empty()) return {false, 0, tokens.error};
  Parser parser(tokens.tokens);
  const std::string error = parser.parse();
  if (!error.empty()) return {false, 0, error};
  return Evaluator(context).run(parser.program);
}

}  // namespace cw
