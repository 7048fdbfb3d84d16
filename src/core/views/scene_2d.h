// The 2D scene of the stage: builds and keeps one drawing per train object in a retained
// tree, rebuilding only what changed, and moves the drawings each frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"
#include "core/views/scene_tree.h"
#include "core/views/wheel_decor.h"

namespace cw {

// What the scene is drawn into. `createStageTree` makes the stage's own.
struct SceneHost {
  SceneNode* root = nullptr;  // holds the view box
  SceneNode* defs = nullptr;  // the grid pattern
  SceneNode* world = nullptr;
  SceneNode* gridRect = nullptr;
  SceneNode* objectsLayer = nullptr;
  SceneNode* overlayLayer = nullptr;
};

// root > defs, world (y flipped) > grid rect, objects layer, overlay layer.
SceneHost createStageTree(SceneTree& tree);

// Decorations of each member of an object ("body"; "ring", "sun", "planet"; "A", "B").
using SceneDecorSource = std::function<std::map<std::string, WheelDecor>(
    const TrainObject& object, const ObjectGeometry& geometry, UnitSystem units)>;

struct SceneOptions {
  bool construction = true;  // curve kinds and Bézier nodes
  bool dimensions = true;    // the dimension overlay
  SceneDecorSource decor;    // empty: the wheel decorations (`decor`)
};

struct SceneContext {
  UnitSystem unitSystem = UnitSystem::Metric;
  bool labels = true;
  // Curve kinds or Bézier nodes shown: only then are they built, as they hold several
  // commands per Bézier of every wheel.
  bool construction = true;
  bool lineOfAction = false;
};

// A guide path whose data the guide clipper cuts to the visible area: a circle about the
// origin of the path's own coordinates, or a straight line at height y from x0 to x1.
struct GuideRegistration {
  SceneNode* path = nullptr;
  bool circle = true;
  double radius = 0;
  double x0 = 0, x1 = 0, y = 0;
};

struct DimensionLine;

class Scene2D {
 public:
  Scene2D(SceneHost host, SceneOptions options = {});
  ~Scene2D();
  Scene2D(const Scene2D&) = delete;
  Scene2D& operator=(const Scene2D&) = delete;

  void sync(const Document& doc, const Solution& geo, const Kinematics& kin,
            const SceneContext& ctx);
  void frame(const Document& doc, const Solution& geo, const Kinematics& kin,
             const std::vector<double>& thetas, const SceneContext& ctx, double worldPerPixel);
  void dispose();

  // Every guide path now in the scene, for the guide clipper.
  std::vector<GuideRegistration> guides() const;
  // How many object drawings were built since the scene was created.
  int buildCount() const { return builds_; }
  // The object group of an id; null when it has no drawing.
  const SceneNode* objectGroup(int id) const;
  double worldPerPixel() const { return worldPerPixel_; }

  struct Drawing;

 private:
  SceneHost host_;
  SceneOptions options_;
  // A new drawing of the object (its group inserted at `at` in the objects layer).
  std::unique_ptr<Drawing> buildDrawing(const TrainObject& obj, const ObjectGeometry& g,
                                        const Kinematics& kin, const SceneContext& ctx,
                                        std::size_t at);
  // Selection, related and dimming states of every drawing.
  void applyStates(const Document& doc, const Kinematics& kin);
  // The dimension overlay of the selection, redrawn each frame.
  void drawDimensions(const Document& doc, const Kinematics& kin, const std::vector<double>& thetas,
                      const SceneContext& ctx);

  void makeMeshOverlay();
  // Every mesh's line of action and its tooth contacts at the drive angles.
  void drawLinesOfAction(const Document& doc, const Solution& geo, const Kinematics& kin,
                         const std::vector<double>& thetas);

  std::map<int, std::unique_ptr<Drawing>> drawings_;
  SceneNode* dimension_ = nullptr;
  SceneNode* loa_ = nullptr;  // paths written in place each frame
  SceneNode* contacts_ = nullptr;
  std::vector<double> dimensionKey_;
  std::vector<DimensionLine> dimensionLines_;
  int builds_ = 0;
  double worldPerPixel_ = 0;
};

}  // namespace cw
