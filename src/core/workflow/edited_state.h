// Whether the document differs from its file: its design part against the saved one's, and
// the 53-bit cyrb53 hash of the design's canonical text that the session file stores.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/document.h"

namespace cw {

// The document without what only says how it is shown: the view settings (unknown view words
// kept in the settings' extra too), the stored view, the 3D selection and the selection. Two
// documents are the same design exactly when their design parts are equal.
Document designPart(Document doc);

// cyrb53 over the UTF-16 code units of a UTF-8 text (invalid bytes count as U+FFFD).
std::uint64_t cyrb53(std::string_view utf8);

// The compact JSON of the document's design: without its view, 3D selection, selection and
// view settings.
std::string canonicalText(const Document& doc);

// cyrb53 of the canonical text: the saved design's form in the session file and in the file
// record earlier releases stored.
std::uint64_t documentHash(const Document& doc);

}  // namespace cw
