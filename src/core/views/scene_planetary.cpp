// The planetary set drawing of the 2D scene: ring, sun and planets as wheels, the carrier's
// dashed arms turning with the carrier, and the selected set's spacing dimensions.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/common/math.h"
#include "core/editor/format.h"
#include "core/sim/drive_form.h"
#include "core/views/scene_parts.h"
#include "core/views/stroke_font.h"

namespace cw {

namespace {

// Builds, animates and dimensions the drawing of a planetary set. buildPlanetary adds the ring,
// the sun and then the planets both to the scene group and to the wheel list, and framePlanetary
// walks that list again, so the planets' order is what pairs a wheel with its state. The centre
// distance and the carrier node pass between the two in PlanetaryNodes, and a frame sets
// transforms only. drawPlanetarySpacing works apart from both and rewrites the paths under a
// dimension node.
WheelDecor decorOf(const std::map<std::string, WheelDecor>& decorations, const char* member) {
  const auto it = decorations.find(member);
  return it == decorations.end() ? WheelDecor{} : it->second;
}

// Every member of a set has the same circular pitch, π times the transverse module.
WheelSource memberSource(int id, std::string member, const Outline& outline, const HoleSet* holes,
                         double N, double r, double ra, double rf, WheelDecor decor) {
  WheelSource src;
  src.id = id;
  src.member = std::move(member);
  // Only the addresses are kept, so the outline and the hole set must outlive the use of this
  // source.
  src.outline = &outline;
  src.holes = holes;
  // With N = 20 and r = 20 the pitch is about 6.28; a missing count or radius gives 0 instead of a
  // division by zero.
  src.pitch = N > 0 && r > 0 ? 2 * kPi * r / N : 0;
  src.lodTip = ra;
  src.lodRoot = rf;
  src.decor = std::move(decor);
  // A prefix test, because planets are named "planet:0", "planet:1" and so on.
  if (src.member.rfind("planet", 0) == 0) src.markerRole = StyleRole::PlanetMarker;
  return src;
}

}  // namespace

PlanetaryNodes buildPlanetary(SceneNode& group, int id, const ObjectGeometry& g,
                              const std::map<std::string, WheelDecor>& decorations,
                              bool construction, bool labels, std::vector<WheelNodes>& wheels,
                              std::vector<GuideRegistration>& guides) {
  PlanetaryNodes nodes;
  if (!g.set) return nodes;
  const PlanetarySetGeometry& set = *g.set;
  nodes.a = set.a;

  WheelSource ring = memberSource(id, "ring", set.ring, g.ringHoles.get(), set.ring.N, set.ring.r,
                                  set.ring.ra, set.ring.rf, decorOf(decorations, "ring"));
  ring.lodRim = set.ring.rOut;
  wheels.push_back(buildWheel(group, ring, construction, labels, guides));
  wheels.push_back(
      buildWheel(group,
                 memberSource(id, "sun", set.sun, g.sunHoles.get(), set.sun.N, set.sun.r,
                              set.sun.ra, set.sun.rf, decorOf(decorations, "sun")),
                 construction, labels, guides));
  // Decorations are looked up under plain "planet", so one entry serves the whole row of numbered
  // planets.
  const WheelDecor planetDecor = decorOf(decorations, "planet");
  for (std::size_t i = 0; i < g.angles.size(); ++i) {
    const WheelSource planet =
        memberSource(id, "planet:" + std::to_string(i), set.planet, g.planetHoles.get(),
                     set.planet.N, set.planet.r, set.planet.ra, set.planet.rf, planetDecor);
    wheels.push_back(buildWheel(group, planet, construction, labels, guides));
  }

  SceneNode& carrier = group.append(NodeKind::Group);
  carrier.setRole(StyleRole::Carrier);
  // Starts in the matrix form that framePlanetary writes, since transforms of different forms
  // never compare equal.
  carrier.setTransform(NodeTransform::affine({1, 0}, {0, 1}, {0, 0}));
  SceneNode& arms = carrier.append(NodeKind::Path);
  arms.setRole(StyleRole::Arms);
  auto path = std::make_shared<ScenePath>();
  // The arms lie at the build angles in the carrier's own coordinates; later turning comes from
  // the carrier's transform, not from new points.
  for (double phi : g.angles) {
    path->moveTo({0, 0});
    path->lineTo({set.a * std::cos(phi), set.a * std::sin(phi)});
  }
  arms.setPath(std::move(path));
  nodes.carrier = &carrier;
  return nodes;
}

void framePlanetary(PlanetaryNodes& set, std::vector<WheelNodes>& wheels, const ObjectState& st,
                    const std::vector<double>& thetas) {
  // A state without all three drives leaves the last transforms standing.
  if (!st.sun || !st.carrier || !st.ring) return;
  const NodeTransform centre = NodeTransform::translate(st.x, st.y);
  std::size_t planet = 0;
  for (WheelNodes& w : wheels) {
    if (w.member == "ring" || w.member == "sun") {
      w.pos->setTransform(centre);
      const DriveForm& form = w.member == "ring" ? *st.ring : *st.sun;
      w.spin->setTransform(NodeTransform::rotate(formValue(form, thetas)));
      continue;
    }
    // Planets beyond the known states keep their place, and the carrier below is still turned.
    if (planet >= st.planets.size()) break;
    const PlanetState& p = st.planets[planet++];
    const double phi = formValue(p.phi, thetas);
    w.pos->setTransform(
        NodeTransform::translate(st.x + set.a * std::cos(phi), st.y + set.a * std::sin(phi)));
    w.spin->setTransform(NodeTransform::rotate(formValue(p.rot, thetas)));
  }
  if (set.carrier) {
    const double c = formValue(*st.carrier, thetas);
    // The columns turn counter-clockwise about the set's centre: at a quarter turn the arm point
    // (a, 0) lands at (st.x, st.y + a).
    set.carrier->setTransform(NodeTransform::affine({std::cos(c), std::sin(c)},
                                                    {-std::sin(c), std::cos(c)}, {st.x, st.y}));
  }
}

void drawPlanetarySpacing(SceneNode& dimension, Point centre, double a, std::vector<double> phis,
                          double q, UnitSystem units) {
  std::sort(phis.begin(), phis.end());
  const std::size_t n = phis.size();
  // Three planets give 3 arcs and 7 nodes, two give 1 arc and 3 nodes, and a single planet only
  // the radius text.
  const std::size_t arcs = n >= 3 ? n : n == 2 ? 1 : 0;
  // Arcs first, then the radius text, then one angle text per arc.
  const std::size_t want = n == 0 ? 0 : 2 * arcs + 1;
  const auto roleAt = [arcs](std::size_t i) {
    return i < arcs ? StyleRole::DimConnection : StyleRole::DimText;
  };
  // Nodes whose count and roles already match are reused, so a changed angle rewrites paths
  // without changing the tree.
  bool fits = dimension.children().size() == want;
  for (std::size_t i = 0; fits && i < want; ++i)
    fits = dimension.children()[i]->role() == roleAt(i);
  if (!fits) {
    dimension.clearChildren();
    for (std::size_t i = 0; i < want; ++i) dimension.append(NodeKind::Path).setRole(roleAt(i));
  }
  // Comes after the rebuild so that an empty set still drops its old nodes, and before phis[0] is
  // read.
  if (n == 0) return;
  UnitContext context;
  context.unitSystem = units;
  const auto at = [&](double phi) {
    return Point{centre.x + a * std::cos(phi), centre.y + a * std::sin(phi)};
  };
  ScenePath& radius = dimension.children()[arcs]->editPath();
  radius.clear();
  const Point halfway{centre.x + 0.5 * a * std::cos(phis[0]),
                      centre.y + 0.5 * a * std::sin(phis[0])};
  appendDimensionText(radius, formatQuantity(a, Quantity::Length, context, 3), halfway, phis[0], 12,
                      q);
  for (std::size_t i = 0; i < arcs; ++i) {
    const double from = phis[i];
    // The last gap runs past a full turn to the first planet: angles 0.5, 2.5 and 4.5 end it at
    // 6.78, a span of 2.28.
    const double to = i + 1 < n ? phis[i + 1] : phis[0] + 2 * kPi;
    const double span = to - from;
    ScenePath& arc = dimension.children()[i]->editPath();
    arc.clear();
    arc.moveTo(at(from));
    // Planets crowded on one side leave a gap over half a turn, which without the large-arc flag
    // would be drawn the short way round.
    arc.arcTo(a, span > kPi, true, at(to));
    ScenePath& text = dimension.children()[arcs + 1 + i]->editPath();
    text.clear();
    // Uses the unwrapped end, so the text sits inside the gap: 5.64 in the example above, where a
    // wrapped end would give 2.5.
    const double mid = (from + to) / 2;
    appendDimensionText(text, formatQuantity(span, Quantity::Angle, context, 1), at(mid),
                        mid + kPi / 2, 12, q);
  }
}

}  // namespace cw
