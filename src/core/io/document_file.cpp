// Writing the file text by hand (the JSON library's own numbers differ from the file's) and
// reading any text without trusting it.
#include "core/io/document_file.h"

#include <cstdint>

#include "core/common/numbers.h"
#include "core/io/json_number.h"
#include "core/model/document_json.h"
#include "core/model/json_text.h"
#include "core/model/normalize.h"

namespace cw {
namespace {

// Writes a JSON value out as text and reads text back into a document. Writing is one recursive
// walk that appends to a single string and passes the nesting depth down, which sets the
// indentation. Reading runs in a fixed order: strip both ends, look at the first character, parse,
// normalise. A failure at any of these stages ends the read with an empty result, so a caller
// never receives a half-read document.
constexpr char kHex[] = "0123456789abcdef";

// Bytes from 0x80 up are copied as they are, so UTF-8 sequences pass through unescaped. The
// unsigned copy matters where char is signed: 0xC3 would be negative there and wrongly pass the
// control character test below.
void appendString(std::string& out, const std::string& s) {
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// Values come from the parser or from `carriedJson`, both depth-limited, so the recursion
// is bounded.
void appendValue(std::string& out, const Json& v, int depth) {
  // A value starts where the caller left off and ends without a newline; the enclosing object or
  // array adds the line breaks and indentation around it. {"a":[1]} puts "a" behind one space, 1
  // behind two and the closing bracket behind one.
  switch (v.type()) {
    case Json::value_t::object: {
      // Without this case an empty object would come out with a blank line between its braces.
      if (v.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        // The separator goes before every member but the first, so none is left trailing, which
        // JSON forbids.
        if (!first) out += ",\n";
        first = false;
        out.append(static_cast<std::size_t>(depth + 1), ' ');
        appendString(out, it.key());
        out += ": ";
        appendValue(out, it.value(), depth + 1);
      }
      out += '\n';
      out.append(static_cast<std::size_t>(depth), ' ');
      out += '}';
      return;
    }
    case Json::value_t::array: {
      if (v.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      bool first = true;
      for (const Json& element : v) {
        if (!first) out += ",\n";
        first = false;
        out.append(static_cast<std::size_t>(depth + 1), ' ');
        appendValue(out, element, depth + 1);
      }
      out += '\n';
      out.append(static_cast<std::size_t>(depth), ' ');
      out += ']';
      return;
    }
    case Json::value_t::string:
      appendString(out, v.get_ref<const std::string&>());
      return;
    case Json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::number_integer: {
      // Whole numbers read from a file keep every digit, also beyond a double's 2^53, so
      // that a value carried through unread comes back unchanged.
      const std::int64_t n = v.get<std::int64_t>();
      if (n < 0) out += '-';
      // Negating in unsigned arithmetic also covers the smallest 64-bit value, which has no
      // positive signed counterpart: it yields 9223372036854775808 without overflow.
      out += integerText(n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n));
      return;
    }
    case Json::value_t::number_unsigned:
      out += integerText(v.get<std::uint64_t>());
      return;
    case Json::value_t::number_float:
      out += jsonNumberText(v.get<double>());
      return;
    default:
      out += "null";
  }
}

// A fixed ASCII set, independent of the locale. Vertical tab and form feed are not white space in
// JSON, so they have to be removed before parsing.
bool isSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
  // White space and byte order marks may alternate in any order, so each pass removes one of them
  // until neither is found. At this end substr shortens itself on a short text and needs no size
  // check.
  for (;;) {
    if (!text.empty() && isSpace(static_cast<unsigned char>(text.front())))
      text.remove_prefix(1);
    else if (text.substr(0, kBom.size()) == kBom)
      text.remove_prefix(kBom.size());
    else
      break;
  }
  for (;;) {
    if (!text.empty() && isSpace(static_cast<unsigned char>(text.back())))
      text.remove_suffix(1);
    else if (text.size() >= kBom.size() && text.substr(text.size() - kBom.size()) == kBom)
      text.remove_suffix(kBom.size());
    else
      break;
  }
  return text;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only s is lowered, so the suffix has to be given in lower case.
bool endsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  const std::string_view tail = s.substr(s.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (lower(tail[i]) != suffix[i]) return false;
  return true;
}

}  // namespace

std::string jsonFileText(const Json& value) {
  std::string out;
  appendValue(out, value, 0);
  return out;
}

std::string documentText(const Document& doc) { return jsonFileText(documentToJson(doc)); }

std::optional<ReadDocument> readDocumentText(std::string_view text, std::string* refusal) {
  const std::string_view body = trimmed(text);
  // This return leaves `refusal` untouched, so a caller has to clear it beforehand to tell this
  // case from a refused JSON text.
  if (body.empty() || body.front() != '{') return std::nullopt;
  JsonText json = readJsonText(body);
  if (!json.error.empty()) {
    if (refusal) *refusal = json.error;
    return std::nullopt;
  }
  ReadDocument read;
  std::optional<Document> doc = normalizeDocument(json.value, refusal, &read.notes);
  if (!doc) return std::nullopt;
  read.document = std::move(*doc);
  return read;
}

std::string baseName(std::string_view fileName) {
  // The first match returns, so just one extension goes: "plate.cw.json" becomes "plate.cw".
  for (const std::string_view ext : {".cw3", ".cw", ".json", ".txt"})
    if (endsWithNoCase(fileName, ext))
      return std::string(fileName.substr(0, fileName.size() - ext.size()));
  return std::string(fileName);
}

std::string openFailedText(std::string_view fileName) {
  if (fileName.empty()) return kOpenFailed;
  // Used for its length alone: the first nine characters of kOpenFailed are cut and the quoted
  // name takes their place. A rewording of kOpenFailed must keep this beginning.
  constexpr std::string_view kThisFile = "This file";
  return "\"" + std::string(fileName) + "\"" + std::string(kOpenFailed).substr(kThisFile.size());
}

}  // namespace cw
