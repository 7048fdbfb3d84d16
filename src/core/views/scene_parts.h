// The pieces the 2D scene builds its drawings from: wheels, construction overlays and rack
// windows, with the node handles each drawing keeps for its frames.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/chain_path.h"
#include "core/geometry/hole_set.h"
#include "core/geometry/outline.h"
#include "core/geometry/rack_geometry.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"
#include "core/views/scene_2d.h"
#include "core/views/scene_tree.h"

namespace cw {

struct WheelNodes {
  std::string member;
  SceneNode* pos = nullptr;
  SceneNode* spin = nullptr;
};

struct RackNodes {
  std::shared_ptr<const RackGeometry> geo;
  SceneNode* defs = nullptr;
  SceneNode* frame = nullptr;
  SceneNode* guides = nullptr;
  SceneNode* body = nullptr;
  SceneNode* slider = nullptr;
  SceneNode* rackConstruction = nullptr;
  SceneNode* constructionSlider = nullptr;
  std::optional<RackWindow> window;
  // The window polygon of the last frame, kept so that sliding teeth reuse its storage.
  std::vector<Point> polygon;
  bool bodyDrawn = false;
};

// A planetary set: its wheels are in the drawing's wheel list (ring, sun, planet:0 …).
struct PlanetaryNodes {
  SceneNode* carrier = nullptr;
  double a = 0;  // carrier radius
};

// A chain or belt set: the frame turned towards wheel B, and the pieces that travel along
// the path (links, belt teeth or a flat belt's stripe dashes), moved by transforms only.
struct WheelSetNodes {
  SceneNode* frame = nullptr;
  ChainPath path;
  double NA = 0;           // wheel A's teeth (a flat belt's 2 mm steps): pitches per turn
  bool chordTurn = false;  // links turn towards the next pin; belt pieces follow the tangent
  double spacing = 1;      // pitches from one piece to the next
  std::vector<SceneNode*> pieces;
  std::vector<SceneNode*> twins;  // belt teeth: the body copy of each edge copy
};

struct Scene2D::Drawing {
  int id = 0;
  ObjectType type = ObjectType::Gear;
  SceneNode* group = nullptr;
  // What the drawing was built from: a rebuild is due when any of it differs.
  TrainObject object;
  UnitSystem units = UnitSystem::Metric;
  bool labels = true;
  bool construction = true;
  const void* record = nullptr;  // the geometry record the drawing was built from
  std::vector<WheelNodes> wheels;
  std::optional<RackNodes> rack;
  std::optional<PlanetaryNodes> planetary;
  std::optional<WheelSetNodes> wheelSet;
  std::vector<GuideRegistration> guides;
};

// One wheel's drawing: pos group, guides, spin group with body, hub, construction,
// tooth-0 marker and label, and the centre mark. Body data: the loops, then the hole loops.
struct WheelSource {
  int id = 0;
  std::string member = "body";
  const Outline* outline = nullptr;
  const HoleSet* holes = nullptr;
  double pitch = 0;  // circular pitch of the teeth; 0 draws the body as it is at any size
  // Tip, root and (ring gears) rim radii of the simplified drawing used far out.
  double lodTip = 0, lodRoot = 0, lodRim = 0;
  WheelDecor decor;
  // A planet's tooth-0 marker cannot be grabbed: the set turns by its sun, ring or carrier.
  StyleRole markerRole = StyleRole::Marker;
};
WheelNodes buildWheel(SceneNode& parent, const WheelSource& source, bool construction, bool labels,
                      std::vector<GuideRegistration>& guides);

// The role of a construction path of one curve kind, and of a guide circle or line.
StyleRole segmentRole(SegmentKind kind);
StyleRole guideRole(GuideKind kind);

// The construction group (curve kinds and Bézier nodes) of a run of segments.
void buildConstruction(SceneNode& parent, const std::vector<Bezier>& segments,
                       const std::vector<SegmentKind>& types);

// The centre mark of half-length n: a cross and a circle of radius 0.35·n.
std::shared_ptr<const ScenePath> centerMarkPath(double n);

// Planetary sets: ring, sun and a wheel per planet at `angles`, then the carrier group with
// one dashed arm per planet, built at rest about the group's origin.
PlanetaryNodes buildPlanetary(SceneNode& group, int id, const ObjectGeometry& geometry,
                              const std::map<std::string, WheelDecor>& decorations,
                              bool construction, bool labels, std::vector<WheelNodes>& wheels,
                              std::vector<GuideRegistration>& guides);
// Ring and sun at the set centre turned to their angles, the carrier turned with its own, each
// planet on the carrier radius at its position angle turned to its rotation.
void framePlanetary(PlanetaryNodes& set, std::vector<WheelNodes>& wheels, const ObjectState& state,
                    const std::vector<double>& thetas);

// The stroke-font text of a dimension at `p` along direction `theta`, lifted `offsetPx` screen
// pixels across it, 1.7 px per font unit (`q` the world length of a pixel), never upside down;
// appended to `out` as polylines.
void appendDimensionText(ScenePath& out, const std::string& text, Point p, double theta,
                         double offsetPx, double q);

// A centre distance: from one centre to the other.
struct DimensionLine {
  Point from;
  Point to;
};

// Each centre distance as a dashed line and its length written along it, 16 px off it; the
// group's paths are rewritten in place while their count stays the same.
void drawCentreDistances(SceneNode& group, const std::vector<DimensionLine>& lines, double q,
                         UnitSystem units);

// The selected planetary set's spacing in the overlay's dimension group: the carrier radius
// along the first planet's arm and the angle between neighbouring arms, `q` the world length of
// a screen pixel. Rewrites the group's paths in place while their count stays the same.
void drawPlanetarySpacing(SceneNode& dimension, Point centre, double a, std::vector<double> phis,
                          double q, UnitSystem units);

// Chain and belt sets: wheel A at the frame's origin, wheel B at (d, 0), the pieces along the
// path. `decor` holds "A" and "B".
WheelSetNodes buildChainSet(SceneNode& group, int id, const ChainSetGeometry& set,
                            const std::map<std::string, WheelDecor>& decor, bool construction,
                            bool labels, std::vector<WheelNodes>& wheels,
                            std::vector<GuideRegistration>& guides);
WheelSetNodes buildBeltSet(SceneNode& group, int id, const BeltSetGeometry& set,
                           const std::map<std::string, WheelDecor>& decor, bool construction,
                           bool labels, std::vector<WheelNodes>& wheels,
                           std::vector<GuideRegistration>& guides);
// The per-frame part: the frame, both wheels' turns and every piece along the path.
void frameWheelSet(WheelSetNodes& set, const std::vector<WheelNodes>& wheels,
                   const ObjectState& state, const std::vector<double>& thetas);
// The same path, so a drawing built on it still stands.
bool samePath(const ChainPath& a, const ChainPath& b);

// Racks.
RackNodes buildRack(SceneNode& group, int id, std::shared_ptr<const RackGeometry> geo);
// Re-applies the window when its key changed; true when it did.
bool updateRackWindow(RackNodes& rack, const RackWindow& window, bool construction,
                      std::vector<GuideRegistration>& guides);
// The per-frame part: frame transform, sliders and (fade, cut) the body polygon.
void frameRack(RackNodes& rack, const RackFrame& frame, double travel);

// The rack body shown through the window: teeth centred at p/2 + k·p + o.
std::vector<Point> rackWindowPolygon(const RackGeometry& g, double x0, double x1, double o);
void rackWindowPolygon(const RackGeometry& g, double x0, double x1, double o,
                       std::vector<Point>& out);
// The fade length as a fraction of the window: stops at e and 1 − e.
double rackFadeFraction(const RackWindow& w, double pitch);

}  // namespace cw
