// Children index of the train tree.
#include "core/model/tree_index.h"

#include "core/model/connections.h"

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

bool hangsFrom(const TrainObject& parent, const TrainObject& child) {
  return child.connection &&
         defaultConnection(parent.type(), child.type(), child.connection) == child.connection;
}

std::set<int> placedObjects(const Document& doc) {
  std::set<int> placed;
  if (!doc.find(doc.rootId)) return placed;
  const ChildIndex index = buildChildIndex(doc);
  std::vector<int> stack{doc.rootId};
  placed.insert(doc.rootId);
  while (!stack.empty()) {
    const int id = stack.back();
    stack.pop_back();
    const TrainObject& parent = doc.objects.at(id);
    for (int childId : childIdsOf(index, id)) {
      if (placed.count(childId) || !hangsFrom(parent, doc.objects.at(childId))) continue;
      placed.insert(childId);
      stack.push_back(childId);
    }
  }
  return placed;
}

}  // namespace cw
