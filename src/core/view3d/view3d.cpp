// The 3D view: following the store, collecting the layer's parts, and each frame handing the
// backend the meshes, decorations, line of action and grid at the camera's pose.
#include "core/view3d/view3d.h"

#include <algorithm>
#include <cmath>

#include "core/render/render_colours.h"
#include "core/sim/contacts.h"
#include "core/views/grid_pattern.h"

namespace cw {
namespace {

// Keeps a RenderFrame in step with the store and hands it to the attached backend, and turns
// pointer input into camera moves, selections or hand turns. sync() only notes what changed;
// frame() then collects the parts if needed, gets each one's cached mesh, carries out a pending
// fit and fills the draw lists. parts_, shown_ and decor_ share one index, so they have to be
// refilled together and in that order. Picking and marker hits read what the last frame left in
// them.
constexpr double kLineOfActionDotPx = 4;
// The smallest hit radius round a marker, so one that a distant camera shrinks to a speck can
// still be grabbed.
constexpr double kMarkerReachPx = 7;

// Infinity would pass the size tests alone, so finiteness is checked apart. Callers divide by the
// height once this has passed.
bool drawable(const CanvasSize& c) {
  return std::isfinite(c.width) && std::isfinite(c.height) && c.width >= 2 && c.height >= 2;
}

// Only the x, y and z diagonal entries change; m[15] stays 1, so a translation multiplied in from
// the left is not scaled.
Mat4 scalingMatrix(double s) {
  Mat4 m = identityMatrix();
  m[0] = m[5] = m[10] = s;
  return m;
}

// Multiplies the alpha instead of replacing it: a colour at 0.5 drawn at 0.3 ends up at 0.15.
Rgba withAlpha(Rgba c, double a) {
  c.a *= a;
  return c;
}

}  // namespace

GridItem viewGrid(const OrbitPose& pose, double aspect, double designHeight, UnitSystem units,
                  double z, const Rgba& colour) {
  // Half the world height visible at the target's distance; 2 * h / designHeight below is
  // therefore world units per pixel.
  const double h = pose.dist * std::tan(pose.fov / 2);
  const GridSpacing spacing = gridSpacing(2 * h / designHeight, units);
  GridItem grid;
  grid.centreX = pose.target[0];
  grid.centreY = pose.target[1];
  // A wide canvas sees h * aspect to each side, so the larger half extent counts: h = 50 and
  // aspect 2 give a radius of 300.
  grid.radius = 3 * h * std::max(1.0, aspect);
  grid.z = z;
  grid.major = spacing.major;
  grid.sub = spacing.subdivisions;
  grid.colour = colour;
  return grid;
}

// The Blueprint colours only fill in until the first sync() reads the theme from the document.
View3d::View3d(Store& store, View3dOptions options) : store_(store), options_(options) {
  colours_ = solidColours(Theme::Blueprint);
}

// Uploads are returned through backend_, so a backend that still holds some must outlive the view
// or be detached with attach(nullptr) first.
View3d::~View3d() {
  meshCache_.clear(backend_);
  decorCache_.clear(backend_);
  if (backend_) {
    if (unitSegment_) backend_->dispose(unitSegment_);
    if (unitDot_) backend_->dispose(unitDot_);
  }
}

void View3d::attach(RenderBackend* backend) {
  // Attaching the same backend again keeps its uploads, which the code below would otherwise throw
  // away.
  if (backend == backend_) return;
  meshCache_.clear(backend_);
  decorCache_.clear(backend_);
  if (backend_) {
    if (unitSegment_) backend_->dispose(unitSegment_);
    if (unitDot_) backend_->dispose(unitDot_);
  }
  // The handles belong to the old backend. Emptying them makes ensureSharedShapes() upload both
  // shapes to the new one.
  unitSegment_ = {};
  unitDot_ = {};
  backend_ = backend;
}

// The null argument makes the caches drop their entries without a dispose call. backend_ stays
// set, so the next frame uploads everything to it again.
void View3d::reset() {
  meshCache_.clear(nullptr);
  decorCache_.clear(nullptr);
  unitSegment_ = {};
  unitDot_ = {};
}

void View3d::setCamera(const OrbitView& camera, bool perspective) {
  // A stored view the camera refuses leaves the projection, the pending fit and the layer as they
  // were.
  if (!orbit_.restoreStoredView(camera)) return;
  orbit_.setOrtho(!perspective);
  pendingFit_ = PendingFit::None;
  explicitCamera_ = false;
  // Recording the layer now keeps the next sync() from taking it for a new one and fitting over
  // the camera just restored.
  if (store_.hasKinematics())
    lastLayer_ = shownLayer(options_.fixedLayer, store_.doc(), store_.kin(), lastLayer_);
}

void View3d::setPose(const OrbitPose& pose, bool explicitly) {
  orbit_.setPose(pose);
  pendingFit_ = PendingFit::None;
  explicitCamera_ = explicitly;
  // As in setCamera(): without this, a pose set with explicitly = false would be refitted by the
  // next sync() if the layer had changed.
  if (store_.hasKinematics())
    lastLayer_ = shownLayer(options_.fixedLayer, store_.doc(), store_.kin(), lastLayer_);
}

void View3d::resize(CanvasSize canvas) { canvas_ = canvas; }

void View3d::sync() {
  const ViewSettings& view = store_.doc().settings.view;
  colours_ = solidColours(view.theme);
  orbit_.setOrtho(view.projection != Projection::Perspective);
  if (store_.hasKinematics()) {
    layer_ = shownLayer(options_.fixedLayer, store_.doc(), store_.kin(), lastLayer_);
    if (!lastLayer_ || *lastLayer_ != layer_) {
      // The first layer is fitted at once because there is no earlier picture to glide from. A fit
      // already pending is left alone, so an immediate one is not turned into a glide.
      if (!explicitCamera_ && pendingFit_ == PendingFit::None)
        pendingFit_ = lastLayer_ ? PendingFit::Glide : PendingFit::AtOnce;
      // Updated even when the explicit camera suppressed the fit, so one layer change is
      // considered once and not at every sync().
      lastLayer_ = layer_;
    }
  }
  // Set without comparing anything: an edit can change shapes while the angles that ensureParts()
  // compares stay equal.
  partsStale_ = true;
}

void View3d::enter() {
  sync();
  // Must follow sync(), which may have chosen a glide or, for an explicit camera, no fit at all;
  // entering overrides both.
  pendingFit_ = PendingFit::AtOnce;
}

// Only records the request, since the fit needs part bounds that are ready once frame() has called
// ensureParts().
void View3d::fit(bool glide) { pendingFit_ = glide ? PendingFit::Glide : PendingFit::AtOnce; }

bool View3d::animating() const { return orbit_.gliding() || pendingFit_ != PendingFit::None; }

double View3d::designHeight() const {
  const double h = options_.designHeight.value_or(canvas_.height);
  // The result is used as a divisor, so a zero, negative or non-finite height becomes 1.
  return h > 0 && std::isfinite(h) ? h : 1;
}

double View3d::worldPerPixel() const {
  const OrbitPose& p = orbit_.pose();
  // Holds at the target's distance: dist 100, a 90 degree fov and 1000 px give 2 * 100 * 1 / 1000
  // = 0.2 units per pixel.
  return 2 * p.dist * std::tan(p.fov / 2) / designHeight();
}

void View3d::collectParts() {
  const std::vector<double>& thetas = store_.animation().thetas;
  parts_.clear();
  if (store_.hasKinematics())
    parts_ = layerParts({&store_.doc(), &store_.geo(), &store_.kin(), thetas}, layer_);
  // Kept so that ensureParts() can tell when the animation has moved on without a sync().
  partsThetas_ = thetas;
  partsStale_ = false;
  decor_.clear();
  decor_.reserve(parts_.size());
  // A part without decorations still gets an empty slot, which keeps decor_[i] matched to
  // parts_[i].
  for (const ViewPart& part : parts_) {
    DecorSource source = decorSource(part);
    if (source.wheel || source.rack)
      decor_.emplace_back(std::move(source));
    else
      decor_.emplace_back();
  }
}

void View3d::ensureParts() {
  if (partsStale_ || partsThetas_ != store_.animation().thetas) collectParts();
  const double tol = previewTolerance(store_.doc());
  shown_.resize(parts_.size());
  // Asked for every frame, even for unchanged parts, because the request also stamps the entry as
  // used and so keeps it from being pruned. The pointers are held while later entries are
  // inserted, so the cache's map must not move its elements.
  for (std::size_t i = 0; i < parts_.size(); ++i)
    shown_[i].entry = &meshCache_.entry(parts_[i], tol, *backend_, frameNo_);
}

// out[i] describes parts_[i], which lets the index returned by pickNearest() be used in parts_
// directly.
std::vector<PlacedBounds> View3d::placed() const {
  std::vector<PlacedBounds> out;
  out.reserve(parts_.size());
  for (std::size_t i = 0; i < parts_.size() && i < shown_.size(); ++i)
    out.push_back({&parts_[i], shown_[i].entry ? &shown_[i].entry->bounds : nullptr});
  return out;
}

void View3d::fitNow(bool glide, double now) {
  // Cleared before the sphere is tested, so a layer with nothing to fit drops the request and does
  // not keep animating() true.
  pendingFit_ = PendingFit::None;
  const auto sphere = fitSphere(placed());
  if (!sphere) return;
  orbit_.fit(sphere->centre, sphere->radius, glide, now, canvas_);
}

void View3d::ensureSharedShapes() {
  if (!unitSegment_) {
    DecorGeometry segment;
    addPolyline(segment, {Vec3{0, 0, 0}, Vec3{1, 0, 0}}, false);
    unitSegment_ = backend_->uploadDecor(segment);
  }
  if (!unitDot_) {
    DecorGeometry dot;
    constexpr int n = 20;
    // A fan round the centre: k = 0 covers 0 to 18 degrees, and k = 19 closes the disk at 360.
    for (int k = 0; k < n; ++k) {
      const double a0 = 2 * kPi * k / n, a1 = 2 * kPi * (k + 1) / n;
      dot.tris.push_back({0, 0, 0});
      dot.tris.push_back({std::cos(a0), std::sin(a0), 0});
      dot.tris.push_back({std::cos(a1), std::sin(a1), 0});
    }
    unitDot_ = backend_->uploadDecor(dot);
  }
}

DecorSource View3d::decorSource(const ViewPart& view) const {
  DecorSource source;
  const ExportPart& part = view.part;
  if (part.decor) source.wheel = *part.decor;
  if (part.pose.frame && !part.localLoops.empty()) {
    const ObjectGeometry* g = store_.geo().find(part.id);
    if (g && g->rack) {
      double x0 = 0, x1 = 0;
      bool first = true;
      // The rack's extent is taken from the end points of the first loop's curves; their inner
      // control points are not considered.
      for (const Bezier& b : part.localLoops.front())
        for (const Point& p : {b.p0, b.p3}) {
          x0 = first ? p.x : std::min(x0, p.x);
          x1 = first ? p.x : std::max(x1, p.x);
          first = false;
        }
      // Outside "length" mode the lines stay under the window while the teeth slide.
      const bool slides = part.pose.frame->window.mode != RackDisplay::Length;
      // The shift is counted once: here outside length mode, where positionFrame() uses 0, and
      // there in length mode. Loops from -50 to 50 with a shift of 3 give lines from -47 to 53.
      const double s = slides ? part.pose.shift : 0;
      source.rack = DecorSource::RackLines{x0 + s, x1 + s, g->rack->ha, g->rack->hf};
    }
  }
  return source;
}

namespace {

// The part's centre on its top face: a rack's frame (moved along with its teeth only in
// "length" mode), else a move to the wheel's centre.
Mat4 positionFrame(const ExportPart& part, double z) {
  if (part.pose.frame) {
    const RackFrame& f = *part.pose.frame;
    return rackFrameMatrix(f, f.window.mode == RackDisplay::Length ? part.pose.shift : 0, z);
  }
  return translationMatrix(part.pose.x, part.pose.y, z);
}

}  // namespace

Mat4 View3d::spinFrame(const ViewPart& view, const MeshEntry& entry) const {
  const ExportPart& part = view.part;
  // A rack has no rotation, so its spinning and fixed decorations share one frame.
  if (part.pose.frame) return positionFrame(part, topFaceZ(part));
  // The rotation applies first, about the wheel's own centre, and then the move. topTwist adds the
  // helix's turn at the top face, so markers and labels line up with the teeth seen there.
  return multiply(positionFrame(part, topFaceZ(part)),
                  rotationZMatrix(part.pose.rot + entry.topTwist));
}

void View3d::addDecorations(double tol) {
  const ViewSettings& view = store_.doc().settings.view;
  // With all three switched off the cache is not asked, so its groups go unstamped and are pruned
  // in time.
  if (!view.guides && !view.centerMarks && !view.labels) return;
  for (std::size_t i = 0; i < parts_.size() && i < decor_.size(); ++i) {
    if (!decor_[i]) continue;
    const ViewPart& part = parts_[i];
    const DecorSource& source = *decor_[i];
    const Mat4 pos = positionFrame(part.part, topFaceZ(part.part));
    const Mat4 spin = spinFrame(part, *shown_[i].entry);
    // The groups of all kinds are fetched whatever is switched on, so toggling one kind needs no
    // new upload.
    for (const DecorGroup& g : decorCache_.groups(source, tol, *backend_, frameNo_)) {
      const bool on = g.kind == DecorKind::Guides  ? view.guides
                      : g.kind == DecorKind::Marks ? view.centerMarks
                                                   : view.labels;
      if (!on) continue;
      frame_.decorations.push_back(
          {g.decor, g.spin ? spin : pos, withAlpha(colours_.stroke, g.alpha), g.dash, false});
    }
  }
}

void View3d::addLineOfAction() {
  const Document& doc = store_.doc();
  if (!doc.settings.view.lineOfAction) return;
  // Finds the index of an id's body part among the collected parts. A pair with either wheel
  // absent from the shown layer is skipped below.
  const auto bodyOf = [&](int id) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < parts_.size(); ++i)
      if (parts_[i].part.id == id && isBodyPart(parts_[i].part)) return i;
    return std::nullopt;
  };
  // The unit disk has radius 1, so this is the dot's radius, not its width: 4 px at 0.2 units per
  // pixel is 0.8.
  const double dot = kLineOfActionDotPx * worldPerPixel();
  for (const auto& [childId, pair] : store_.geo().pairs) {
    const ObjectState* st = store_.kin().find(childId);
    if (!st || !st->parentId) continue;
    const auto child = bodyOf(childId);
    const auto parent = bodyOf(*st->parentId);
    if (!child || !parent) continue;
    // The lower of the two top faces: with tops at 5 and 3 the line is drawn at 3.
    const double z = std::min(topFaceZ(parts_[*child].part), topFaceZ(parts_[*parent].part));
    // The contact offset is measured on the child for a ring or rack parent, and on the parent for
    // other kinds.
    const bool childIsReference =
        pair.kind == MeshKind::RingParent || pair.kind == MeshKind::RackParent;
    const MeshEntry& ref = *shown_[childIsReference ? *child : *parent].entry;
    // A helical tooth is turned by a different angle at each height, so the contacts are asked for
    // with the twist at z. A spur has none, and a non-finite twist is passed as 0.
    const double offset = ref.twist.form == HelixForm::Spur ? 0 : ref.twist.at(z);
    const auto contacts =
        meshContacts(doc, store_.geo(), store_.kin(), childId, store_.animation().thetas,
                     std::isfinite(offset) ? offset : 0);
    if (!contacts) continue;
    const Point a = contacts->lineStart, b = contacts->lineEnd;
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // Coinciding or non-finite ends have no usable direction, so the line is left out while the
    // contact dots are still added.
    if (std::isfinite(len) && len > 0) {
      // Read from right to left: stretch the unit segment to len, turn it, move its start to a.
      // From (0, 0) to (3, 4) that is a length of 5 at about 53 degrees.
      const Mat4 line = multiply(multiply(translationMatrix(a.x, a.y, z),
                                          rotationZMatrix(std::atan2(b.y - a.y, b.x - a.x))),
                                 scalingMatrix(len));
      frame_.decorations.push_back({unitSegment_, line, colours_.accent, std::nullopt, true});
    }
    for (const Point& p : contacts->points)
      frame_.decorations.push_back({unitDot_,
                                    multiply(translationMatrix(p.x, p.y, z), scalingMatrix(dot)),
                                    colours_.accent, std::nullopt, true});
  }
}

void View3d::addGrid() {
  const Document& doc = store_.doc();
  if (!doc.settings.view.grid || parts_.empty()) return;
  // Stays 0 when no mesh has a finite lower bound.
  double z0 = 0;
  bool any = false;
  for (const Shown& s : shown_)
    if (s.entry && std::isfinite(s.entry->bounds.z0)) {
      z0 = any ? std::min(z0, s.entry->bounds.z0) : s.entry->bounds.z0;
      any = true;
    }
  const OrbitPose& pose = orbit_.pose();
  const double h = pose.dist * std::tan(pose.fov / 2);
  // The grid lies slightly below the lowest mesh bound so the two do not share a plane. The gap
  // follows the zoom: h = 50 gives 0.05.
  frame_.grid = viewGrid(pose, canvas_.width / canvas_.height, designHeight(),
                         doc.settings.unitSystem, z0 - 0.001 * h, colours_.grid);
}

bool View3d::frame(double now, double dt) {
  if (!backend_ || !drawable(canvas_)) return false;
  // Raised before the caches are asked, so entries used now carry this frame's number.
  ++frameNo_;
  orbit_.step(now, dt);
  ensureParts();
  // Needs the bounds from ensureParts(), and comes before the camera is copied so an immediate fit
  // shows in this same frame.
  if (pendingFit_ != PendingFit::None) fitNow(pendingFit_ == PendingFit::Glide, now);
  ensureSharedShapes();

  const std::optional<int> selected = store_.doc().selectedId;
  frame_.meshes.clear();
  frame_.decorations.clear();
  frame_.grid.reset();
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const ViewPart& part = parts_[i];
    MeshItem item;
    item.mesh = shown_[i].entry->mesh;
    item.model = part.model;
    item.selected = selected && *selected == part.part.id;
    item.bend = part.bend;
    // Other parts keep the item's default colour.
    if (part.part.belt) item.colour = colours_.belt;
    frame_.meshes.push_back(item);
  }
  frame_.camera = orbit_.pose();
  frame_.colours = colours_;
  if (options_.opaque)
    frame_.background = themeColours(store_.doc().settings.view.theme).background;
  frame_.worldPerPixel = worldPerPixel();
  addGrid();
  addDecorations(previewTolerance(store_.doc()));
  addLineOfAction();
  backend_->render(frame_);

  // Pruning follows render() because the frame still refers to the uploads. Entries stamped with
  // this frame are not idle, so the pointers in shown_ outlive it.
  if (frameNo_ % kCachePruneEvery == 0) {
    meshCache_.prune(frameNo_, *backend_);
    decorCache_.prune(frameNo_, *backend_);
  }
  return true;
}

std::optional<Vec3> View3d::onPlane(double x, double y, double z) const {
  const auto ray = orbit_.pointerRay(x, y, canvas_);
  // A ray almost parallel to the plane would meet it absurdly far away or not at all.
  if (!ray || std::fabs(ray->direction[2]) < 1e-12) return std::nullopt;
  // With the origin at height 10, a direction z of -2 and the plane at 4, t is 3.
  const double t = (z - ray->origin[2]) / ray->direction[2];
  if (!std::isfinite(t)) return std::nullopt;
  return add(ray->origin, scaled(ray->direction, t));
}

std::optional<View3d::Marker> View3d::markerAt(double x, double y) const {
  // Markers can be grabbed only while the train stands still and the centre marks are shown.
  if (!store_.isStopped() || !store_.doc().settings.view.centerMarks || !drawable(canvas_))
    return std::nullopt;
  const double aspect = canvas_.width / canvas_.height;
  const Mat4 toClip = multiply(orbit_.projection(aspect), orbit_.view());
  // Maps -1..1 to pixels and flips y, since canvas y runs downwards: on 800 x 600, (0.5, 0.5)
  // becomes (600, 150).
  const auto toScreen = [&](const Vec3& p) {
    const Vec3 ndc = transformPoint(toClip, p);
    return Point{(ndc[0] + 1) / 2 * canvas_.width, (1 - ndc[1]) / 2 * canvas_.height};
  };
  // A step of r along the camera's right axis stays parallel to the screen, so it measures the
  // marker's size in pixels from any viewing angle.
  const Vec3 right = orbit_.basis().right;
  std::optional<Marker> best;
  double bestDist = 0;
  for (std::size_t i = 0; i < parts_.size() && i < shown_.size(); ++i) {
    const ExportPart& part = parts_[i].part;
    // Racks and members whose name starts with "planet" offer no handle; rfind at position 0 is a
    // prefix test.
    if (!part.decor || part.pose.frame || part.member.rfind("planet", 0) == 0) continue;
    const DecorMarker& m = part.decor->marker;
    // Written as a negation so that a NaN radius is rejected too.
    if (!(m.r > 0) || !shown_[i].entry) continue;
    const Vec3 at = transformPoint(spinFrame(parts_[i], *shown_[i].entry), {m.x, m.y, 0});
    const Point s = toScreen(at);
    const Point edge = toScreen(add(at, scaled(right, m.r)));
    const double reach = std::max(kMarkerReachPx, std::hypot(edge.x - s.x, edge.y - s.y));
    const double dist = std::hypot(x - s.x, y - s.y);
    // The centre nearest the pointer in pixels wins, whatever its depth; on a tie the earlier part
    // stays.
    if (dist <= reach && (!best || dist < bestDist)) {
      best = Marker{i, at, m.r};
      bestDist = dist;
    }
  }
  return best;
}

std::optional<Point> View3d::canvasPoint(const Vec3& world) const {
  if (!drawable(canvas_)) return std::nullopt;
  const Mat4 m = multiply(orbit_.projection(canvas_.width / canvas_.height), orbit_.view());
  const Vec3 ndc = transformPoint(m, world);
  if (!std::isfinite(ndc[0]) || !std::isfinite(ndc[1])) return std::nullopt;
  // Points beyond the edges still get a position: x = 2 on an 800 px wide canvas gives 1200.
  return Point{(ndc[0] + 1) / 2 * canvas_.width, (1 - ndc[1]) / 2 * canvas_.height};
}

std::optional<std::size_t> View3d::partAt(double x, double y) const {
  const auto ray = orbit_.pointerRay(x, y, canvas_);
  if (!ray) return std::nullopt;
  return pickNearest(*ray, placed());
}

void View3d::pick(double x, double y) {
  if (!drawable(canvas_)) return;
  const auto hit = partAt(x, y);
  // A click that hits no part clears the selection.
  store_.select(hit ? std::optional<int>(parts_[*hit].part.id) : std::nullopt);
}

void View3d::pointerDown(double x, double y, PointerButton button, bool shift) {
  if (!options_.input || !drawable(canvas_)) return;
  if (button == PointerButton::Primary && !shift) {
    if (const auto marker = markerAt(x, y)) {
      const ExportPart& part = parts_[marker->part].part;
      // The turn keeps to the horizontal plane at the marker's height, so the train follows the
      // pointer where the marker was grabbed.
      const double z = marker->at[2];
      if (const auto p = onPlane(x, y, z)) {
        // If the store refuses the turn, the press falls through and moves the camera.
        if (store_.startTurn(part.id, part.member.empty() ? "body" : part.member,
                             {(*p)[0], (*p)[1]})) {
          turnPlaneZ_ = z;
          cursor_ = View3dCursor::Turning;
          return;
        }
      }
    }
  }
  orbit_.pointerDown(button == PointerButton::Secondary || shift ? DragKind::Pan : DragKind::Orbit,
                     x, y);
  pressed_ = true;
}

void View3d::pointerMove(double x, double y) {
  if (!options_.input) return;
  // A turn takes the pointer before the camera does. Positions whose ray misses the plane are
  // skipped, leaving the last angle.
  if (turnPlaneZ_) {
    if (const auto p = onPlane(x, y, *turnPlaneZ_)) store_.moveTurn({(*p)[0], (*p)[1]});
    return;
  }
  if (pressed_) {
    orbit_.pointerMove(x, y, canvas_);
    // Until the camera counts the movement as a drag the cursor stays, as the press may still end
    // as a click.
    if (orbit_.dragging()) cursor_ = View3dCursor::Dragging;
    return;
  }
  cursor_ = markerAt(x, y) ? View3dCursor::Handle : View3dCursor::Default;
}

void View3d::pointerUp(double x, double y) {
  if (!options_.input) return;
  if (turnPlaneZ_) {
    turnPlaneZ_.reset();
    store_.endTurn();
    cursor_ = View3dCursor::Default;
    return;
  }
  // Ignores a release whose press did not start in this view.
  if (!pressed_) return;
  pressed_ = false;
  const bool dragged = orbit_.pointerUp();
  cursor_ = View3dCursor::Default;
  // A press that never became a drag is a click, so it selects.
  if (!dragged) pick(x, y);
}

void View3d::wheel(double deltaY, bool ctrl) {
  if (!options_.input) return;
  orbit_.wheel(deltaY, ctrl, canvas_);
}

void View3d::doubleClick() {
  if (!options_.input) return;
  fit(true);
}

}  // namespace cw
