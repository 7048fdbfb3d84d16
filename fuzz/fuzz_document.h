// The document a fuzz input's bytes describe, for the targets that solve or draw one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/json_text.h"
#include "core/model/normalize.h"

namespace cw::fuzz {

// Empty when the bytes are not JSON or not a document normalisation accepts.
inline std::optional<Document> documentOf(const std::uint8_t* data, std::size_t size) {
  const Json value = parseJsonText(std::string(reinterpret_cast<const char*>(data), size));
  if (value.is_discarded()) return std::nullopt;
  return normalizeDocument(value);
}

}  // namespace cw::fuzz
