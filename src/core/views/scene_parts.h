// The pieces the 2D scene builds its drawings from: wheels, construction overlays and rack
// windows, with the node handles each drawing keeps for its frames.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/outline.h"
#include "core/geometry/rack_geometry.h"
#include "core/sim/kinematics.h"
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
  std::string windowKey;
  std::optional<RackWindow> window;
};

struct Scene2D::Drawing {
  int id = 0;
  ObjectType type = ObjectType::Gear;
  SceneNode* group = nullptr;
  std::string key;
  const void* record = nullptr;  // the geometry record the drawing was built from
  std::vector<WheelNodes> wheels;
  std::optional<RackNodes> rack;
  std::vector<GuideRegistration> guides;
};

// One wheel's drawing: pos group, guides, spin group with body, hub, construction,
// tooth-0 marker and label, and the centre mark. Body data: the loops, then the hole loops.
struct WheelSource {
  int id = 0;
  std::string member = "body";
  const Outline* outline = nullptr;
  std::vector<std::vector<Bezier>> holeLoops;
  WheelDecor decor;
};
WheelNodes buildWheel(SceneNode& parent, const WheelSource& source, bool construction, bool labels,
                      std::vector<GuideRegistration>& guides);

// The construction group (curve kinds and Bézier nodes) of a run of segments.
void buildConstruction(SceneNode& parent, const std::vector<Bezier>& segments,
                       const std::vector<SegmentKind>& types);

// The centre mark's path data for a cross of half-length n.
std::string centerMarkData(double n);

// Racks.
RackNodes buildRack(SceneNode& group, int id, std::shared_ptr<const RackGeometry> geo);
// Re-applies the window when its key changed; true when it did.
bool updateRackWindow(RackNodes& rack, int id, const RackWindow& window, const std::string& token,
                      bool construction, std::vector<GuideRegistration>& guides);
// The per-frame part: frame transform, sliders and (fade, cut) the body polygon.
void frameRack(RackNodes& rack, const RackFrame& frame, double travel);

// "mode|x0|x1|margin|teeth", numbers with 6 decimals.
std::string rackWindowKey(const RackWindow& w);
// The rack body shown through the window: teeth centred at p/2 + k·p + o.
std::vector<Point> rackWindowPolygon(const RackGeometry& g, double x0, double x1, double o);
// The fade length as a fraction of the window: stops at e and 1 − e.
double rackFadeFraction(const RackWindow& w, double pitch);

}  // namespace cw
