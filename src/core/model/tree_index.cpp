// Children index of the train tree.
#include "core/model/tree_index.h"

namespace cw {

ChildIndex buildChildIndex(const Document& doc) {
  ChildIndex index;
  for (const auto& [id, o] : doc.objects) {
    if (o.parentId && *o.parentId != id) index[*o.parentId].push_back(id);
  }
  return index;
}

const std::vector<int>& childIdsOf(const ChildIndex& index, int id) {
  static const std::vector<int> none;
  auto it = index.find(id);
  return it == index.end() ? none : it->second;
}

}  // namespace cw
