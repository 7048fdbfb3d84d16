// The event pass over JSON text and the non-throwing parse.
#include "core/model/json_text.h"

#include <vector>

namespace cw {
namespace {

// Counts depth, members per record, elements per list and values in all; returning false
// stops the parser at once.
class LimitCheck : public nlohmann::json_sax<Json> {
 public:
  explicit LimitCheck(int maxDepth) : maxDepth_(maxDepth) {}

  std::string error;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_array() override { return close(); }
  // A key event comes only inside a record, so the innermost level exists and is that record. A
  // repeated key counts each time it appears, even though the tree would keep one member for it.
  bool key(string_t&) override {
    if (++open_.back().count <= kMaxJsonMembers) return true;
    error = "has a record with more than " + std::to_string(kMaxJsonMembers) + " members";
    return false;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    error = "is not valid JSON";
    return false;
  }

 private:
  struct Level {
    bool list = false;
    std::size_t count = 0;  // members of a record, elements of a list
  };

  // Every value counts once in all, and once in the list it stands in.
  bool value() {
    // The count rises before the comparison, so a text with exactly kMaxJsonValues values still
    // passes and the next value stops the parser.
    if (++values_ > kMaxJsonValues) {
      error = "holds more than " + std::to_string(kMaxJsonValues) + " values";
      return false;
    }
    // The order of the tests matters: a top-level value has no level to look at, and a member's
    // value was already counted by key(), so only a list reaches the increment.
    if (open_.empty() || !open_.back().list || ++open_.back().count <= kMaxJsonElements)
      return true;
    error = "has a list with more than " + std::to_string(kMaxJsonElements) + " elements";
    return false;
  }
  bool open(bool list) {
    // The container is counted in the level around it before its own level is pushed; the other
    // way round a list would count as its own first element.
    if (!value()) return false;
    open_.push_back({list, 0});
    // With a limit of 1, `[5]` passes and `[[5]]` is refused at the second bracket.
    if (static_cast<int>(open_.size()) <= maxDepth_) return true;
    error = "nests deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  int maxDepth_;
  std::size_t values_ = 0;
  std::vector<Level> open_;
};

}  // namespace

JsonText readJsonText(std::string_view text, int maxDepth) {
  JsonText out;
  // Discarded from the start, so that both early returns hand back a refused value.
  out.value = Json(Json::value_t::discarded);
  if (text.find('\0') != std::string_view::npos) {
    out.error = "contains a NUL byte";
    return out;
  }
  LimitCheck check(maxDepth);
  if (!Json::sax_parse(text.begin(), text.end(), &check)) {
    out.error = check.error.empty() ? "is not valid JSON" : check.error;
    return out;
  }
  // The last argument turns exceptions off, so a failure here also ends in a discarded value.
  out.value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (out.value.is_discarded()) out.error = "is not valid JSON";
  return out;
}

Json parseJsonText(std::string_view text, int maxDepth) {
  return readJsonText(text, maxDepth).value;
}

}  // namespace cw
