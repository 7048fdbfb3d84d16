// Chain and belt sets in the 2D scene: their structure, the links and belt teeth running
// with the wheels, what a frame writes, keyed rebuilds, hubs and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/model/train_edit.h"
#include "core/sim/drive_form.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_2d.h"
#include "core/views/scene_hit.h"
#include "core/views/scene_parts.h"
#include "core/views/wheel_decor.h"
#include "solved_scene.h"

namespace cw {
namespace {

struct WheelSetScene : SolvedScene {
  // A set on the driver's axle, its wheel B towards `angle`.
  int addSet(ObjectType type, double angle) {
    const int id = *addChildObject(doc, 1, type);
    setConnection(doc, id, Connection::Axle);
    doc.objects.at(id).angle = angle;
    return id;
  }
};

// The object group holds the frame: wheel A, wheel B, the pieces' group and the pitch path.
const SceneNode& frameOf(const WheelSetScene& f, int id) {
  return *f.scene.objectGroup(id)->children()[0];
}

// The origin of a piece in the frame's coordinates.
Point origin(const SceneNode& piece) {
  const double* v = piece.transform().v;
  return {v[4], v[5]};
}

std::vector<const SceneNode*> usesIn(const SceneNode& group) {
  std::vector<const SceneNode*> out;
  for (const auto& c : group.children())
    if (c->kind() == NodeKind::Use) out.push_back(c.get());
  return out;
}

// The wheel's turn in the frame, in degrees, from the spin group's angle.
double spinDegrees(const SceneNode& frame, int wheel) {
  return frame.children()[wheel]->children()[1]->transform().v[0] * 180 / kPi;
}

double angleAbout(Point p, Point centre) { return std::atan2(p.y - centre.y, p.x - centre.x); }

double wrapDegrees(double a) { return std::remainder(a, 360.0); }

TEST(SceneChain, DrawsBothWheelsLinksInTwoGroupsAndThePitchPath) {
  WheelSetScene f;
  const int id = f.addSet(ObjectType::Chain, kPi / 2);
  f.solveAndSync();
  f.frame(0);
  const SceneNode& frame = frameOf(f, id);
  ASSERT_EQ(frame.children().size(), 4u);
  for (int w = 0; w < 2; ++w) {
    const SceneNode& pos = *frame.children()[w];
    EXPECT_EQ(pos.role(), StyleRole::Pos);
    const SceneNode* marker = pos.findRole(StyleRole::Marker);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->member(), w == 0 ? "A" : "B");
    EXPECT_EQ(pos.findRole(StyleRole::Body)->dataId(), id);
  }
  // Wheel B stands at the snapped distance; the frame turns towards it.
  EXPECT_EQ(frame.children()[1]->transform().form, NodeTransform::Form::Translate);
  EXPECT_NEAR(frame.children()[1]->transform().v[0], 72.7722, 5e-5);
  EXPECT_EQ(frame.children()[1]->transform().v[1], 0);
  const double* m = frame.transform().v;
  EXPECT_NEAR(m[0], 0, 1e-12);
  EXPECT_NEAR(m[1], 1, 1e-12);

  const SceneNode& chain = *frame.children()[2];
  EXPECT_EQ(chain.role(), StyleRole::Chain);
  // Its symbols, then the outer and the inner links.
  ASSERT_EQ(chain.children().size(), 3u);
  EXPECT_EQ(chain.children()[0]->kind(), NodeKind::Defs);
  const auto outer = usesIn(*chain.children()[1]);
  const auto inner = usesIn(*chain.children()[2]);
  ASSERT_EQ(outer.size(), 19u);
  ASSERT_EQ(inner.size(), 19u);
  // Each use draws its symbol from the chain's defs: the outer plate, the inner link.
  const SceneNode& defs = *chain.children()[0];
  ASSERT_EQ(defs.children().size(), 2u);
  for (const SceneNode* use : outer) EXPECT_EQ(use->href(), defs.children()[0].get());
  for (const SceneNode* use : inner) EXPECT_EQ(use->href(), defs.children()[1].get());
  EXPECT_EQ(outer[0]->href()->role(), StyleRole::Link);
  EXPECT_EQ(inner[0]->href()->role(), StyleRole::LinkSymbol);
  // The inner link's symbol: its plate, then a roller and a pin at each end.
  const SceneNode* symbolB = inner[0]->href();
  ASSERT_EQ(symbolB->children().size(), 5u);
  EXPECT_NEAR(symbolB->children()[1]->shape()[2], 3.3 / 2, 1e-12);
  EXPECT_NEAR(symbolB->children()[2]->shape()[2], 2.31 / 2, 1e-12);
  EXPECT_NEAR(symbolB->children()[3]->shape()[0], 6.35, 1e-12);

  const SceneNode& pitch = *frame.children()[3];
  EXPECT_EQ(pitch.role(), StyleRole::PitchPath);
  EXPECT_EQ(pitch.hiddenBy(), kHideLoa);
}

// Every link spans about one pitch from its pin to the next link's, all the way round: the
// chain closes on the path, wherever the drive has moved it.
TEST(SceneChain, LinksCloseTheLoopAtEveryPosition) {
  const struct {
    const char* chain;
    int NA, NB;
    double target;
  } cases[] = {{"04C", 18, 12, 70}, {"08A", 9, 40, 30}, {"16A", 25, 25, 400}, {"05B", 6, 200, 10}};
  for (const auto& c : cases) {
    WheelSetScene f;
    const int id = f.addSet(ObjectType::Chain, 0.3);
    ChainRecord& rec = f.doc.objects.at(id).chain();
    rec.chain = c.chain;
    rec.wheels[0].N = c.NA;
    rec.wheels[1].N = c.NB;
    rec.distanceTarget = c.target;
    f.solveAndSync();
    const ChainSpec& spec = chainForKey(c.chain);
    for (double theta : {0.0, 0.37, -5.2, 1234.5}) {
      f.frame(theta);
      const SceneNode& chain = *frameOf(f, id).children()[2];
      std::vector<const SceneNode*> links;
      const auto outer = usesIn(*chain.children()[1]);
      const auto inner = usesIn(*chain.children()[2]);
      ASSERT_EQ(outer.size(), inner.size());
      for (std::size_t k = 0; k < outer.size(); ++k) {
        links.push_back(outer[k]);
        links.push_back(inner[k]);
      }
      for (std::size_t k = 0; k < links.size(); ++k) {
        const Point a = origin(*links[k]);
        const Point b = origin(*links[(k + 1) % links.size()]);
        // Exactly one pitch on a wheel or a run; a link passing from one to the other
        // stretches a little (most on the fewest teeth).
        const double span = distance(a, b);
        EXPECT_NEAR(span, spec.p, 0.02 * spec.p) << c.chain << " link " << k << " θ " << theta;
        // Each link points at the next pin.
        const double* v = links[k]->transform().v;
        EXPECT_NEAR(v[0] * span + a.x, b.x, 1e-9);
        EXPECT_NEAR(v[1] * span + a.y, b.y, 1e-9);
      }
    }
  }
}

// A pin seated on a wheel turns with that wheel: its angle about the wheel's centre moves as
// far as the wheel does.
TEST(SceneChain, SeatedRollersTurnWithTheirWheel) {
  WheelSetScene f;
  const int id = f.addSet(ObjectType::Chain, 0);
  f.solveAndSync();
  const double d = f.geo.find(id)->chain->d;
  const Point centres[2] = {{0, 0}, {d, 0}};
  f.frame(0.2);
  const SceneNode& frame = frameOf(f, id);
  const SceneNode& chain = *frame.children()[2];
  const auto links = usesIn(*chain.children()[1]);
  const double before[2] = {spinDegrees(frame, 0), spinDegrees(frame, 1)};
  std::vector<Point> at;
  for (const SceneNode* l : links) at.push_back(origin(*l));
  // A small turn keeps the rollers well inside their wrap.
  f.frame(0.21);
  int checked[2] = {0, 0};
  for (int w = 0; w < 2; ++w) {
    const double turned = wrapDegrees(spinDegrees(frame, w) - before[w]);
    EXPECT_GT(std::fabs(turned), 0.1);
    const double R = w == 0 ? f.geo.find(id)->chain->path.RA : f.geo.find(id)->chain->path.RB;
    for (std::size_t k = 0; k < links.size(); ++k) {
      const Point now = origin(*links[k]);
      // Seated on this wheel before and after, away from the run's tangent points.
      if (std::fabs(distance(at[k], centres[w]) - R) > 1e-9 ||
          std::fabs(distance(now, centres[w]) - R) > 1e-9 || std::fabs(at[k].y) < 0.3 * R)
        continue;
      const double moved =
          wrapDegrees((angleAbout(now, centres[w]) - angleAbout(at[k], centres[w])) * 180 / kPi);
      EXPECT_NEAR(moved, turned, 1e-6) << "wheel " << w << " link " << k;
      ++checked[w];
    }
  }
  EXPECT_GT(checked[0], 3);
  EXPECT_GT(checked[1], 1);
}

TEST(SceneChain, AFrameWritesOnlyTransformsAndHubsShow) {
  WheelSetScene f;
  const int id = f.addSet(ObjectType::Chain, 1);
  Hub& hubA = f.doc.objects.at(id).chain().wheels[0].hub;
  hubA.side = HubSide::One;
  hubA.d = 20;
  hubA.w = 8;
  f.solveAndSync();
  f.frame(0);
  const int builds = f.scene.buildCount();
  f.tree.log().clear();
  f.frame(2.5);
  EXPECT_GT(f.tree.log().transformWrites, 38u);
  EXPECT_EQ(f.tree.log().otherWrites, 0u);
  EXPECT_EQ(f.tree.log().structureChanges, 0u);
  // Solving the same document again keeps the drawing.
  f.solveAndSync();
  EXPECT_EQ(f.scene.buildCount(), builds);
  // The hub on wheel A only.
  const SceneNode& frame = frameOf(f, id);
  const SceneNode* hub = frame.children()[0]->findRole(StyleRole::Hub);
  ASSERT_NE(hub, nullptr);
  EXPECT_DOUBLE_EQ(hub->shape()[2], 10);
  EXPECT_EQ(frame.children()[1]->findRole(StyleRole::Hub), nullptr);
  // A new target moves wheel B: a rebuild.
  f.doc.objects.at(id).chain().distanceTarget = 120;
  f.solveAndSync();
  EXPECT_EQ(f.scene.buildCount(), builds + 1);
}

TEST(SceneChain, LabelOnTheLargerWheelWithThePitchOnlyOnA) {
  WheelSetScene f;
  const int id = f.addSet(ObjectType::Chain, 0);
  f.solveAndSync();
  const TrainObject& obj = f.doc.objects.at(id);
  auto d = decor(obj, *f.geo.find(id), UnitSystem::Metric);
  ASSERT_TRUE(d["A"].label);
  EXPECT_EQ(d["A"].label->text, "*" + std::to_string(id) + " N=18/12 P=6.35 mm");
  EXPECT_FALSE(d["B"].label);
  EXPECT_EQ(d["A"].guides.size(), 3u);
  f.doc.objects.at(id).chain().wheels[1].N = 30;
  f.solveAndSync();
  d = decor(f.doc.objects.at(id), *f.geo.find(id), UnitSystem::Metric);
  EXPECT_FALSE(d["A"].label);
  ASSERT_TRUE(d["B"].label);
  EXPECT_EQ(d["B"].label->text, "*" + std::to_string(id) + " N=18/30");
}

TEST(SceneBelt, ToothedBeltHasBandAndTeethInEdgeAndBody) {
  WheelSetScene f;
  const int id = f.addSet(ObjectType::Belt, 0);
  f.solveAndSync();
  f.frame(0.4);
  const SceneNode& frame = frameOf(f, id);
  const SceneNode& belt = *frame.children()[2];
  EXPECT_EQ(belt.role(), StyleRole::BeltGroup);
  const SceneNode& edge = *belt.children()[0];
  const SceneNode& body = *belt.children()[1];
  EXPECT_EQ(edge.role(), StyleRole::BeltEdge);
  EXPECT_EQ(body.role(), StyleRole::BeltBody);
  EXPECT_EQ(childRoles(edge).front(), StyleRole::BandEdge);
  EXPECT_EQ(childRoles(body).front(), StyleRole::BandBody);
  const auto edgeTeeth = usesIn(edge);
  const auto bodyTeeth = usesIn(body);
  ASSERT_EQ(edgeTeeth.size(), 62u);
  ASSERT_EQ(bodyTeeth.size(), 62u);
  EXPECT_EQ(edgeTeeth[0]->href()->role(), StyleRole::BeltToothEdge);
  EXPECT_EQ(bodyTeeth[0]->href()->role(), StyleRole::BeltToothBody);
  // The band reaches from the pulleys' outside circles out by the belt's back: on the far
  // side of wheel A, the ring spans Ro to Ro + back.
  const BeltSetGeometry& g = *f.geo.find(id)->belt;
  const double Ro = g.wheels[0]->Ro, back = g.belt->back;
  double farthest = 0;
  for (const auto& ring : body.findRole(StyleRole::BandBody)->path()->flattened(0.001))
    for (const Point& p : ring)
      if (std::fabs(p.y) < 1) farthest = std::min(farthest, p.x);
  EXPECT_NEAR(farthest, -(Ro + back), 0.01);
  // Teeth stand one pitch apart along the pitch line, each copy where its twin is, and point
  // into the loop.
  for (std::size_t q = 0; q < edgeTeeth.size(); ++q) {
    EXPECT_EQ(edgeTeeth[q]->transform(), bodyTeeth[q]->transform());
    const Point a = origin(*edgeTeeth[q]);
    const Point b = origin(*edgeTeeth[(q + 1) % edgeTeeth.size()]);
    const double R = a.x < g.d / 2 ? g.path.RA : g.path.RB;
    // On an arc the chord of one pitch is a little shorter than the pitch.
    EXPECT_LE(distance(a, b), 5 + 1e-9);
    EXPECT_GT(distance(a, b), 2 * R * std::sin(5 / (2 * R)) - 1e-9);
  }
  const double* v = edgeTeeth[0]->transform().v;
  const Point tip = origin(*edgeTeeth[0]) + Point{v[2], v[3]} * 3;
  const Point mid{g.d / 2, 0};
  EXPECT_LT(distance(tip, mid), distance(origin(*edgeTeeth[0]), mid));
}

TEST(SceneBelt, FlatBeltStripeRunsWithTheWheelsAndIsNotRebuilt) {
  WheelSetScene f;
  const int id = f.addSet(ObjectType::Belt, 0);
  f.doc.objects.at(id).belt().belt = "FLAT";
  f.solveAndSync();
  const int builds = f.scene.buildCount();
  // A flat belt's wheels are made anew by every solve; the drawing still stands.
  f.solveAndSync();
  EXPECT_EQ(f.scene.buildCount(), builds);
  f.frame(0.2);
  const SceneNode& frame = frameOf(f, id);
  const SceneNode& body = *frameOf(f, id).children()[2]->children()[1];
  const auto dashes = usesIn(body);
  ASSERT_GT(dashes.size(), 10u);
  EXPECT_TRUE(usesIn(*frameOf(f, id).children()[2]->children()[0]).empty());
  EXPECT_EQ(dashes[0]->role(), StyleRole::Stripe);
  const BeltSetGeometry& g = *f.geo.find(id)->belt;
  const double before = spinDegrees(frame, 0);
  std::vector<Point> at;
  for (const SceneNode* s : dashes) at.push_back(origin(*s));
  f.frame(0.21);
  const double turned = wrapDegrees(spinDegrees(frame, 0) - before);
  int checked = 0;
  for (std::size_t q = 0; q < dashes.size(); ++q) {
    const Point now = origin(*dashes[q]);
    if (std::fabs(norm(at[q]) - g.path.RA) > 1e-9 || std::fabs(norm(now) - g.path.RA) > 1e-9 ||
        std::fabs(at[q].y) < 0.3 * g.path.RA)
      continue;
    EXPECT_NEAR(wrapDegrees((angleAbout(now, {0, 0}) - angleAbout(at[q], {0, 0})) * 180 / kPi),
                turned, 1e-6);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// A click on a link of the free run finds the chain set, as a click on its wheels does.
TEST(SceneWheelSets, LinksAndBandAreHitAsTheirSet) {
  WheelSetScene f;
  const int chain = f.addSet(ObjectType::Chain, 0);
  const int belt = f.addSet(ObjectType::Belt, kPi);
  f.solveAndSync();
  f.frame(0);
  HitOptions o;
  o.q = 0.1;
  // The world group flips y: a world point (x, y) is (x, −y) in the view.
  const auto hitAt = [&](Point world) { return hitTest(f.tree.root(), {world.x, -world.y}, o); };
  const ChainPath& path = f.geo.find(chain)->chain->path;
  const PathPoint run = path.pos(path.WA + path.L / 2);
  // 1.5 mm off the pitch line, inside every plate (depths 6 and 5.2), clear of the path.
  const Point onPlate = run.at + Point{-run.direction.y, run.direction.x} * 1.5;
  const SceneNode* link = hitAt(onPlate);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->kind(), NodeKind::Use);
  EXPECT_EQ(objectElement(link)->dataId(), chain);
  // The belt's band on its free run, pointing the other way from the driver.
  const BeltSetGeometry& g = *f.geo.find(belt)->belt;
  const PathPoint beltRun = g.path.pos(g.path.WA + g.path.L / 2);
  const Point onBand =
      Point{-beltRun.at.x, -beltRun.at.y} +
      Point{beltRun.direction.y, -beltRun.direction.x} * (g.belt->a - g.belt->back / 2);
  const SceneNode* band = hitAt(onBand);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(objectElement(band)->dataId(), belt);
}

TEST(SceneWheelSets, SelectionAndDimmingLikeOtherObjects) {
  WheelSetScene f;
  const int chain = f.addSet(ObjectType::Chain, 0);
  const int belt = f.addSet(ObjectType::Belt, kPi);
  f.doc.selectedId = chain;
  f.doc.settings.view.visibility = Visibility::Object;
  f.solveAndSync();
  EXPECT_TRUE(f.scene.objectGroup(chain)->selected());
  EXPECT_FALSE(f.scene.objectGroup(chain)->dimmed());
  EXPECT_TRUE(f.scene.objectGroup(belt)->dimmed());
  // Removal takes the drawing and its symbols away.
  removeObject(f.doc, chain);
  f.solveAndSync();
  EXPECT_EQ(f.scene.objectGroup(chain), nullptr);
  EXPECT_EQ(f.tree.root().findRole(StyleRole::Chain), nullptr);
  EXPECT_EQ(f.tree.root().findRole(StyleRole::Link), nullptr);
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

bool finiteTransforms(const SceneNode& n) {
  for (double v : n.transform().v)
    if (!std::isfinite(v)) return false;
  for (const auto& c : n.children())
    if (!finiteTransforms(*c)) return false;
  return true;
}

// The ends of the panel's ranges: fewest and most teeth, targets below the least distance
// and far beyond it, flat-belt wheels from 2 mm to 10 m.
TEST(SceneWheelSets, ExtremeSetsDrawWithFiniteTransforms) {
  struct Case {
    ObjectType type;
    const char* preset;
    int NA, NB;
    double DA, DB, target;
  };
  const Case cases[] = {
      {ObjectType::Chain, "05B", 6, 200, 0, 0, 0},
      {ObjectType::Chain, "16A", 200, 6, 0, 0, 10000},
      {ObjectType::Belt, "GT2_2", 8, 300, 30, 50, 0},
      {ObjectType::Belt, "T10", 300, 8, 30, 50, 5000},
      {ObjectType::Belt, "FLAT", 20, 32, 2, 10000, 0},
      {ObjectType::Belt, "FLAT", 20, 32, 10000, 2, 100000},
  };
  for (const Case& c : cases) {
    WheelSetScene f;
    const int id = f.addSet(c.type, 2);
    TrainObject& obj = f.doc.objects.at(id);
    if (c.type == ObjectType::Chain) {
      obj.chain().chain = c.preset;
      obj.chain().wheels[0].N = c.NA;
      obj.chain().wheels[1].N = c.NB;
      obj.chain().distanceTarget = c.target;
    } else {
      obj.belt().belt = c.preset;
      obj.belt().wheels[0].N = c.NA;
      obj.belt().wheels[1].N = c.NB;
      obj.belt().wheels[0].D = c.DA;
      obj.belt().wheels[1].D = c.DB;
      obj.belt().distanceTarget = c.target;
    }
    f.solveAndSync();
    for (double theta : {0.0, 1e4}) {
      f.frame(theta);
      const SceneNode& frame = frameOf(f, id);
      EXPECT_TRUE(finiteTransforms(frame)) << c.preset << " " << c.target;
      const SceneNode& pieces = *frame.children()[2];
      const bool anyPiece = !usesIn(*pieces.children()[1]).empty();
      EXPECT_TRUE(anyPiece) << c.preset;
      EXPECT_FALSE(frame.children()[3]->path()->empty());
    }
  }
}

}  // namespace
}  // namespace cw
