// A children index for walks over large trees, built once per walk.
#pragma once

#include <map>
#include <vector>

#include "core/model/document.h"

namespace cw {

// Child ids by parent id, each list ascending; an object naming itself as parent is left out.
using ChildIndex = std::map<int, std::vector<int>>;

ChildIndex buildChildIndex(const Document& doc);
const std::vector<int>& childIdsOf(const ChildIndex& index, int id);

}  // namespace cw
