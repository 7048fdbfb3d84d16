// Chain and belt sets in the 2D scene: both wheels in a frame turned towards wheel B, the
// pitch path, and the links or belt teeth travelling along it with the wheels.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/geometry/belt_geometry.h"
#include "core/geometry/chain_geometry.h"
#include "core/sim/drive_form.h"
#include "core/views/scene_parts.h"

namespace cw {

namespace {

// A stripe dash of a flat belt and the gap after it, mm: the stripe shows the belt moving.
constexpr double kStripeDash = 6;

std::shared_ptr<const ScenePath> loopPath(const std::vector<Bezier>& loop) {
  auto path = std::make_shared<ScenePath>();
  path->appendLoop(loop);
  return path;
}

WheelDecor decorOf(const std::map<std::string, WheelDecor>& decor, const std::string& member) {
  const auto it = decor.find(member);
  return it == decor.end() ? WheelDecor{} : it->second;
}

// The frame group and both wheels; wheel B stands at (d, 0) for good.
SceneNode& buildFrameAndWheels(SceneNode& group, int id, const Outline* const outlines[2],
                               const HoleSet* const holes[2], const double radii[2][2],
                               double pitch, const std::map<std::string, WheelDecor>& decor,
                               double d, bool construction, bool labels,
                               std::vector<WheelNodes>& wheels,
                               std::vector<GuideRegistration>& guides) {
  SceneNode& frame = group.append(NodeKind::Group);
  frame.setTransform(NodeTransform::affine({1, 0}, {0, 1}, {0, 0}));
  for (int i = 0; i < 2; ++i) {
    WheelSource src;
    src.id = id;
    src.member = i == 0 ? "A" : "B";
    src.outline = outlines[i];
    src.holes = holes[i];
    src.pitch = pitch;
    src.lodTip = radii[i][0];
    src.lodRoot = radii[i][1];
    src.decor = decorOf(decor, src.member);
    wheels.push_back(buildWheel(frame, src, construction, labels, guides));
  }
  wheels[1].pos->setTransform(NodeTransform::translate(d, 0));
  return frame;
}

void appendPitchPath(SceneNode& frame, const ChainPath& path) {
  SceneNode& pitch = frame.append(NodeKind::Path);
  pitch.setRole(StyleRole::PitchPath, kHideLoa);
  pitch.setPath(loopPath(path.offsetLoop(0)));
}

// The band between the path grown by `middle` − width/2 and by `middle` + width/2: filled in
// the body group, outlined in the edge group.
std::shared_ptr<const ScenePath> bandPath(const ChainPath& path, double middle, double width) {
  auto band = std::make_shared<ScenePath>();
  band->appendLoop(path.offsetLoop(middle + width / 2));
  band->appendLoop(path.offsetLoop(middle - width / 2));
  return band;
}

// A symbol in `defs` drawn by every piece of `holder`.
SceneNode& pathSymbol(SceneNode& defs, StyleRole role, std::shared_ptr<const ScenePath> path) {
  SceneNode& symbol = defs.append(NodeKind::Path);
  symbol.setRole(role);
  symbol.setPath(std::move(path));
  return symbol;
}

SceneNode& usePiece(SceneNode& holder, const SceneNode& symbol, StyleRole role) {
  SceneNode& use = holder.append(NodeKind::Use);
  use.setRole(role);
  use.setHref(&symbol);
  use.setTransform(NodeTransform::affine({1, 0}, {0, 1}, {0, 0}));
  return use;
}

}  // namespace

bool samePath(const ChainPath& a, const ChainPath& b) {
  return a.RA == b.RA && a.RB == b.RB && a.d == b.d && a.p == b.p && a.total == b.total;
}

WheelSetNodes buildChainSet(SceneNode& group, int id, const ChainSetGeometry& set,
                            const std::map<std::string, WheelDecor>& decor, bool construction,
                            bool labels, std::vector<WheelNodes>& wheels,
                            std::vector<GuideRegistration>& guides) {
  WheelSetNodes nodes;
  nodes.path = set.path;
  nodes.NA = set.NA;
  nodes.chordTurn = true;
  const ChainSpec& chain = *set.chain;

  // Hubs are the set's, not the wheel's: the decor leaves them out.
  std::map<std::string, WheelDecor> withHubs = decor;
  for (int i = 0; i < 2; ++i)
    if (set.hubs[i].hub) withHubs[i == 0 ? "A" : "B"].hub = set.hubs[i].hub->r;
  const Outline* outlines[2] = {set.wheels[0].get(), set.wheels[1].get()};
  const HoleSet* holes[2] = {set.holes[0].get(), set.holes[1].get()};
  const double radii[2][2] = {{set.wheels[0]->ra, set.wheels[0]->rf},
                              {set.wheels[1]->ra, set.wheels[1]->rf}};
  SceneNode& frame = buildFrameAndWheels(group, id, outlines, holes, radii, chain.p, withHubs,
                                         set.d, construction, labels, wheels, guides);
  nodes.frame = &frame;

  // Outer links use symbol "a", inner links "b" (plate, rollers and pins), kept with the
  // links so that they leave with the drawing.
  SceneNode& links = frame.append(NodeKind::Group);
  links.setRole(StyleRole::Chain);
  SceneNode& defs = links.append(NodeKind::Defs);
  SceneNode& outerSymbol = pathSymbol(defs, StyleRole::Link,
                                      loopPath(linkPlate(chain.p, chain.hOuter, kOuterPlateWaist)));
  SceneNode& innerSymbol = defs.append(NodeKind::Group);

  innerSymbol.setRole(StyleRole::LinkSymbol);
  pathSymbol(innerSymbol, StyleRole::Link,
             loopPath(linkPlate(chain.p, chain.hInner, kInnerPlateWaist)));
  for (double x : {0.0, chain.p}) {
    for (double diameter : {chain.d1, chain.pin}) {
      SceneNode& circle = innerSymbol.append(NodeKind::Circle);
      circle.setRole(StyleRole::Link);
      circle.setShape(x, 0, diameter / 2);
    }
  }

  SceneNode& outer = links.append(NodeKind::Group);
  SceneNode& inner = links.append(NodeKind::Group);
  nodes.pieces.reserve(static_cast<std::size_t>(std::max(0, set.count)));
  for (int k = 0; k < set.count; ++k)
    nodes.pieces.push_back(k % 2 == 0 ? &usePiece(outer, outerSymbol, StyleRole::None)
                                      : &usePiece(inner, innerSymbol, StyleRole::None));
  appendPitchPath(frame, set.path);
  return nodes;
}

WheelSetNodes buildBeltSet(SceneNode& group, int id, const BeltSetGeometry& set,
                           const std::map<std::string, WheelDecor>& decor, bool construction,
                           bool labels, std::vector<WheelNodes>& wheels,
                           std::vector<GuideRegistration>& guides) {
  WheelSetNodes nodes;
  nodes.path = set.path;
  nodes.NA = set.NA;
  const BeltSpec& belt = *set.belt;
  const Outline* outlines[2] = {set.wheels[0].get(), set.wheels[1].get()};
  const HoleSet* holes[2] = {set.holes[0].get(), set.holes[1].get()};
  const double radii[2][2] = {{set.wheels[0]->Ro, set.wheels[0]->rf},
                              {set.wheels[1]->Ro, set.wheels[1]->rf}};
  SceneNode& frame = buildFrameAndWheels(group, id, outlines, holes, radii, set.flat ? 0 : belt.p,
                                         decor, set.d, construction, labels, wheels, guides);
  nodes.frame = &frame;

  SceneNode& beltGroup = frame.append(NodeKind::Group);
  beltGroup.setRole(StyleRole::BeltGroup);
  SceneNode& edge = beltGroup.append(NodeKind::Group);
  edge.setRole(StyleRole::BeltEdge);
  SceneNode& body = beltGroup.append(NodeKind::Group);
  body.setRole(StyleRole::BeltBody);
  // A flat belt runs on its middle line; a toothed belt's back stands outside the outside
  // circles, where the teeth meet it.
  const double middle = set.flat ? 0 : -belt.a + belt.back / 2;
  const auto band = bandPath(set.path, middle, belt.back);
  for (SceneNode* holder : {&edge, &body}) {
    SceneNode& path = holder->append(NodeKind::Path);
    path.setRole(holder == &edge ? StyleRole::BandEdge : StyleRole::BandBody);
    path.setEvenOdd(true);
    path.setPath(band);
  }

  if (set.flat) {
    // Dashes along the middle line, about one dash and one gap per 2·kStripeDash.
    const double length = set.path.total * set.path.p;
    const int dashes = std::max(1, static_cast<int>(std::lround(length / (2 * kStripeDash))));
    nodes.spacing = set.path.total / dashes;
    const double h = 0.125 * belt.back;
    auto dash = std::make_shared<ScenePath>();
    dash->moveTo({0, -h});
    dash->lineTo({kStripeDash, -h});
    dash->lineTo({kStripeDash, h});
    dash->lineTo({0, h});
    dash->close();
    SceneNode& defs = body.append(NodeKind::Defs);
    const SceneNode& symbol = pathSymbol(defs, StyleRole::Stripe, std::move(dash));
    nodes.pieces.reserve(static_cast<std::size_t>(dashes));
    // The use is faded as its dash is: the two opacities multiply.
    for (int q = 0; q < dashes; ++q)
      nodes.pieces.push_back(&usePiece(body, symbol, StyleRole::Stripe));
  } else {
    // The tooth drawn twice: outlined under the band's edge, filled in the body. Each
    // symbol sits in its group's defs so it takes that group's look.
    const auto tooth = loopPath(beltTooth(belt));
    SceneNode& edgeDefs = edge.append(NodeKind::Defs);
    SceneNode& bodyDefs = body.append(NodeKind::Defs);
    const SceneNode& edgeTooth = pathSymbol(edgeDefs, StyleRole::BeltToothEdge, tooth);
    const SceneNode& bodyTooth = pathSymbol(bodyDefs, StyleRole::BeltToothBody, tooth);
    const auto count = static_cast<std::size_t>(std::max(0, set.count));
    nodes.pieces.reserve(count);
    nodes.twins.reserve(count);
    for (std::size_t q = 0; q < count; ++q) {
      nodes.pieces.push_back(&usePiece(edge, edgeTooth, StyleRole::BeltToothEdge));
      nodes.twins.push_back(&usePiece(body, bodyTooth, StyleRole::BeltToothBody));
    }
  }
  appendPitchPath(frame, set.path);
  return nodes;
}

void frameWheelSet(WheelSetNodes& set, const std::vector<WheelNodes>& wheels, const ObjectState& st,
                   const std::vector<double>& thetas) {
  const double psi = st.psi.value_or(0);
  set.frame->setTransform(NodeTransform::affine({std::cos(psi), std::sin(psi)},
                                                {-std::sin(psi), std::cos(psi)}, {st.x, st.y}));
  const double a = formValue(st.A ? *st.A : st.rot, thetas);
  const double b = st.B ? formValue(*st.B, thetas) : 0;
  if (wheels.size() == 2) {
    wheels[0].spin->setTransform(NodeTransform::rotate(a - psi));
    wheels[1].spin->setTransform(NodeTransform::rotate(b - psi));
  }
  if (set.pieces.empty() || !(set.NA > 0)) return;
  const double travel = st.chainParam ? formValue(*st.chainParam, thetas) : 0;
  // The chain's travel in pitches, kept within one loop so that a long run keeps its digits.
  double s0 = travel / (2 * kPi / set.NA);
  if (set.path.total > 0 && std::isfinite(s0))
    s0 -= std::floor(s0 / set.path.total) * set.path.total;
  if (set.chordTurn) {
    // Each link from its pin to the next one.
    Point at = set.path.pos(s0).at;
    for (std::size_t k = 0; k < set.pieces.size(); ++k) {
      const Point next = set.path.pos(s0 + static_cast<double>(k + 1)).at;
      const Point chord = next - at;
      const double length = norm(chord);
      const Point ex = length > 0 ? chord * (1 / length) : Point{1, 0};
      set.pieces[k]->setTransform(NodeTransform::affine(ex, {-ex.y, ex.x}, at));
      at = next;
    }
    return;
  }
  // Belt pieces follow the tangent; their +y points into the loop, towards the wheels.
  for (std::size_t q = 0; q < set.pieces.size(); ++q) {
    const PathPoint p = set.path.pos(s0 + static_cast<double>(q) * set.spacing);
    const NodeTransform t =
        NodeTransform::affine(p.direction, {p.direction.y, -p.direction.x}, p.at);
    set.pieces[q]->setTransform(t);
    if (q < set.twins.size()) set.twins[q]->setTransform(t);
  }
}

}  // namespace cw
