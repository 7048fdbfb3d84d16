// The planetary set in the 2D scene: its wheels, holes and arms, poses that follow the walk,
// selection and hit tests, and the spacing dimensions of the selected set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/common/math.h"
#include "core/editor/format.h"
#include "core/model/train_edit.h"
#include "core/sim/drive_form.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_2d.h"
#include "core/views/scene_hit.h"
#include "core/views/stroke_font.h"
#include "core/views/theme_styles.h"
#include "solved_scene.h"

namespace cw {
namespace {

// The driver with a planetary set on its axle: sun input, ring fixed, carrier output.
struct SetScene : SolvedScene {
  int id = 0;

  explicit SetScene(int planets = 3) {
    id = *addChildObject(doc, 1, ObjectType::Planetary);
    setConnection(doc, id, Connection::Axle);
    doc.objects.at(id).planetary().planets = planets;
    doc.selectedId.reset();
    solveAndSync();
  }
  const SceneNode& group() const { return *scene.objectGroup(id); }
};

// The map from a node's coordinates to the world's (y up), from its and its ancestors'
// transforms below the world group (the root's child).
Transform toWorld(const SceneNode& node) {
  Transform m;
  for (const SceneNode* n = &node; n->parent() && n->parent()->parent(); n = n->parent())
    m = n->transform().matrix.after(m);
  return m;
}

// Every tooth-0 marker below the node, grabbable or not, in drawing order.
void collectMarkers(const SceneNode& n, std::vector<const SceneNode*>& out) {
  if (isToothMarker(n)) out.push_back(&n);
  for (const auto& c : n.children()) collectMarkers(*c, out);
}
std::vector<const SceneNode*> markersIn(const SceneNode& group) {
  std::vector<const SceneNode*> out;
  collectMarkers(group, out);
  return out;
}

const SceneNode* markerOf(const SceneNode& group, const std::string& member) {
  for (const SceneNode* m : markersIn(group))
    if (m->member() == member) return m;
  return nullptr;
}

// The pos group of a member, found through its tooth-0 marker.
const SceneNode& posOf(const SceneNode& group, const std::string& member) {
  const SceneNode* marker = markerOf(group, member);
  EXPECT_NE(marker, nullptr) << member;
  return *marker->parent()->parent();
}

double spinDegrees(const SceneNode& pos) { return pos.children()[1]->transform().v[0] * 180 / kPi; }

TEST(ScenePlanetary, DefaultSetDrawsRingSunPlanetsAndArms) {
  SetScene s;
  const SceneNode& g = s.group();
  std::vector<std::string> members;
  EXPECT_EQ(childRoles(g), (std::vector{StyleRole::Pos, StyleRole::Pos, StyleRole::Pos,
                                        StyleRole::Pos, StyleRole::Pos, StyleRole::Carrier}));
  for (const SceneNode* m : markersIn(g)) {
    members.push_back(m->member());
    // Only the sun's and the ring's markers can be grabbed.
    EXPECT_EQ(m->role(),
              m->member().rfind("planet", 0) == 0 ? StyleRole::PlanetMarker : StyleRole::Marker);
    EXPECT_EQ(m->dataId(), s.id);
  }
  EXPECT_EQ(members, (std::vector<std::string>{"ring", "sun", "planet:0", "planet:1", "planet:2"}));
  // Guides: root, ref and tip on ring and sun, none on the planets.
  const std::vector<StyleRole> rst = {StyleRole::GuideRoot, StyleRole::GuideRef,
                                      StyleRole::GuideTip};
  for (const char* member : {"ring", "sun", "planet:0", "planet:2"}) {
    const std::vector<StyleRole> guides = childRoles(*posOf(g, member).children()[0]);
    EXPECT_EQ(guides, std::string(member).rfind("planet", 0) == 0 ? std::vector<StyleRole>{} : rst)
        << member;
  }
  // Every body carries the set's id; each member has its label.
  EXPECT_EQ(g.allWithRole(StyleRole::Body).size(), 5u);
  for (const SceneNode* b : g.allWithRole(StyleRole::Body)) EXPECT_EQ(b->dataId(), s.id);
  EXPECT_EQ(g.allWithRole(StyleRole::LabelGroup).size(), 5u);
  EXPECT_EQ(g.allWithRole(StyleRole::Label).size(), 5u);

  // Sun and planet bodies end with their round holes: Ø 4 and Ø 3 by default.
  const std::pair<const char*, double> holes[] = {{"sun", 2}, {"planet:1", 1.5}};
  for (const auto& [member, radius] : holes) {
    const auto& rings = posOf(g, member).findRole(StyleRole::Body)->path()->flattened(1e-4);
    ASSERT_GE(rings.size(), 2u) << member;
    for (const Point& p : rings.back()) EXPECT_NEAR(norm(p), radius, 1e-3) << member;
  }
  // The ring's outline has the teeth inside and the rim of 40.991 outside.
  const auto& ring = posOf(g, "ring").findRole(StyleRole::Body)->path()->flattened(1e-4);
  double rMax = 0, rMin = 1e9;
  for (const auto& loop : ring)
    for (const Point& p : loop) {
      rMax = std::max(rMax, norm(p));
      rMin = std::min(rMin, norm(p));
    }
  // Circles are quarter-turn cubics, which bulge by up to 2.7e-4 of the radius.
  EXPECT_NEAR(rMax, 40.991, 40.991 * 2.8e-4);
  EXPECT_NEAR(rMin, 30.4907, 1e-3);

  // Three arms from the centre to the planet axes at 0°, 120° and 240° on the carrier radius.
  const SceneNode* arms = g.findRole(StyleRole::Arms);
  ASSERT_NE(arms, nullptr);
  EXPECT_EQ(arms->parent()->role(), StyleRole::Carrier);
  const auto& lines = arms->path()->flattened(1e-4);
  ASSERT_EQ(lines.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(lines[i].size(), 2u);
    EXPECT_NEAR(norm(lines[i][0]), 0, 1e-4);
    EXPECT_NEAR(lines[i][1].x, 22.2921 * std::cos(2 * kPi * i / 3), 1e-4);
    EXPECT_NEAR(lines[i][1].y, 22.2921 * std::sin(2 * kPi * i / 3), 1e-4);
  }
  // The arms follow the planet count.
  s.doc.objects.at(s.id).planetary().planets = 5;
  s.solveAndSync();
  EXPECT_EQ(s.group().findRole(StyleRole::Arms)->path()->flattened(1e-4).size(), 5u);
  EXPECT_EQ(markersIn(s.group()).size(), 7u);
}

TEST(ScenePlanetary, PosesFollowTheWalk) {
  SetScene s;
  s.frame(0);
  const SceneNode& g = s.group();
  const SceneNode* carrierGroup = g.findRole(StyleRole::Carrier);
  const auto carrierAngle = [&] {
    const Transform m = toWorld(*carrierGroup);
    return std::atan2(m.c, m.a);
  };
  const double c0 = carrierAngle();
  std::vector<double> planet0;
  for (int i = 0; i < 3; ++i)
    planet0.push_back(spinDegrees(posOf(g, "planet:" + std::to_string(i))));
  const double sun0 = spinDegrees(posOf(g, "sun"));
  const double ring0 = spinDegrees(posOf(g, "ring"));

  const double theta = 0.3;
  s.tree.log().clear();
  s.frame(theta);
  // Only transforms move.
  EXPECT_GT(s.tree.log().transformWrites, 0u);
  EXPECT_EQ(s.tree.log().otherWrites, 0u);
  EXPECT_EQ(s.tree.log().structureChanges, 0u);
  // Sun on the driver's axle turns with it; the fixed ring stays; the carrier turns at
  // 12 / (12 + 30) of the sun; each planet, 9 teeth rolling in the 30-tooth ring, turns at
  // carrier·(1 − 30/9) = −2/3 of the sun.
  const double deg = theta * 180 / kPi;
  EXPECT_NEAR(spinDegrees(posOf(g, "sun")) - sun0, deg, 1e-3);
  EXPECT_NEAR(spinDegrees(posOf(g, "ring")) - ring0, 0, 1e-3);
  const double carrier = carrierAngle();
  EXPECT_NEAR(carrier - c0, theta * 12 / 42, 1e-9);
  for (int i = 0; i < 3; ++i) {
    const SceneNode& pos = posOf(g, "planet:" + std::to_string(i));
    const Point centre = toWorld(pos).apply({0, 0});
    const double phi = carrier + 2 * kPi * i / 3;
    EXPECT_NEAR(centre.x, 22.2921 * std::cos(phi), 3e-3) << i;
    EXPECT_NEAR(centre.y, 22.2921 * std::sin(phi), 3e-3) << i;
    EXPECT_NEAR(spinDegrees(pos) - planet0[i], -deg * 2 / 3, 1e-3) << i;
    // The arm reaches the planet's axis.
    const auto& arms = g.findRole(StyleRole::Arms)->path()->flattened(1e-4);
    const Point end = toWorld(*g.findRole(StyleRole::Arms)).apply(arms[i][1]);
    EXPECT_NEAR(distance(end, centre), 0, 1e-3) << i;
  }
}

TEST(ScenePlanetary, SelectionAndHitTestsTakeTheSet) {
  SetScene s;
  s.doc.selectedId = s.id;
  s.doc.settings.view.visibility = Visibility::Object;
  s.solveAndSync();
  s.frame(0.7);
  EXPECT_TRUE(s.group().selected());
  EXPECT_TRUE(s.group().related());
  EXPECT_FALSE(s.group().dimmed());
  EXPECT_TRUE(s.scene.objectGroup(1)->related());
  EXPECT_TRUE(s.scene.objectGroup(1)->dimmed());

  // A point in each member's solid part, in the view's coordinates (y down): the press finds
  // the set, by its body.
  const SceneNode& g = s.group();
  HitOptions options;
  options.q = 0.05;
  const auto pressAt = [&](const std::string& member, Point local) {
    const Point w = toWorld(*posOf(g, member).children()[1]).apply(local);
    return hitTest(s.tree.root(), {w.x, -w.y}, options);
  };
  const std::pair<const char*, Point> presses[] = {
      {"ring", {0, 38}}, {"sun", {-3.5, 0}}, {"planet:2", {0, -5}}, {"planet:0", {4, 3}}};
  for (const auto& [member, local] : presses) {
    const SceneNode* hit = pressAt(member, local);
    ASSERT_NE(hit, nullptr) << member;
    EXPECT_EQ(hit->role(), StyleRole::Body) << member;
    ASSERT_NE(objectElement(hit), nullptr);
    EXPECT_EQ(objectElement(hit)->dataId(), s.id) << member;
  }
  // While the train stands, the sun's and the ring's tooth-0 markers can be grabbed; the
  // planets' stay inert, so a press there finds the planet's body.
  const auto pressMarker = [&](const std::string& member) {
    const SceneNode* marker = markerOf(g, member);
    const Point w = toWorld(*marker).apply({marker->shape()[0], marker->shape()[1]});
    return hitTest(s.tree.root(), {w.x, -w.y}, options);
  };
  for (const char* member : {"sun", "ring"}) {
    const SceneNode* hit = pressMarker(member);
    ASSERT_NE(hit, nullptr) << member;
    EXPECT_EQ(hit->role(), StyleRole::Marker) << member;
    EXPECT_EQ(hit->member(), member);
  }
  const SceneNode* planetPress = pressMarker("planet:1");
  ASSERT_NE(planetPress, nullptr);
  EXPECT_EQ(planetPress->role(), StyleRole::Body);
  // Outside the ring's rim there is nothing of the set.
  const SceneNode* outside = pressAt("ring", {0, 42});
  EXPECT_TRUE(!outside || objectElement(outside)->dataId() != s.id);
}

TEST(ScenePlanetary, SelectedSetDimensionsItsSpacing) {
  // Planets; the arcs drawn; the spans between neighbours at rest (degrees).
  struct Case {
    int planets;
    std::size_t arcs;
    std::vector<double> spans;
  };
  const Case cases[] = {
      {1, 0, {}},
      {2, 1, {180}},
      {3, 3, {120, 120, 120}},
      {4, 4, {94.286, 85.714, 85.714, 94.286}},
  };
  for (const Case& c : cases) {
    SetScene s(c.planets);
    s.frame(0);
    const SceneNode* dim = s.host.overlayLayer->findRole(StyleRole::Dimension);
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->children().empty()) << "nothing selected";
    s.doc.selectedId = s.id;
    s.solveAndSync();
    const double q = 0.2;
    s.frame(0.4, q);
    const auto connections = dim->allWithRole(StyleRole::DimConnection);
    const auto texts = dim->allWithRole(StyleRole::DimText);
    ASSERT_EQ(connections.size(), c.arcs) << c.planets;
    ASSERT_EQ(texts.size(), c.arcs + 1) << c.planets;
    const double a = s.geo.find(s.id)->a;
    double total = 0;
    for (std::size_t i = 0; i < c.arcs; ++i) {
      // Each arc runs on the carrier radius, counter-clockwise, from one planet to the next.
      const auto& pts = connections[i]->path()->flattened(1e-4);
      ASSERT_EQ(pts.size(), 1u);
      for (const Point& p : pts[0]) EXPECT_NEAR(norm(p), a, a * 2.8e-4);
      double span = 0;
      for (std::size_t k = 1; k < pts[0].size(); ++k) {
        const double step =
            std::atan2(cross(pts[0][k - 1], pts[0][k]), dot(pts[0][k - 1], pts[0][k]));
        EXPECT_GE(step, -1e-9);
        span += step;
      }
      EXPECT_NEAR(span * 180 / kPi, c.spans[i], 1e-3) << c.planets << " arc " << i;
      total += span;
      // Its angle text has the strokes of the span's text.
      UnitContext context;
      const std::string text = formatQuantity(span, Quantity::Angle, context, 1);
      EXPECT_EQ(texts[i + 1]->path()->flattened(1e-4).size(), layoutText(text, 2).strokes.size())
          << text;
    }
    if (c.planets >= 3) {
      EXPECT_NEAR(total, 2 * kPi, 1e-9);
    }
    // The carrier radius along the first planet's arm, its strokes 1.7 px per font unit.
    UnitContext context;
    const std::string radius = formatQuantity(a, Quantity::Length, context, 3);
    EXPECT_EQ(radius, "22.292 mm");
    const auto& strokes = texts[0]->path()->flattened(1e-4);
    EXPECT_EQ(strokes.size(), layoutText(radius, 2).strokes.size());
    const double phi = formValue(s.kin.find(s.id)->planets[0].phi, {0.4});
    Point mid{0, 0};
    std::size_t points = 0;
    for (const auto& st : strokes)
      for (const Point& p : st) {
        mid = mid + p;
        ++points;
      }
    mid = mid * (1.0 / double(points));
    // Lifted across the arm, so its middle lies beside the half-way point, not on it.
    const Point half{0.5 * a * std::cos(phi), 0.5 * a * std::sin(phi)};
    EXPECT_LT(distance(mid, half), 12 * q + 8 * 1.7 * q) << c.planets;
    EXPECT_GT(distance(mid, half), 6 * q) << c.planets;

    // A still frame writes nothing; clearing the selection empties the group.
    s.tree.log().clear();
    s.frame(0.4, q);
    EXPECT_EQ(s.tree.log().otherWrites, 0u);
    s.doc.selectedId.reset();
    s.solveAndSync();
    s.frame(0.4, q);
    EXPECT_TRUE(dim->children().empty());
  }
}

TEST(ScenePlanetary, DimensionTextNeverReadsUpsideDown) {
  SetScene s;
  s.doc.selectedId = s.id;
  s.solveAndSync();
  // Turn the carrier until the first planet points left: its radius text then runs left to
  // right, the first stroke left of the last.
  const double carrierRate = 12.0 / 42;
  s.frame(kPi / carrierRate);
  const SceneNode* text = s.host.overlayLayer->findRole(StyleRole::DimText);
  ASSERT_NE(text, nullptr);
  const auto& strokes = text->path()->flattened(1e-4);
  ASSERT_GE(strokes.size(), 2u);
  EXPECT_LT(strokes.front().front().x, strokes.back().back().x);
}

bool allFinite(const SceneNode& n) {
  for (double v : n.transform().v)
    if (!std::isfinite(v)) return false;
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(n.shape()[i])) return false;
  if (const ScenePath* path = n.path())
    for (const ScenePath::Command& c : path->commands())
      for (const Point& p : {c.c1, c.c2, c.p})
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  for (const auto& child : n.children())
    if (!allFinite(*child)) return false;
  return true;
}

TEST(ScenePlanetary, HostileCountsBuildWithoutTrouble) {
  // One planet, twelve that collide, a ring smaller than the sun: drawn as computed.
  struct Case {
    int sunN, planetN, ringN, planets;
  };
  const Case cases[] = {{12, 9, 30, 1}, {12, 9, 30, 12}, {60, 4, 12, 3}, {4, 300, 400, 12}};
  for (const Case& c : cases) {
    SetScene s;
    PlanetaryRecord& rec = s.doc.objects.at(s.id).planetary();
    rec.sunN = c.sunN;
    rec.planetN = c.planetN;
    rec.ringN = c.ringN;
    rec.planets = c.planets;
    s.doc.selectedId = s.id;
    s.solveAndSync();
    s.frame(1.1);
    EXPECT_EQ(markersIn(s.group()).size(), std::size_t(2 + c.planets));
    // Every number placed in the tree is finite (the text writer would hide one that is not).
    EXPECT_TRUE(allFinite(s.tree.root())) << c.sunN << "/" << c.planetN << "/" << c.ringN;
  }
}

}  // namespace
}  // namespace cw
