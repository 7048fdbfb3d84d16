// Parsing JSON text from outside the program without exceptions and without deep recursion.
#pragma once

#include <string_view>

#include "core/model/document.h"

namespace cw {

inline constexpr int kMaxJsonDepth = 128;

// How deeply arrays and objects nest in the text (strings skipped); stops counting once
// past `limit`, so a hostile text costs one pass.
int jsonNestingDepth(std::string_view text, int limit);

// The parsed value, or a discarded value (`is_discarded()`) when the text is not JSON or
// nests deeper than `maxDepth`. The depth is checked first because copying and comparing
// a deeply nested value recurses once per level, which a text of a few hundred kilobytes can
// turn into a stack overflow.
Json parseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace cw
