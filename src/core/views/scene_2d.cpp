// The 2D scene: keyed per-object rebuilds, drawing order, selection states and frames.
#include "core/views/scene_2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/sim/contacts.h"
#include "core/sim/drive_form.h"
#include "core/views/scene_parts.h"

namespace cw {

// The host only points at nodes that the tree owns, so the tree must outlive it and every scene
// built on it. The order of the appends sets the stack: grid, then objects, then overlay.
SceneHost createStageTree(SceneTree& tree) {
  SceneHost host;
  host.root = &tree.root();
  host.root->setViewBox(-100, -100, 200, 200);
  host.defs = &host.root->append(NodeKind::Defs);
  host.world = &host.root->append(NodeKind::Group);
  // Flips y once for everything below, so that objects and overlays can use world coordinates with
  // y pointing up.
  host.world->setTransform(NodeTransform::scale(1, -1));
  host.gridRect = &host.world->append(NodeKind::Rect);
  host.gridRect->setRole(StyleRole::GridRect, kHideGrid);
  host.objectsLayer = &host.world->append(NodeKind::Group);
  host.overlayLayer = &host.world->append(NodeKind::Group);
  return host;
}

Scene2D::Scene2D(SceneHost host, SceneOptions options) : host_(host), options_(std::move(options)) {
  // Filled in here so that buildDrawing can call options_.decor without testing it.
  if (!options_.decor) options_.decor = cw::decor;
  // Made up front, so that a frame never adds a node of its own.
  if (options_.dimensions && host_.overlayLayer) {
    dimension_ = &host_.overlayLayer->append(NodeKind::Group);
    dimension_->setRole(StyleRole::Dimension);
  }
  makeMeshOverlay();
}

// Does nothing when the nodes exist or there is no overlay layer, so it can be called before every
// use. loa_ and contacts_ are set and reset together, which is why testing one is enough.
void Scene2D::makeMeshOverlay() {
  if (!host_.overlayLayer || loa_) return;
  SceneNode& mesh = host_.overlayLayer->append(NodeKind::Group);
  mesh.setRole(StyleRole::MeshOverlay, kHideLoa);
  loa_ = &mesh.append(NodeKind::Path);
  loa_->setRole(StyleRole::LineOfAction);
  contacts_ = &mesh.append(NodeKind::Path);
  contacts_->setRole(StyleRole::Contacts);
}

// Does not call dispose(), so the object groups and overlays stay in the host's tree unless the
// owner disposes of the scene first.
Scene2D::~Scene2D() = default;

namespace {

// The circular pitch of a wheel's teeth: how far apart they stand on screen decides whether
// they are drawn at all.
double wheelPitch(const TrainObject& obj, const ObjectGeometry& g) {
  const std::optional<int> n = obj.teeth();
  // The negated comparison also turns away a NaN radius. With a radius of 20 and 40 teeth the
  // pitch is about 3.14 units.
  if (!n || *n <= 0 || !(g.r > 0)) return 0;
  return 2 * kPi * g.r / *n;
}

// The address of the solved record serves as a rebuild key: sync compares it with the one kept in
// the drawing and does not look into the geometry itself.
const void* recordOf(const ObjectGeometry& g) {
  if (g.gear) return g.gear.get();
  if (g.ring) return g.ring.get();
  if (g.rack) return g.rack.get();
  if (g.set) return g.set.get();
  // A flat belt's plain wheels are made afresh by every solve: its object and path decide.
  if (g.chain) return g.chain->wheels[0].get();
  if (g.belt && !g.belt->flat) return g.belt->wheels[0].get();
  return nullptr;
}

// For chains and belts recordOf looks at the first wheel alone, or at none for a flat belt, so the
// path has to be compared as well to notice that the run around the wheels changed.
ChainPath pathOf(const ObjectGeometry& g) {
  if (g.chain) return g.chain->path;
  if (g.belt) return g.belt->path;
  return {};
}

}  // namespace

// Builds one object's nodes under a new group at index `at` and stores beside them the values that
// sync later compares to decide on a rebuild. Anything new that changes the built nodes must be
// added to both places, or old drawings would stay on screen. Wheels of gears get their place and
// turn only in frame.
std::unique_ptr<Scene2D::Drawing> Scene2D::buildDrawing(const TrainObject& obj,
                                                        const ObjectGeometry& g,
                                                        const Kinematics& kin,
                                                        const SceneContext& ctx, std::size_t at) {
  const int id = obj.id;
  auto d = std::make_unique<Drawing>();
  d->id = obj.id;
  d->type = obj.type();
  // A copy, not a pointer, so that a later edit of the document shows up as a difference.
  d->object = obj;
  d->units = ctx.unitSystem;
  d->labels = ctx.labels;
  // The scene's option and the current context must both allow construction lines; sync repeats
  // this same expression in its comparison.
  d->construction = options_.construction && ctx.construction;
  const bool construction = d->construction;
  d->record = recordOf(g);
  SceneNode& group = host_.objectsLayer->insert(at, NodeKind::Group);
  group.setRole(StyleRole::ObjectGroup);
  group.setDataId(id);
  d->group = &group;
  const std::map<std::string, WheelDecor> decorations = options_.decor(obj, g, ctx.unitSystem);
  // A member without an entry gets a default WheelDecor, so decor may return only the members it
  // has something for.
  const auto decorOf = [&](const std::string& member) {
    const auto it = decorations.find(member);
    return it == decorations.end() ? WheelDecor{} : it->second;
  };
  switch (obj.type()) {
    case ObjectType::Gear:
    case ObjectType::Internal: {
      WheelSource src;
      src.id = id;
      src.member = "body";
      // The casts give both branches the common base type, which the conditional operator needs.
      // The result is null when neither a gear nor a ring was solved.
      src.outline = g.gear ? static_cast<const Outline*>(g.gear.get())
                           : static_cast<const Outline*>(g.ring.get());
      src.decor = decorOf("body");
      src.holes = g.holes.get();
      src.pitch = wheelPitch(obj, g);
      src.lodTip = g.ra;
      src.lodRoot = g.rf;
      // Only an internal gear has material outside its teeth, so only it passes an outer rim
      // radius; 0 stands for none.
      src.lodRim = obj.type() == ObjectType::Internal ? g.rOut : 0;
      if (src.outline)
        d->wheels.push_back(buildWheel(group, src, construction, ctx.labels, d->guides));
      break;
    }
    case ObjectType::Rack: {
      // The drawing is still returned with an empty group, so the object keeps its place in the
      // order and is rebuilt once a record appears.
      if (!g.rack) break;
      d->rack = buildRack(group, id, g.rack);
      // The state may be absent at this point. The rack then gets its window from a later sync or
      // frame.
      const ObjectState* st = kin.find(id);
      if (st && st->rack) updateRackWindow(*d->rack, st->rack->window, construction, d->guides);
      break;
    }
    case ObjectType::Planetary:
      d->planetary =
          buildPlanetary(group, id, g, decorations, construction, ctx.labels, d->wheels, d->guides);
      break;
    case ObjectType::Chain:
      if (g.chain)
        d->wheelSet = buildChainSet(group, id, *g.chain, decorations, construction, ctx.labels,
                                    d->wheels, d->guides);
      break;
    case ObjectType::Belt:
      if (g.belt)
        d->wheelSet = buildBeltSet(group, id, *g.belt, decorations, construction, ctx.labels,
                                   d->wheels, d->guides);
      break;
  }
  ++builds_;
  return d;
}

// Looks up the selection afresh on each call. A selected id that is no longer in the document
// counts as no selection.
void Scene2D::applyStates(const Document& doc, const Kinematics& kin) {
  const TrainObject* selObj = doc.selectedId ? doc.find(*doc.selectedId) : nullptr;
  const int selId = selObj ? selObj->id : -1;
  // With nothing selected the level stays 0, so the level view then shows the first layer and dims
  // the others.
  int selLevel = 0;
  if (selObj)
    if (const ObjectState* s = kin.find(selId)) selLevel = s->level;
  for (auto& [id, d] : drawings_) {
    const TrainObject* obj = doc.find(id);
    const bool selected = selObj && selId == id;
    // Related reaches one step up and one step down. In a train 1, 2, 3 where each drives the
    // next, selecting 2 marks all three, while selecting 3 marks only 2 and 3.
    const bool related = selObj && (selected || (selObj->parentId && *selObj->parentId == id) ||
                                    (obj && obj->parentId && *obj->parentId == selId));
    const ObjectState* st = kin.find(id);
    const int level = st ? st->level : 0;
    bool dimmed = false;
    if (doc.settings.view.visibility == Visibility::Level) dimmed = level != selLevel;
    if (doc.settings.view.visibility == Visibility::Object) dimmed = !selected;
    d->group->setObjectState(selected, related, dimmed);
  }
}

// Brings the drawings in line with the document and the solution. The steps depend on each other:
// stale groups go before indices are taken, rebuilds come before ordering, and the states come
// last because a rebuilt group starts without them.
void Scene2D::sync(const Document& doc, const Solution& geo, const Kinematics& kin,
                   const SceneContext& ctx) {
  // 1. Drawing order: the walk order, stably sorted by layer.
  std::vector<int> order;
  // Ids lacking geometry or a document entry are left out here, which is what lets the rebuild
  // loop below dereference both lookups.
  for (int id : kin.order)
    if (geo.find(id) && doc.find(id)) order.push_back(id);
  // Stability keeps the walk order inside a level: 5 (level 1), 2 (level 0), 7 (level 1) becomes
  // 2, 5, 7. An object without a state counts as level 0.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const ObjectState* sa = kin.find(a);
    const ObjectState* sb = kin.find(b);
    return (sa ? sa->level : 0) < (sb ? sb->level : 0);
  });

  // Drawings of objects no longer shown go first.
  std::vector<int> shown = order;
  // A copy sorted by id for the binary search; `order` itself must keep the drawing order.
  std::sort(shown.begin(), shown.end());
  for (auto it = drawings_.begin(); it != drawings_.end();) {
    if (!std::binary_search(shown.begin(), shown.end(), it->first)) {
      // The group is removed first, while the drawing still holds the pointer to it.
      host_.objectsLayer->remove(*it->second->group);
      it = drawings_.erase(it);
    } else {
      ++it;
    }
  }

  // 2. Keyed rebuilds.
  for (int id : order) {
    const TrainObject& obj = *doc.find(id);
    const ObjectGeometry& g = *geo.find(id);
    const void* record = recordOf(g);
    auto found = drawings_.find(id);
    // Every part of the key must match for the nodes to be kept. The object comparison catches
    // edits that leave the solved record as it was.
    if (found != drawings_.end() && found->second->record == record &&
        found->second->type == obj.type() && found->second->units == ctx.unitSystem &&
        found->second->labels == ctx.labels &&
        found->second->construction == (options_.construction && ctx.construction) &&
        found->second->object == obj &&
        (!found->second->wheelSet || samePath(found->second->wheelSet->path, pathOf(g))))
      continue;
    // A new object goes to the end and is put in place by the ordering step. A rebuilt one takes
    // over its old index, so it usually needs no move.
    std::size_t at = host_.objectsLayer->children().size();
    if (found != drawings_.end()) {
      // The index has to be read before the removal, after which the group is no longer among the
      // children.
      at = host_.objectsLayer->indexOf(*found->second->group);
      host_.objectsLayer->remove(*found->second->group);
      drawings_.erase(found);
    }
    drawings_[id] = buildDrawing(obj, g, kin, ctx, at);
  }

  // 3. Order in the layer, moving a group only when it is out of place.
  for (std::size_t i = 0; i < order.size(); ++i) {
    SceneNode* group = drawings_.at(order[i])->group;
    const auto& groups = host_.objectsLayer->children();
    // Working from the front, the first i + 1 groups are right after step i, so an unchanged order
    // moves nothing.
    if (i >= groups.size() || groups[i].get() != group) host_.objectsLayer->adopt(i, *group);
  }

  // 4. Selection, related and dimming states.
  applyStates(doc, kin);

  // The window of a rack follows its state even when the rack itself was not rebuilt.
  for (auto& [id, d] : drawings_)
    if (d->rack)
      if (const ObjectState* st = kin.find(id); st && st->rack)
        updateRackWindow(*d->rack, st->rack->window, d->construction, d->guides);
}

// Moves what sync has built and rebuilds no object. A drawing without a state is skipped and keeps
// its last position.
void Scene2D::frame(const Document& doc, const Solution& geo, const Kinematics& kin,
                    const std::vector<double>& thetas, const SceneContext& ctx,
                    double worldPerPixel) {
  // Kept for the dimension lines, whose drawing depends on the zoom and whose key includes it.
  worldPerPixel_ = worldPerPixel;
  for (auto& [id, d] : drawings_) {
    const ObjectState* st = kin.find(id);
    if (!st) continue;
    if (d->type == ObjectType::Gear || d->type == ObjectType::Internal) {
      for (WheelNodes& w : d->wheels) {
        // Place and turn sit on separate nodes, so what hangs on pos but not on spin moves with
        // the wheel without turning.
        w.pos->setTransform(NodeTransform::translate(st->x, st->y));
        w.spin->setTransform(NodeTransform::rotate(formValue(st->rot, thetas)));
      }
    } else if (d->planetary) {
      framePlanetary(*d->planetary, d->wheels, *st, thetas);
    } else if (d->wheelSet) {
      frameWheelSet(*d->wheelSet, d->wheels, *st, thetas);
    } else if (d->rack && st->rack) {
      // The window only moves here after a walk that no sync followed.
      updateRackWindow(*d->rack, st->rack->window, d->construction, d->guides);
      // A rack without a travel form stays at zero travel.
      const double travel = st->travel ? formValue(*st->travel, thetas) : 0;
      frameRack(*d->rack, *st->rack, travel);
    }
  }
  if (ctx.lineOfAction) {
    drawLinesOfAction(doc, geo, kin, thetas);
  } else if (loa_ && loa_->path() && !loa_->path()->empty()) {
    // Reached only while the lines hold something, so with the display off the paths are edited
    // once and then left alone. Testing the lines covers the dots too, since dots are added only
    // after a line.
    loa_->editPath().clear();
    contacts_->editPath().clear();
  }
  if (options_.dimensions) drawDimensions(doc, kin, thetas, ctx);
}

void Scene2D::drawLinesOfAction(const Document& doc, const Solution& geo, const Kinematics& kin,
                                const std::vector<double>& thetas) {
  // Needed again after dispose, which drops the overlay nodes. Without an overlay layer loa_ stays
  // null and nothing is drawn.
  makeMeshOverlay();
  if (!loa_) return;
  ScenePath& lines = loa_->editPath();
  ScenePath& dots = contacts_->editPath();
  // Both paths are rewritten whole on each call, because the contact points move with the angles.
  lines.clear();
  dots.clear();
  for (const auto& [childId, pair] : geo.pairs) {
    const auto contacts = meshContacts(doc, geo, kin, childId, thetas);
    if (!contacts) continue;
    lines.moveTo(contacts->lineStart);
    lines.lineTo(contacts->lineEnd);
    for (const Point& p : contacts->points) dots.dot(p);
  }
}

void Scene2D::drawDimensions(const Document& doc, const Kinematics& kin,
                             const std::vector<double>& thetas, const SceneContext& ctx) {
  if (!host_.overlayLayer) return;
  // Covers the case after dispose, which resets the pointer the constructor had set.
  if (!dimension_) {
    dimension_ = &host_.overlayLayer->append(NodeKind::Group);
    dimension_->setRole(StyleRole::Dimension);
  }
  const int sel = doc.selectedId ? *doc.selectedId : -1;
  const auto found = drawings_.find(sel);
  const ObjectState* st = kin.find(sel);
  // Nothing selected, or a selection that is not drawn: the old dimensions are taken away, and the
  // empty key lets the next selection start afresh.
  if (found == drawings_.end() || !st) {
    if (!dimension_->children().empty()) dimension_->clearChildren();
    dimensionKey_.clear();
    return;
  }
  // The centre distances: to the parent it meshes with, to each child meshing with it, and a
  // chain or belt set's own, from its primary to its secondary centre. A line from a set
  // starts at its secondary centre, where what hangs from it sits.
  const auto meshes = [&](int id) {
    const TrainObject* o = doc.find(id);
    return o && o->connection == Connection::Mesh;
  };
  const auto isSet = [](const ObjectState& s) {
    return s.type == ObjectType::Chain || s.type == ObjectType::Belt;
  };
  const auto startOf = [&](const ObjectState& s) {
    return isSet(s) ? Point{s.bx, s.by} : Point{s.x, s.y};
  };
  dimensionLines_.clear();
  // The line to the parent depends on the selection's own connection; the lines to the children
  // below depend on each child's.
  if (st->parentId && meshes(sel))
    if (const ObjectState* parent = kin.find(*st->parentId))
      dimensionLines_.push_back({startOf(*parent), {st->x, st->y}});
  for (const int id : kin.order)
    if (const ObjectState* child = kin.find(id); child && child->parentId == sel && meshes(id))
      dimensionLines_.push_back({startOf(*st), {child->x, child->y}});
  if (isSet(*st)) dimensionLines_.push_back({{st->x, st->y}, {st->bx, st->by}});
  // Drops lines between coinciding centres, which have no direction to draw along. The negated
  // test also drops a NaN length.
  std::erase_if(dimensionLines_,
                [](const DimensionLine& l) { return !(distance(l.from, l.to) >= 1e-6); });

  const Drawing& drawing = *found->second;
  std::vector<double> phis;
  if (drawing.planetary) {
    phis.reserve(st->planets.size());
    for (const PlanetState& p : st->planets) phis.push_back(formValue(p.phi, thetas));
  }
  // A still selection under a still view writes nothing.
  std::vector<double> key = {double(sel),    st->x,
                             st->y,          drawing.planetary ? drawing.planetary->a : 0,
                             worldPerPixel_, double(static_cast<int>(ctx.unitSystem))};
  // The key's length varies with the planets and lines, and vectors of different length are never
  // equal, so a change in either count forces a redraw unless the values happen to line up
  // exactly.
  key.insert(key.end(), phis.begin(), phis.end());
  for (const DimensionLine& l : dimensionLines_)
    key.insert(key.end(), {l.from.x, l.from.y, l.to.x, l.to.y});
  if (key == dimensionKey_ && !dimension_->children().empty()) return;
  dimensionKey_ = std::move(key);
  // The set's spacing first, then the centre distances, each in a group of its own.
  if (dimension_->children().size() != 2) {
    dimension_->clearChildren();
    dimension_->append(NodeKind::Group).setRole(StyleRole::Dimension);
    dimension_->append(NodeKind::Group).setRole(StyleRole::Dimension);
  }
  SceneNode& spacing = *dimension_->children()[0];
  // The angles can be moved away here because the key already holds its own copies.
  if (drawing.planetary)
    drawPlanetarySpacing(spacing, {st->x, st->y}, drawing.planetary->a, std::move(phis),
                         worldPerPixel_, ctx.unitSystem);
  else if (!spacing.children().empty())
    spacing.clearChildren();
  drawCentreDistances(*dimension_->children()[1], dimensionLines_, worldPerPixel_, ctx.unitSystem);
}

// Takes the scene's nodes out of the host but leaves the host itself usable, so a later sync
// builds everything again.
void Scene2D::dispose() {
  for (auto& [id, d] : drawings_) host_.objectsLayer->remove(*d->group);
  drawings_.clear();
  // Empties the whole overlay layer, including anything others put there. The pointers into it are
  // reset right after, since they would dangle and keep makeMeshOverlay from making new nodes.
  if (host_.overlayLayer) host_.overlayLayer->clearChildren();
  dimension_ = nullptr;
  loa_ = contacts_ = nullptr;
  dimensionKey_.clear();
}

// Returns a joined copy; sync and frame may change the lists inside the drawings afterwards, so it
// should be fetched again then.
std::vector<GuideRegistration> Scene2D::guides() const {
  std::vector<GuideRegistration> out;
  for (const auto& [id, d] : drawings_) out.insert(out.end(), d->guides.begin(), d->guides.end());
  return out;
}

// The pointer holds only until a sync rebuilds or drops the object, or until dispose. It is null
// for an id that is not drawn.
const SceneNode* Scene2D::objectGroup(int id) const {
  const auto it = drawings_.find(id);
  return it == drawings_.end() ? nullptr : it->second->group;
}

}  // namespace cw
