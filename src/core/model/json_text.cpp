// The event pass over JSON text and the non-throwing parse.
#include "core/model/json_text.h"

#include <vector>

namespace cw {
namespace {

// Counts depth and members per record; returning false stops the parser at once.
class LimitCheck : public nlohmann::json_sax<Json> {
 public:
  explicit LimitCheck(int maxDepth) : maxDepth_(maxDepth) {}

  std::string error;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return open(); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool key(string_t&) override {
    if (++members_.back() <= kMaxJsonMembers) return true;
    error = "has a record with more than " + std::to_string(kMaxJsonMembers) + " members";
    return false;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    error = "is not valid JSON";
    return false;
  }

 private:
  bool open() {
    members_.push_back(0);
    if (static_cast<int>(members_.size()) <= maxDepth_) return true;
    error = "nests deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }
  bool close() {
    members_.pop_back();
    return true;
  }

  int maxDepth_;
  std::vector<std::size_t> members_;
};

}  // namespace

JsonText readJsonText(std::string_view text, int maxDepth) {
  JsonText out;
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
  out.value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (out.value.is_discarded()) out.error = "is not valid JSON";
  return out;
}

Json parseJsonText(std::string_view text, int maxDepth) {
  return readJsonText(text, maxDepth).value;
}

}  // namespace cw
