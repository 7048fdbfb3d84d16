// A children index for walks over large trees, built once per walk.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "core/model/document.h"

namespace cw {

// Child ids by parent id, each list ascending; an object naming itself as parent is left out.
using ChildIndex = std::map<int, std::vector<int>>;

ChildIndex buildChildIndex(const Document& doc);
const std::vector<int>& childIdsOf(const ChildIndex& index, int id);

// Whether `child` can hang from `parent` by the connection it names.
bool hangsFrom(const TrainObject& parent, const TrainObject& child);
// The objects that hang from the driver through existing parents and connections their
// parents can take. Every other object a document holds (a missing parent, a cycle, a
// connection its parent cannot take) is kept as stored but unplaced: not solved, drawn or
// listed.
std::set<int> placedObjects(const Document& doc);

// Gives every object reached from the driver through connections its parents take a
// connection (the one it has when allowed, else mesh, else the first allowed); the driver
// hangs from nothing and gets a position when it has none. Reading a document does this; so must an
// edit that can bring a branch that was cut off back to the driver, or the document would change
// when it is saved and read again.
void connectReachedObjects(Document& doc);

}  // namespace cw
