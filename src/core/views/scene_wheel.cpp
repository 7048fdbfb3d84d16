// Wheel drawings and construction overlays of the 2D scene.
#include <string>

#include "core/views/path_data.h"
#include "core/views/scene_parts.h"
#include "core/views/stroke_font.h"

namespace cw {

std::string centerMarkData(double n) {
  PathWriter w;
  w.moveTo({-n, 0});
  w.lineTo({n, 0});
  w.moveTo({0, -n});
  w.lineTo({0, n});
  const double r = 0.35 * n;
  w.moveTo({r, 0});
  w.arcTo(r, true, false, {-r, 0});
  w.arcTo(r, true, false, {r, 0});
  return w.take();
}

void buildConstruction(SceneNode& parent, const std::vector<Bezier>& segments,
                       const std::vector<SegmentKind>& types) {
  SceneNode& group = parent.append(NodeKind::Group);
  group.setClass("construction", true);
  SceneNode& curves = group.append(NodeKind::Group);
  curves.setClass("curves", true);
  // One path per kind, in order of first appearance.
  std::vector<std::pair<std::string, PathWriter>> kinds;
  PathWriter handles, ctrl, anchors;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Bezier& b = segments[i];
    const std::string kind = segmentKindName(i < types.size() ? types[i] : SegmentKind::Tip);
    PathWriter* w = nullptr;
    for (auto& [k, pw] : kinds)
      if (k == kind) w = &pw;
    if (!w) {
      kinds.emplace_back(kind, PathWriter{});
      w = &kinds.back().second;
    }
    w->moveTo(b.p0);
    w->segment(b);
    anchors.dot(b.p0);
    if (!isStraight(b)) {
      handles.moveTo(b.p0);
      handles.lineTo(b.p1);
      handles.moveTo(b.p3);
      handles.lineTo(b.p2);
      ctrl.dot(b.p1);
      ctrl.dot(b.p2);
    }
  }
  for (auto& [kind, w] : kinds) {
    SceneNode& path = curves.append(NodeKind::Path);
    path.addClasses("seg " + kind);
    path.setAttr("d", w.take());
  }
  SceneNode& nodes = group.append(NodeKind::Group);
  nodes.setClass("nodes", true);
  const std::pair<const char*, PathWriter*> parts[] = {
      {"handles", &handles}, {"ctrl", &ctrl}, {"anchors", &anchors}};
  for (const auto& [cls, w] : parts) {
    SceneNode& path = nodes.append(NodeKind::Path);
    path.setClass(cls, true);
    path.setAttr("d", w->take());
  }
}

WheelNodes buildWheel(SceneNode& parent, const WheelSource& src, bool construction, bool labels,
                      std::vector<GuideRegistration>& guides) {
  WheelNodes nodes;
  nodes.member = src.member;
  SceneNode& pos = parent.append(NodeKind::Group);
  pos.setClass("pos", true);
  pos.setAttr("transform", "translate(0,0)");
  nodes.pos = &pos;

  SceneNode& guideGroup = pos.append(NodeKind::Group);
  guideGroup.setClass("guides", true);
  for (const Guide& g : src.decor.guides) {
    if (!(g.radius > 0)) continue;
    SceneNode& path = guideGroup.append(NodeKind::Path);
    path.setClass(guideKindName(g.kind), true);
    // The whole circle until the guide clipper cuts it to the visible area.
    path.setAttr("d", circlePathData({0, 0}, g.radius));
    guides.push_back({&path, true, g.radius, 0, 0, 0});
  }

  SceneNode& spin = pos.append(NodeKind::Group);
  spin.setClass("spin", true);
  spin.setAttr("transform", "rotate(" + sceneAngle(0) + ")");
  nodes.spin = &spin;

  SceneNode& body = spin.append(NodeKind::Path);
  body.setClass("body", true);
  body.setAttr("data-id", std::to_string(src.id));
  body.setAttr("fill-rule", "evenodd");
  {
    PathWriter w;
    if (src.outline) {
      for (std::size_t i = 0; i < src.outline->loops.size(); ++i)
        appendLoop(w, src.outline->loop(i));
    }
    appendLoops(w, src.holeLoops);
    body.setAttr("d", w.take());
  }

  if (src.decor.hub > 0) {
    SceneNode& hub = spin.append(NodeKind::Circle);
    hub.setClass("hub", true);
    hub.setAttr("cx", "0");
    hub.setAttr("cy", "0");
    hub.setAttr("r", sceneNumber(src.decor.hub));
  }

  if (construction && src.outline)
    buildConstruction(spin, src.outline->outline, src.outline->types);

  SceneNode& marker = spin.append(NodeKind::Circle);
  marker.setClass("firstmarker", true);
  marker.setAttr("data-id", std::to_string(src.id));
  marker.setAttr("data-member", src.member);
  marker.setAttr("cx", sceneNumber(src.decor.marker.x));
  marker.setAttr("cy", sceneNumber(src.decor.marker.y));
  marker.setAttr("r", sceneNumber(src.decor.marker.r));

  if (labels && src.decor.label) {
    const WheelLabel& l = *src.decor.label;
    SceneNode& group = spin.append(NodeKind::Group);
    group.setClass("label", true);
    SceneNode& path = group.append(NodeKind::Path);
    path.setClass("label", true);
    const ArcText arc = textOnArc(l.text, l.radius, l.size);
    std::vector<std::vector<Point>> strokes;
    for (const Stroke& s : arc.strokes) {
      std::vector<Point> pts;
      for (const StrokePoint& p : s) pts.push_back({p.x, p.y});
      strokes.push_back(std::move(pts));
    }
    path.setAttr("d", polylinePathData(strokes));
  }

  SceneNode& mark = pos.append(NodeKind::Path);
  mark.setClass("centermark", true);
  mark.setAttr("d", centerMarkData(src.decor.mark));
  return nodes;
}

}  // namespace cw
