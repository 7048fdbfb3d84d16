// Structural edits of the train tree.
#include "core/model/train_edit.h"

#include <cmath>
#include <set>

#include "core/model/drives.h"
#include "core/model/mesh_groups.h"
#include "core/model/tree_index.h"

namespace cw {
namespace {

EditResult refuse(std::string reason) { return EditResult{false, std::move(reason)}; }

std::string str(std::string_view s) { return std::string(s); }

bool meshesWithParent(const TrainObject& o) {
  return o.parentId && o.connection == Connection::Mesh;
}

// Tip radius estimate from a module, a helix and a tooth count.
double tipEstimate(double module, const Helix& helix, double n) {
  // A helical tooth is wider in the plane of rotation, hence the division by the cosine. With
  // module 2 and 20 teeth a spur wheel gives 2 * (10 + 1) = 22; at a helix angle of 30° it is
  // about 25.4.
  const double mt = helix.form == HelixForm::Spur ? module : module / std::cos(helix.angle);
  return mt * (n / 2 + 1);
}

double tipEstimate(const TrainObject& w) {
  const auto n = w.teeth();
  const auto m = w.module();
  // Without teeth or a module the estimate is 0, so the object adds nothing to a distance.
  if (!n || !m) return 0;
  return tipEstimate(*m, w.helix(), *n);
}

double circularDistance(double a, double b) {
  // The remainder drops whole turns, and the smaller way round is taken: 350° and 10° differ by
  // 340°, which gives 20°.
  double d = std::fmod(std::fabs(a - b), 2 * kPi);
  return std::min(d, 2 * kPi - d);
}

}  // namespace

EditResult canChangeType(const Document& doc, int id, ObjectType newType) {
  const TrainObject* o = doc.find(id);
  if (!o) return refuse("No object");
  // Keeping the type is accepted before the neighbours are looked at, so an object whose present
  // connection is not allowed still passes.
  if (o->type() == newType) return {};
  if (id == doc.rootId && newType == ObjectType::Rack) return refuse("The driver can't be a rack");
  if (const TrainObject* parent = parentOf(doc, id)) {
    if (allowedConnections(parent->type(), newType).empty()) {
      return refuse(str(typeName(newType)) + " can't connect to a " +
                    str(typeName(parent->type())));
    }
  }
  // Children are checked as well as the parent, because changeObjectType picks a new connection
  // for each child and needs at least one to be allowed.
  for (const TrainObject* child : childrenOf(doc, id)) {
    if (allowedConnections(newType, child->type()).empty()) {
      return refuse("Child #" + std::to_string(child->id) + " (" + str(typeName(child->type())) +
                    ") can't connect to a " + str(typeName(newType)));
    }
  }
  return {};
}

double freeDirection(const Document& doc, int id) {
  const TrainObject* o = doc.find(id);
  if (!o) return 0;
  std::vector<double> occupied;
  for (const TrainObject* c : childrenOf(doc, id)) {
    if (c->connection == Connection::Mesh || isWheelSet(c->type())) occupied.push_back(c->angle);
  }
  // The object's angle points from its parent towards it, so seen from the object the parent lies
  // half a turn further.
  if (meshesWithParent(*o) && id != doc.rootId) occupied.push_back(o->angle + kPi);
  // Tries 24 directions in steps of 15° and takes the first free one. With only 0° occupied, 15°,
  // 30° and 45° are too close and 60° is returned; with 0° and 60° occupied it is 120°. When
  // everything is blocked the result is 0.
  for (int k = 0; k < 24; ++k) {
    const double a = degrees(15.0 * k);
    bool free = true;
    for (double b : occupied) {
      // A small tolerance so that 60° from an occupied direction counts as "more than 55°"
      // whatever the rounding of the stored radians.
      if (circularDistance(a, b) <= degrees(55) + 1e-9) {
        free = false;
        break;
      }
    }
    if (free) return a;
  }
  return 0;
}

double rackContactDistance(const Document& doc, int rackId, const TrainObject& newChild) {
  const TrainObject* rack = doc.find(rackId);
  if (!rack || !rack->is(ObjectType::Rack)) return 0;
  double distance = 0;
  const TrainObject* reference = parentOf(doc, rackId);
  for (const TrainObject* c : childrenOf(doc, rackId)) {
    // For a child of a rack `angle` holds a distance along the rack, not a direction. Starting
    // from the parent at 0, the furthest meshing child becomes the reference; `>=` lets a child at
    // exactly 0 replace the parent.
    if (c->connection == Connection::Mesh && c->angle >= distance) {
      reference = c;
      distance = c->angle;
    }
  }
  const double own = reference ? tipEstimate(*reference) : 0;
  // Uses the rack's module and helix, not the child's, since the child takes those over once it is
  // adopted. For a spur rack of module 2 between two 20-tooth gears the result is 22 + 22 + 4 = 48
  // from the reference.
  const double added =
      newChild.teeth() ? tipEstimate(rack->rack().module, rack->helix(), *newChild.teeth()) : 0;
  return std::ceil(distance + own + added + 2 * rack->rack().module);
}

std::optional<int> addChildObject(Document& doc, int parentId, ObjectType type) {
  const TrainObject* parent = doc.find(parentId);
  if (!parent || doc.nextId > kMaxId || doc.objects.size() >= kMaxObjects) return std::nullopt;
  const ObjectType parentType = parent->type();
  if (allowedConnections(parentType, type).empty()) return std::nullopt;
  // Below an object cut off from the driver a child would be as unplaced as its parent: not
  // drawn, listed or selectable once the document is read again.
  if (parentId != doc.rootId && !placedObjects(doc).count(parentId)) return std::nullopt;

  // The stored counter may lag behind the ids in use, so the larger candidate wins. The map has a
  // last entry because the parent was found in it.
  const int id = std::max(doc.nextId, doc.objects.rbegin()->first + 1);
  doc.nextId = id + 1;
  TrainObject o = createObject(type, id);
  o.parentId = parentId;
  o.connection = defaultConnection(parentType, type);
  const bool mesh = o.connection == Connection::Mesh;
  if (parentType == ObjectType::Rack) {
    // The angle is worked out before the object is inserted; otherwise it would count among the
    // children that occupy room.
    o.angle = rackContactDistance(doc, parentId, o);
  } else if (mesh || isWheelSet(type)) {
    o.angle = freeDirection(doc, parentId);
  }
  doc.objects.emplace(id, o);
  // Adoption walks the document, so the object has to be in it by now. The local `o` is only the
  // copy that was inserted and does not see these changes, which is why the object is looked up
  // again below.
  if (mesh) adoptMeshGroup(doc, id);

  TrainObject& added = *doc.find(id);
  if (type == ObjectType::Gear && mesh && parentType == ObjectType::Internal) {
    const int ringN = doc.find(parentId)->internal().N;
    // Starts the gear at least 8 teeth below its ring where possible: a ring of 40 allows up to
    // 32. For small rings the cap does not fall below 4, and clampTeeth then has the last word.
    added.gear().N = std::min(added.gear().N, std::max(4, ringN - 8));
  }
  clampTeeth(doc, id);
  doc.selectedId = id;
  syncDrives(doc);
  return id;
}

std::vector<int> removeObject(Document& doc, int id) {
  const TrainObject* o = doc.find(id);
  if (!o || id == doc.rootId) return {};
  // Copied now because `o` dangles once the object is erased, and the selection still needs the
  // parent afterwards.
  const std::optional<int> parentId = o->parentId;
  const ChildIndex index = buildChildIndex(doc);

  // Depth first, children before parents; the visited set stops at a cycle.
  std::vector<int> removed;
  std::set<int> visited{id};
  std::vector<std::pair<int, std::size_t>> stack{{id, 0}};
  while (!stack.empty()) {
    auto& [current, next] = stack.back();
    const std::vector<int>& kids = childIdsOf(index, current);
    if (next < kids.size()) {
      // `next` refers into the stack, so it must advance before emplace_back, which may move the
      // entries and leave both references dangling.
      const int child = kids[next++];
      // The driver is skipped even when a parent cycle leads to it, so it survives along with
      // whatever is reached only through it.
      if (child != doc.rootId && visited.insert(child).second) stack.emplace_back(child, 0);
    } else {
      removed.push_back(current);
      stack.pop_back();
    }
  }
  bool selectionRemoved = false;
  for (int r : removed) {
    if (doc.selectedId == r) selectionRemoved = true;
    doc.objects.erase(r);
  }
  if (selectionRemoved) {
    // In a cycle the parent may have been removed too, so it is looked up again before it is
    // selected.
    doc.selectedId = parentId && doc.find(*parentId) ? *parentId : doc.rootId;
  }
  syncDrives(doc);
  return removed;
}

Document clearTrain(Document& doc) {
  Document fresh = createDocument();
  // Fields not assigned here, such as the settings and the carried view, stay as they were.
  doc.version = fresh.version;
  doc.drives = fresh.drives;
  doc.objects = fresh.objects;
  doc.rootId = fresh.rootId;
  doc.nextId = fresh.nextId;
  doc.nextDriveId = fresh.nextDriveId;
  doc.selectedId = fresh.selectedId;
  return fresh;
}

EditResult changeObjectType(Document& doc, int id, ObjectType newType, ParameterBank* bank) {
  EditResult check = canChangeType(doc, id, newType);
  if (!check.ok) return check;
  TrainObject& old = *doc.find(id);
  if (old.type() == newType) return {};
  // Stored only after the change was accepted, so a refused change leaves the bank alone.
  // Switching back later finds these parameters again.
  if (bank) (*bank)[old.type()] = old.params;

  TrainObject next = createObject(newType, id);
  if (bank) {
    if (auto it = bank->find(newType); it != bank->end()) next.params = it->second;
  }
  next.name = old.name;
  next.parentId = old.parentId;
  next.connection = old.connection;
  next.angle = old.angle;
  next.loadShare = old.loadShare;
  next.x = old.x;
  next.y = old.y;
  // Comes after the bank's parameters are restored, so the present module and pressure angle win
  // over the banked ones and the object still fits its mesh group.
  if (old.module() && next.module()) next.setModule(*old.module());
  if (old.pressureAngle() && next.pressureAngle()) next.setPressureAngle(*old.pressureAngle());
  next.helix() = old.helix();

  if (const TrainObject* parent = parentOf(doc, id)) {
    next.connection = defaultConnection(parent->type(), newType, old.connection);
  } else if (id == doc.rootId) {
    // The driver hangs on nothing, so it has no connection, but it needs a position: a missing
    // coordinate becomes 0.
    next.connection.reset();
    next.x = next.x.value_or(0);
    next.y = next.y.value_or(0);
  }
  // Overwrites the object in place; from here on `old` shows the new type, so whatever was needed
  // from the former one must be read above.
  old = next;
  for (TrainObject* child : childrenOf(doc, id)) {
    child->connection = defaultConnection(newType, child->type(), child->connection);
  }
  // A child the old type could not take may now bring its own branch back to the driver.
  connectReachedObjects(doc);
  // A meshing object takes module, pressure angle and helix from its parent. Otherwise its own
  // helix is the source and spreads to the wheels meshing with it.
  if (meshesWithParent(next) && id != doc.rootId) {
    adoptMeshGroup(doc, id);
  } else {
    spreadHelix(doc, id);
  }
  clampTeeth(doc, id);
  syncDrives(doc);
  return {};
}

bool setConnection(Document& doc, int id, Connection connection) {
  TrainObject* o = doc.find(id);
  const TrainObject* parent = parentOf(doc, id);
  // An object without a parent, such as a lone driver, has no connection to set. Each false return
  // comes before the first write.
  if (!o || !parent) return false;
  const auto allowed = allowedConnections(parent->type(), o->type());
  if (std::find(allowed.begin(), allowed.end(), connection) == allowed.end()) return false;
  o->connection = connection;
  // Switching to a mesh can change the whole group behind the object, not just the object itself.
  // Leaving one restores nothing: the adopted values stay.
  if (connection == Connection::Mesh) adoptMeshGroup(doc, id);
  clampTeeth(doc, id);
  return true;
}

}  // namespace cw
