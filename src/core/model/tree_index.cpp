// Children index of the train tree.
#include "core/model/tree_index.h"

#include <deque>

#include "core/model/connections.h"

namespace cw {

ChildIndex buildChildIndex(const Document& doc) {
  ChildIndex index;
  for (const auto& [id, o] : doc.objects) {
    // A parent id is indexed even when no object has it. Both walks below start at the root, so
    // they don't look such an entry up, and the objects listed under it stay unplaced.
    if (o.parentId && *o.parentId != id) index[*o.parentId].push_back(id);
  }
  return index;
}

const std::vector<int>& childIdsOf(const ChildIndex& index, int id) {
  // A leaf has no entry, so one shared empty list stands in and a reference can be returned either
  // way. For other ids the reference points into the index, which must outlive it.
  static const std::vector<int> none;
  auto it = index.find(id);
  return it == index.end() ? none : it->second;
}

bool hangsFrom(const TrainObject& parent, const TrainObject& child) {
  // defaultConnection gives back the connection it was passed when the pair allows it and falls
  // back to another otherwise, so equality means "allowed". An object without a connection does
  // not hang.
  return child.connection &&
         defaultConnection(parent.type(), child.type(), child.connection) == child.connection;
}

std::set<int> placedObjects(const Document& doc) {
  std::set<int> placed;
  // Without a root there is nothing to hang from; returning here also keeps at() below from
  // throwing.
  if (!doc.find(doc.rootId)) return placed;
  const ChildIndex index = buildChildIndex(doc);
  std::vector<int> stack{doc.rootId};
  placed.insert(doc.rootId);
  while (!stack.empty()) {
    const int id = stack.back();
    stack.pop_back();
    const TrainObject& parent = doc.objects.at(id);
    for (int childId : childIdsOf(index, id)) {
      // An object names one parent and so stands in one list; the id that can come up again is the
      // root, when its stored parent hangs below it. A refused child is not pushed, which leaves
      // its whole branch unplaced.
      if (placed.count(childId) || !hangsFrom(parent, doc.objects.at(childId))) continue;
      placed.insert(childId);
      stack.push_back(childId);
    }
  }
  return placed;
}

// Objects cut off (a cycle, a missing parent, a connection no parent of that type takes) stay
// as stored, unplaced, so that saving does not destroy them.
void connectReachedObjects(Document& doc) {
  // The root must exist, or at() throws.
  TrainObject& root = doc.objects.at(doc.rootId);
  root.parentId.reset();
  root.connection.reset();
  if (!root.x) root.x = 0;
  if (!root.y) root.y = 0;

  // Built after the root's parent is cleared, so the root stands in no child list and a cycle
  // through it is broken.
  const ChildIndex index = buildChildIndex(doc);
  std::set<int> reached{doc.rootId};
  std::deque<int> queue{doc.rootId};
  while (!queue.empty()) {
    const int id = queue.front();
    queue.pop_front();
    const ObjectType parentType = doc.objects.at(id).type();
    for (int childId : childIdsOf(index, id)) {
      if (reached.count(childId)) continue;
      TrainObject& child = doc.objects.at(childId);
      // Unlike placedObjects, this walk repairs: a child whose connection is absent or not allowed
      // takes the fallback. Only when the pair has none is it skipped, with its branch left as
      // stored.
      const auto connection = defaultConnection(parentType, child.type(), child.connection);
      if (!connection) continue;
      child.connection = connection;
      reached.insert(childId);
      queue.push_back(childId);
    }
  }
}

}  // namespace cw
