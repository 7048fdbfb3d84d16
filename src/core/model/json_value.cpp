// The carried JSON value: copied deeply, compared by content, a null one holding nothing.
#include "core/model/json_value.h"

#include "core/model/json.h"

namespace cw {

JsonValue::JsonValue() = default;
JsonValue::JsonValue(const JsonValue& other)
    : impl_(other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr) {}
JsonValue& JsonValue::operator=(const JsonValue& other) {
  if (this != &other) impl_ = other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr;
  return *this;
}
JsonValue::JsonValue(JsonValue&& other) noexcept = default;
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept = default;
JsonValue::~JsonValue() = default;

JsonValue::Impl& JsonValue::make() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  return *impl_;
}

bool operator==(const JsonValue& a, const JsonValue& b) { return jsonOf(a) == jsonOf(b); }

}  // namespace cw
