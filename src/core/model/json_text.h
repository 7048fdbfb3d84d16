// Parsing JSON text from outside the program without exceptions, without deep recursion and
// without work that grows faster than the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/model/json.h"

namespace cw {

inline constexpr int kMaxJsonDepth = 128;
// Looking a key up in an ordered record is linear, so building a record costs the square of
// its members: no record the program writes comes near this many.
inline constexpr std::size_t kMaxJsonMembers = 10000;
// The longest list a document holds is its drive list (at most 64 drives); the wheel lists
// hold two, and a carried view record at most one entry per object (a thousand). A list of
// more elements than this is no document, and refusing it before the tree is built keeps a
// small file from growing into gigabytes of values.
inline constexpr std::size_t kMaxJsonElements = 100000;
// The largest document the program writes (a thousand belt sets) holds about 50,000 values;
// this leaves twenty times that, room for the carried view records. Bounds the tree that
// many lists and records just under their own limits would build together.
inline constexpr std::size_t kMaxJsonValues = 1000000;

struct JsonText {
  Json value;         // discarded (`is_discarded()`) when `error` is set
  std::string error;  // why the text was refused, to follow its name ("is not valid JSON")
};

// A first pass over the events of the text (no tree) refuses a NUL byte (which the parser
// would take for the end of the text, accepting what precedes it), nesting deeper than
// `maxDepth` (copying and comparing a value recurses once per level), records of more
// than kMaxJsonMembers members, lists of more than kMaxJsonElements elements and texts of
// more than kMaxJsonValues values in all; only then is the tree built.
JsonText readJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

// The value of readJsonText: discarded when the text was refused.
Json parseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace cw
