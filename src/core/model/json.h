// The JSON library as the readers and writers of files see it, and the inside of a carried
// `JsonValue`.
#pragma once

#include <nlohmann/json.hpp>

#include "core/model/json_value.h"

namespace cw {

using Json = nlohmann::ordered_json;

struct JsonValue::Impl {
  Json json;
};

// The carried value, null when it holds nothing.
inline const Json& jsonOf(const JsonValue& value) {
  static const Json null;
  return value.get() ? value.get()->json : null;
}

inline Json& jsonOf(JsonValue& value) { return value.make().json; }

// A null value holds nothing, so that records without unknown keys allocate nothing.
inline JsonValue jsonValue(Json json) {
  JsonValue value;
  if (!json.is_null()) value.make().json = std::move(json);
  return value;
}

}  // namespace cw
