// The document file: its exact text, reading any text back to a document, and what the user
// is told when a text is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/document.h"
#include "core/model/json.h"
#include "core/model/normalize.h"

namespace cw {

// Any JSON value in the file's text form: one space of indentation per level, every member
// and element on its own line, shortest round-trip numbers (`jsonNumberText`), no
// newline after the last line.
std::string jsonFileText(const Json& value);

// The whole document as held, every field in its order.
std::string documentText(const Document& doc);

struct ReadDocument {
  Document document;
  bool fromCW2 = false;
  NormalizeNotes notes;  // what reading had to change
};

// Leading and trailing white space (a byte order mark included) is ignored; a text that
// starts with "{" is read as JSON and normalised. The previous version's packed text is not
// read yet, so any other text gives none, as do JSON that is not a document and text that is
// not JSON at all. When `refusal` is given, a refused JSON text leaves there why, to follow
// the file's name ("has a list with more than 100000 elements").
std::optional<ReadDocument> readDocumentText(std::string_view text, std::string* refusal = nullptr);

// The file name without a final ".cw3", ".cw", ".json" or ".txt" (any letter case).
std::string baseName(std::string_view fileName);

inline constexpr const char* kOpenTitle = "Open";
inline constexpr const char* kOpenFailed =
    "This file could not be read as a Cogwright 3 or Cogwright 2 document.";
// The same, naming the file: "\"plate.cw\" could not be read as …"; kOpenFailed without a name.
std::string openFailedText(std::string_view fileName);
inline constexpr const char* kDefaultDocumentName = "gearset";

}  // namespace cw
