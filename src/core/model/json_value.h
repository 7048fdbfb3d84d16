// A piece of a file the program carries without interpreting it, so that a document from a
// later release survives a round trip: a record's unknown keys, the stored view. Only the
// modules that read or write JSON look inside (core/model/json.h); every other module sees an
// opaque value it can copy and compare, and does not compile against the JSON library.
#pragma once

#include <memory>

namespace cw {

class JsonValue {
 public:
  struct Impl;  // defined with the JSON library, in core/model/json.h

  JsonValue();  // null, holding nothing
  JsonValue(const JsonValue& other);
  JsonValue& operator=(const JsonValue& other);
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue();

  // None while the value is null.
  const Impl* get() const { return impl_.get(); }
  // The value, made (null) if there was none.
  Impl& make();

  friend bool operator==(const JsonValue& a, const JsonValue& b);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace cw
