// Whether the document differs from its file: the 53-bit cyrb53 hash of its canonical text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/document.h"

namespace cw {

// cyrb53 over the UTF-16 code units of a UTF-8 text (invalid bytes count as U+FFFD).
std::uint64_t cyrb53(std::string_view utf8);

// The compact JSON of the document without its view, 3D selection, selection and the eleven
// view settings: what the user would call the design.
std::string canonicalText(const Document& doc);

// cyrb53 of the canonical text.
std::uint64_t documentHash(const Document& doc);

}  // namespace cw
