// Mesh-group walks, shared tooth form and hands, and the tooth limits meshes impose.
#include "core/model/mesh_groups.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <utility>

#include "core/model/tree_index.h"

namespace cw {
namespace {

// True as soon as a parent id is named, even if no such object exists; callers look the parent up
// themselves.
bool meshesWithParent(const TrainObject& o) {
  return o.parentId && o.connection == Connection::Mesh;
}

// Breadth-first walk of the mesh group: each member with the member it was reached from
// (itself for the start). A visited set keeps cyclic or dangling parent chains finite.
std::vector<std::pair<int, int>> meshWalk(const Document& doc, int start) {
  std::vector<std::pair<int, int>> order;
  const TrainObject* first = doc.find(start);
  if (!first) return order;
  order.emplace_back(start, start);
  if (!isMeshable(first->type())) return order;
  // Objects name only their parents, so the way down to children needs this index, built once per
  // walk.
  const ChildIndex children = buildChildIndex(doc);
  std::set<int> visited{start};
  std::deque<int> queue{start};
  while (!queue.empty()) {
    const int id = queue.front();
    queue.pop_front();
    const TrainObject* o = doc.find(id);
    if (!o) continue;
    auto visit = [&](int next) {
      const TrainObject* n = doc.find(next);
      // Inserting into the visited set is both test and mark. It stands last so that only
      // existing, meshable ids are marked, and it happens on queueing, so no id is queued twice.
      if (!n || !isMeshable(n->type()) || !visited.insert(next).second) return;
      order.emplace_back(next, id);
      queue.push_back(next);
    };
    // The driver's own parent reference is ignored: the walk does not climb above the root.
    if (meshesWithParent(*o) && id != doc.rootId) visit(*o->parentId);
    for (int child : childIdsOf(children, id)) {
      const TrainObject* c = doc.find(child);
      if (c && c->connection == Connection::Mesh) visit(child);
    }
  }
  return order;
}

Hand opposite(Hand h) { return h == Hand::Right ? Hand::Left : Hand::Right; }

}  // namespace

std::vector<int> meshGroup(const Document& doc, int id) {
  std::vector<int> ids;
  for (const auto& [member, from] : meshWalk(doc, id)) ids.push_back(member);
  return ids;
}

bool setInMeshGroup(Document& doc, int id, std::string_view field, double value) {
  // All refusals come before the first write, so false means an untouched document. The finite
  // test is needed because clamping does not remove a NaN.
  if (!doc.find(id) || !std::isfinite(value)) return false;
  const bool isModule = field == "module";
  if (!isModule && field != "pressureAngle") return false;
  value = isModule ? kModule.clamp(value) : kPressureAngle.clamp(value);
  for (int member : meshGroup(doc, id)) {
    TrainObject& o = *doc.find(member);
    if (isModule)
      o.setModule(value);
    else
      o.setPressureAngle(value);
  }
  return true;
}

void adoptMeshGroup(Document& doc, int id) {
  TrainObject* o = doc.find(id);
  if (!o || !meshesWithParent(*o) || id == doc.rootId) return;
  const TrainObject* parent = doc.find(*o->parentId);
  if (!parent || !isMeshable(o->type()) || !isMeshable(parent->type())) return;
  // The group walked below contains the parent too, along with whatever else meshes with it. Its
  // values are therefore taken as copies before the loop starts writing; module 2 and 20° stand in
  // where the parent reports none.
  const double module = parent->module().value_or(2);
  const double pressureAngle = parent->pressureAngle().value_or(degrees(20));
  const int parentId = parent->id;
  for (int member : meshGroup(doc, id)) {
    TrainObject& m = *doc.find(member);
    m.setModule(module);
    m.setPressureAngle(pressureAngle);
  }
  // Starting at the parent keeps its hand as the reference, so the newly meshed object is the one
  // that flips.
  spreadHelix(doc, parentId);
}

void spreadHelix(Document& doc, int id, const HelixChanges& changes) {
  TrainObject* start = doc.find(id);
  if (!start) return;
  Helix& helix = start->helix();
  if (changes.form) helix.form = *changes.form;
  // A non-finite angle is ignored and the old one kept, whereas a non-finite gap below falls back
  // to automatic.
  if (changes.angle && std::isfinite(*changes.angle)) {
    helix.angle = std::clamp(*changes.angle, degrees(1), degrees(45));
  }
  if (changes.hand) helix.hand = *changes.hand;
  if (changes.gap) {
    helix.gap = *changes.gap;
    if (helix.gap && !std::isfinite(*helix.gap)) helix.gap.reset();
    if (helix.gap) helix.gap = std::clamp(*helix.gap, 0.0, kMaxLength);
  }
  // Comes after the requested changes, so a wheel set stays spur whatever form was asked for.
  if (isWheelSet(start->type())) helix.form = HelixForm::Spur;
  // A planetary set takes the changes itself but passes nothing on to other objects.
  if (start->is(ObjectType::Planetary)) return;

  const Helix source = helix;
  // The walk lists each member after the one it was reached from, so `from` already has its final
  // hand when it is read. Starting at a right-handed gear, a gear meshing with it becomes left,
  // and a ring around that second gear stays left.
  for (const auto& [member, from] : meshWalk(doc, id)) {
    if (member == id) continue;
    TrainObject& m = *doc.find(member);
    const TrainObject& f = *doc.find(from);
    const bool external = m.is(ObjectType::Gear) && f.is(ObjectType::Gear);
    Helix& h = m.helix();
    h.form = source.form;
    h.angle = source.angle;
    h.gap = source.gap;
    h.hand = external ? opposite(f.helix().hand) : f.helix().hand;
  }
}

Hand memberHand(const TrainObject& object, std::optional<SetWheel> wheel) {
  const Hand own = object.helix().hand;
  if (!object.is(ObjectType::Planetary)) return own;
  // With no wheel named, the answer is the sun's hand.
  return wheel.value_or(SetWheel::Sun) == SetWheel::Sun ? own : opposite(own);
}

double faceWidth(const TrainObject& object) {
  double thickness = 0;
  std::visit(
      [&](const auto& p) {
        // Tested at compile time for each record type, so a record without a `thickness` member
        // leaves the 0 in place and a new type that has one needs no change here.
        if constexpr (requires { p.thickness; }) thickness = p.thickness;
      },
      object.params);
  return thickness;
}

double grooveWidth(const TrainObject& object) {
  const double thickness = faceWidth(object);
  const Helix& h = object.helix();
  // For a face width of 20 the automatic groove is 5, and a stored gap is held between 0.4 and 16.
  // A width of 0 gives 0.
  const double gap = h.gap ? *h.gap : thickness / 4;
  return std::clamp(gap, 0.02 * thickness, 0.8 * thickness);
}

std::optional<TeethRange> teethRange(const Document& doc, int id) {
  const TrainObject* o = doc.find(id);
  if (!o || !(o->is(ObjectType::Gear) || o->is(ObjectType::Internal))) return std::nullopt;
  const bool ring = o->is(ObjectType::Internal);
  const ValueRange<int> own = ring ? kRingTeeth : kGearTeeth;
  TeethRange range{own.min, own.max};
  // Each call can only narrow the range. A ring meshing with gears of 30 and 50 teeth gets a
  // minimum of at least 51; a gear inside a ring of 60 gets a maximum of at most 59.
  auto neighbour = [&](const TrainObject& n) {
    // The floor stays within the ceiling so that N never leaves its documented range.
    if (ring && n.is(ObjectType::Gear)) range.min = std::clamp(n.gear().N + 1, range.min, own.max);
    if (!ring && n.is(ObjectType::Internal)) range.max = std::min(range.max, n.internal().N - 1);
  };
  if (meshesWithParent(*o) && id != doc.rootId) {
    // The `p != o` test keeps an object that names itself as parent from limiting its own teeth.
    if (const TrainObject* p = doc.find(*o->parentId); p && p != o) neighbour(*p);
  }
  for (const TrainObject* c : childrenOf(doc, id)) {
    if (c->connection == Connection::Mesh) neighbour(*c);
  }
  // A very small ring can push a gear's maximum below its minimum. The minimum wins, which also
  // keeps the bounds in order for std::clamp, whose result is undefined when they cross.
  if (range.min > range.max) range.max = range.min;
  return range;
}

void clampTeeth(Document& doc, int id) {
  const auto range = teethRange(doc, id);
  if (!range) return;
  TrainObject& o = *doc.find(id);
  int& n = o.is(ObjectType::Gear) ? o.gear().N : o.internal().N;
  // Only this object's count moves; its neighbours keep theirs, so callers choose which side of a
  // mesh gives way.
  n = std::clamp(n, range->min, range->max);
}

}  // namespace cw
