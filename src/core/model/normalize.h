// Brings any JSON value from outside (storage, file, link, session) to a usable document.
#pragma once

#include <optional>
#include <string>

#include "core/model/document.h"
#include "core/model/json.h"

namespace cw {
// What normalisation changed that the user may want to be told.
struct NormalizeNotes {
  // Names and other free texts longer than kMaxTextLength characters were cut.
  bool textsCut = false;
};

// None when the value is not a record, lacks `objects` or `rootId`, holds more than
// kMaxObjects objects, or its driver is not among the objects. Otherwise a document that is
// safe to solve: every field has its type and range, objects of unknown type are dropped,
// objects cut off from the driver (a missing parent, a parent cycle, a connection their
// parent cannot take) are kept unplaced (see placedObjects), ids are repaired and the drives
// follow the tree. A document that is already in range comes back unchanged.
// When `refusal` is given, a refused value leaves there why ("holds 1500 objects, more than
// the 1000 a document may hold").
// A document normalised and written comes back from normalisation unchanged.
std::optional<Document> normalizeDocument(const Json& value, std::string* refusal = nullptr,
                                          NormalizeNotes* notes = nullptr);

}  // namespace cw
