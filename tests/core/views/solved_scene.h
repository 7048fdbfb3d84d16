// A document solved and drawn by the stage's 2D scene, for tests of the scene and its painter.
#pragma once

#include <vector>

#include "core/model/train_edit.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_2d.h"

namespace cw {

struct SolvedScene {
  explicit SolvedScene(bool construction = true)
      : scene(host, SceneOptions{construction, true, {}}) {}

  // Solves the document and brings the scene up to date with it.
  void solveAndSync() {
    geo = solveGeometry(doc, cache);
    kin = solveKinematics(doc, geo);
    scene.sync(doc, geo, kin, ctx);
  }
  // A frame with the driver turned to `theta`, `q` the world length of a screen pixel.
  void frame(double theta, double q = 0.25) { scene.frame(doc, geo, kin, {theta}, ctx, q); }

  Document doc = createDocument();
  GeometryCache cache;
  Solution geo;
  Kinematics kin;
  SceneTree tree;
  SceneHost host = createStageTree(tree);
  Scene2D scene;
  SceneContext ctx;
};

// The roles of a node's children, in order.
inline std::vector<StyleRole> childRoles(const SceneNode& n) {
  std::vector<StyleRole> out;
  for (const auto& c : n.children()) out.push_back(c->role());
  return out;
}

}  // namespace cw
