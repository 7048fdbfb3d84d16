// Structural edits of the train: adding, removing, clearing, changing type and connection.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/model/connections.h"
#include "core/model/document.h"

namespace cw {

struct EditResult {
  bool ok = true;
  std::string reason;
  bool operator==(const EditResult&) const = default;
};

// Parameters an object had under each type it left, kept by the running application only.
using ParameterBank = std::map<ObjectType, ObjectParams>;

EditResult canChangeType(const Document& doc, int id, ObjectType newType);

// The new object's id, or none when the parent is missing, unplaced (cut off from the
// driver) or cannot take that type.
std::optional<int> addChildObject(Document& doc, int parentId, ObjectType type);

// The removed ids, children before parents; empty for the driver or an unknown id.
std::vector<int> removeObject(Document& doc, int id);

// Resets the train to the starting one, keeping settings, view and every other key; returns
// the starting document whose values replaced the train.
Document clearTrain(Document& doc);

EditResult changeObjectType(Document& doc, int id, ObjectType newType,
                            ParameterBank* bank = nullptr);

// False when the object has no parent or the connection is not allowed for the pair.
bool setConnection(Document& doc, int id, Connection connection);

// The first direction k × 15° (radians) more than 55° away from every mesh, chain and belt
// already leaving the object and from the way back to its parent; 0 when none is free.
double freeDirection(const Document& doc, int id);

// Where a new child goes along a rack (millimetres): past the farthest meshing child, or
// the rack's parent, by both tip radii and two modules, rounded up.
double rackContactDistance(const Document& doc, int rackId, const TrainObject& newChild);

}  // namespace cw
