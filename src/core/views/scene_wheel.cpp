// Wheel drawings and construction overlays of the 2D scene.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/views/scene_parts.h"
#include "core/views/stroke_font.h"

namespace cw {

namespace {

// One closed loop of cubic arcs, a full turn from angle 0. The caller has to pass a positive
// radius; buildWheel drops other guides before it gets here.
std::shared_ptr<const ScenePath> circlePath(double radius) {
  auto path = std::make_shared<ScenePath>();
  path->appendLoops({cubicArc(radius, 0, 2 * kPi)});
  return path;
}

// The far-out drawing of a toothed wheel: the solid part without teeth (inside the root circle
// of a gear, between rim and root of a ring gear) with its holes, and the band the teeth sweep.
void setWheelLod(SceneNode& body, const WheelSource& src) {
  // Without a positive root, tip and pitch no far-out drawing is set. Wheels of a flat belt come
  // with pitch 0 and so end here.
  const double rf = src.lodRoot;
  const double ra = src.lodTip;
  if (!(rf > 0) || !(ra > 0) || !(src.pitch > 0)) return;
  auto solid = std::make_shared<ScenePath>();
  if (src.lodRim > 0) {
    // The inner circle runs from 2π back to 0, against the rim, so the middle stays open under the
    // nonzero fill rule as well as under even-odd.
    solid->appendLoops({cubicArc(src.lodRim, 0, 2 * kPi), cubicArc(rf, 2 * kPi, 0)});
  } else {
    solid->appendLoops({cubicArc(rf, 0, 2 * kPi)});
  }
  if (src.holes) solid->appendLoops(src.holes->loops);
  auto band = std::make_shared<ScenePath>();
  // A ring gear's teeth point inwards, so its tip circle is the smaller one: tip 48 and root 53
  // give a band from 48 to 53, while a gear with tip 52 and root 47 gives 47 to 52.
  band->appendLoops(
      {cubicArc(std::max(ra, rf), 0, 2 * kPi), cubicArc(std::min(ra, rf), 2 * kPi, 0)});
  body.setLod(std::move(solid), std::move(band));
}

}  // namespace

// Tip and Root leave the switch and share the role at the end. With no default label, a compiler's
// switch warning can point out a new kind that has no role yet.
StyleRole segmentRole(SegmentKind kind) {
  switch (kind) {
    case SegmentKind::Involute:
      return StyleRole::SegInvolute;
    case SegmentKind::Trochoid:
      return StyleRole::SegTrochoid;
    case SegmentKind::Flank:
    case SegmentKind::Line:
      return StyleRole::SegFlank;
    case SegmentKind::Rim:
      return StyleRole::SegRim;
    case SegmentKind::Tip:
    case SegmentKind::Root:
      break;
  }
  return StyleRole::SegTipRoot;
}

StyleRole guideRole(GuideKind kind) {
  switch (kind) {
    case GuideKind::Root:
      return StyleRole::GuideRoot;
    case GuideKind::Base:
      return StyleRole::GuideBase;
    case GuideKind::Tip:
      return StyleRole::GuideTip;
    case GuideKind::Ref:
      break;
  }
  return StyleRole::GuideRef;
}

// A cross with arms of length n and a circle of 0.35 n around the origin: n = 10 gives a circle of
// radius 3.5.
std::shared_ptr<const ScenePath> centerMarkPath(double n) {
  auto w = std::make_shared<ScenePath>();
  w->moveTo({-n, 0});
  w->lineTo({n, 0});
  w->moveTo({0, -n});
  w->lineTo({0, n});
  const double r = 0.35 * n;
  w->moveTo({r, 0});
  // Two half turns, because a single arc that ends where it starts does not determine a circle.
  w->arcTo(r, true, false, {-r, 0});
  w->arcTo(r, true, false, {r, 0});
  return w;
}

// One pass over the segments fills all the paths, and the nodes are made from them afterwards.
// buildWheel passes its spin group as parent, so the overlay turns with the teeth.
void buildConstruction(SceneNode& parent, const std::vector<Bezier>& segments,
                       const std::vector<SegmentKind>& types) {
  SceneNode& group = parent.append(NodeKind::Group);
  group.setRole(StyleRole::Construction);
  SceneNode& curves = group.append(NodeKind::Group);
  curves.setRole(StyleRole::Curves, kHideCurves);
  // One path per kind, in order of first appearance.
  std::vector<std::pair<SegmentKind, std::shared_ptr<ScenePath>>> kinds;
  auto handles = std::make_shared<ScenePath>();
  auto ctrl = std::make_shared<ScenePath>();
  auto anchors = std::make_shared<ScenePath>();
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Bezier& b = segments[i];
    // The list of types may be shorter than the segments; those beyond its end count as Tip. With
    // 5 segments and 3 types the last two do.
    const SegmentKind kind = i < types.size() ? types[i] : SegmentKind::Tip;
    ScenePath* w = nullptr;
    for (auto& [k, path] : kinds)
      if (k == kind) w = path.get();
    if (!w) {
      kinds.emplace_back(kind, std::make_shared<ScenePath>());
      w = kinds.back().second.get();
    }
    // Each segment starts with its own move, since neighbours in a kind's path need not touch in
    // the outline.
    w->moveTo(b.p0);
    w->segment(b);
    // Only the start point gets a dot: in a closed outline each end is the next segment's start,
    // so no anchor is drawn twice.
    anchors->dot(b.p0);
    if (!isStraight(b)) {
      handles->moveTo(b.p0);
      handles->lineTo(b.p1);
      handles->moveTo(b.p3);
      handles->lineTo(b.p2);
      ctrl->dot(b.p1);
      ctrl->dot(b.p2);
    }
  }
  for (auto& [kind, path] : kinds) {
    SceneNode& node = curves.append(NodeKind::Path);
    node.setRole(segmentRole(kind));
    node.setPath(std::move(path));
  }
  SceneNode& nodes = group.append(NodeKind::Group);
  nodes.setRole(StyleRole::Nodes, kHideNodes);
  nodes.setOnlyWhenRelated(true);
  // The table holds pointers so that the loop can move the paths out; entries of an initializer
  // list could only be copied.
  const std::pair<StyleRole, std::shared_ptr<ScenePath>*> parts[] = {
      {StyleRole::Handles, &handles}, {StyleRole::Ctrl, &ctrl}, {StyleRole::Anchors, &anchors}};
  for (const auto& [role, path] : parts) {
    SceneNode& node = nodes.append(NodeKind::Path);
    node.setRole(role);
    node.setPath(std::move(*path));
  }
}

// The pos group places the wheel and holds what must not rotate, the guides and the centre mark;
// the spin group inside it holds what turns. The returned nodes, the guide registrations and the
// cover point into this tree, so they are valid only as long as its nodes are.
WheelNodes buildWheel(SceneNode& parent, const WheelSource& src, bool construction, bool labels,
                      std::vector<GuideRegistration>& guides) {
  WheelNodes nodes;
  nodes.member = src.member;
  SceneNode& pos = parent.append(NodeKind::Group);
  pos.setRole(StyleRole::Pos);
  // Starts at the origin; buildFrameAndWheels moves wheel B to its place after this returns.
  pos.setTransform(NodeTransform::translate(0, 0));
  nodes.pos = &pos;

  SceneNode& guideGroup = pos.append(NodeKind::Group);
  guideGroup.setRole(StyleRole::Guides, kHideGuides);
  for (const Guide& g : src.decor.guides) {
    // Written as a negation so that a NaN radius is skipped too.
    if (!(g.radius > 0)) continue;
    SceneNode& path = guideGroup.append(NodeKind::Path);
    path.setRole(guideRole(g.kind));
    // The whole circle until the guide clipper cuts it to the visible area.
    path.setPath(circlePath(g.radius));
    guides.push_back({&path, true, g.radius, 0, 0, 0});
  }

  SceneNode& spin = pos.append(NodeKind::Group);
  spin.setRole(StyleRole::Spin);
  spin.setTransform(NodeTransform::rotate(0));
  spin.setToothPitch(src.pitch);
  nodes.spin = &spin;

  SceneNode& body = spin.append(NodeKind::Path);
  body.setRole(StyleRole::Body);
  body.setDataId(src.id);
  // Even-odd filling cuts the holes out whichever way their loops run.
  body.setEvenOdd(true);
  {
    // A path is set even when there is no outline; it then holds just the holes, or nothing.
    auto path = std::make_shared<ScenePath>();
    if (src.outline) {
      for (std::size_t i = 0; i < src.outline->loops.size(); ++i)
        path->appendLoop(src.outline->loop(i));
    }
    if (src.holes) path->appendLoops(src.holes->loops);
    body.setPath(std::move(path));
  }
  setWheelLod(body, src);

  if (src.decor.hub > 0) {
    SceneNode& hub = spin.append(NodeKind::Circle);
    hub.setRole(StyleRole::Hub);
    hub.setShape(0, 0, src.decor.hub);
  }

  if (construction && src.outline)
    buildConstruction(spin, src.outline->outline, src.outline->types);

  // The drag handler reads the id and the member from this node to know which wheel to turn, so
  // both must be set.
  SceneNode& marker = spin.append(NodeKind::Circle);
  marker.setRole(src.markerRole, kHideMarks);
  marker.setDataId(src.id);
  marker.setMember(src.member);
  marker.setShape(src.decor.marker.x, src.decor.marker.y, src.decor.marker.r);

  const ScenePath* labelStrokes = nullptr;
  if (labels && src.decor.label) {
    const WheelLabel& l = *src.decor.label;
    SceneNode& group = spin.append(NodeKind::Group);
    group.setRole(StyleRole::LabelGroup, kHideLabels);
    SceneNode& path = group.append(NodeKind::Path);
    path.setRole(StyleRole::Label, kHideLabels);
    const ArcText arc = textOnArc(l.text, l.radius, l.size);
    auto strokes = std::make_shared<ScenePath>();
    for (const Stroke& s : arc.strokes) {
      // An empty stroke has no front point to move to.
      if (s.empty()) continue;
      strokes->moveTo({s.front().x, s.front().y});
      for (std::size_t i = 1; i < s.size(); ++i) strokes->lineTo({s[i].x, s[i].y});
    }
    // The pointer stays good after the move below: ownership passes to the node while the path
    // stays where it is. The cover needs it further down.
    labelStrokes = strokes.get();
    path.setPath(std::move(strokes));
  }

  SceneNode& mark = pos.append(NodeKind::Path);
  mark.setRole(StyleRole::CenterMark, kHideMarks);
  mark.setPath(centerMarkPath(src.decor.mark));

  // A ring gear's solid part is its rim, between the root circle of its teeth and its outside;
  // a ring with holes (in that rim) covers nothing.
  const bool ring = src.lodRim > 0;
  const bool holed = src.holes && !src.holes->loops.empty();
  // A gear with a positive root radius qualifies with or without holes. A ring with root 53 and
  // rim 60 does so only without holes, and with rim 50 not at all.
  if (src.outline && src.lodRoot > 0 && !(ring && (holed || !(src.lodRim > src.lodRoot)))) {
    auto cover = std::make_unique<WheelCover>();
    cover->solid = ring ? src.lodRim : src.lodRoot;
    cover->shape = src.outline;
    cover->spin = &spin;
    cover->ring = ring;
    if (ring) cover->open = src.lodRoot;
    if (holed) {
      auto holes = std::make_shared<ScenePath>();
      holes->appendLoops(src.holes->loops);
      // Beyond the farthest reach of the holes the solid part has no gaps. A ring with holes never
      // gets here, so its root radius set above is not overwritten.
      cover->open = holes->reach();
      cover->holes = std::move(holes);
    }
    const DecorMarker& m = src.decor.marker;
    // The farthest the drawing extends from the wheel's centre. A marker at (30, 40) with radius 5
    // counts as 50 + 5 = 55.
    double reach = std::max({body.path()->reach(), std::hypot(m.x, m.y) + m.r, src.decor.hub});
    // A guide's control points stand well outside its circle; the cubic arcs keep within a
    // thousandth of its radius.
    for (const Guide& g : src.decor.guides) reach = std::max(reach, 1.001 * g.radius);
    if (labelStrokes) cover->inner = labelStrokes->reach();
    cover->reach = std::max(reach, cover->inner);
    pos.setWheelCover(std::move(cover));
  }
  return nodes;
}

}  // namespace cw
