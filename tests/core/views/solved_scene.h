// A document solved and drawn by the stage's 2D scene, for tests of the scene and its painter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// Everything a node and those below it hold apart from transforms, in tree order: two equal
// snapshots show the same drawing, wherever its parts were moved.
struct NodeContent {
  const SceneNode* node;
  NodeKind kind;
  StyleRole role;
  DisplaySwitches hiddenBy;
  bool selected, related, dimmed, evenOdd;
  std::optional<int> dataId;
  std::string member;
  const ScenePath* path;
  std::uint64_t pathVersion;
  std::vector<double> shape;
  const SceneNode *fill, *stroke, *clip, *href;
  bool operator==(const NodeContent&) const = default;
};
inline void contentOf(const SceneNode& n, std::vector<NodeContent>& out) {
  out.push_back({&n, n.kind(), n.role(), n.hiddenBy(), n.selected(), n.related(), n.dimmed(),
                 n.evenOdd(), n.dataId(), n.member(), n.path(), n.path() ? n.path()->version() : 0,
                 std::vector<double>(n.shape(), n.shape() + 4), n.fillRef(), n.strokeRef(),
                 n.clipRef(), n.href()});
  for (const auto& c : n.children()) contentOf(*c, out);
}
inline std::vector<NodeContent> contentOf(const SceneNode& n) {
  std::vector<NodeContent> out;
  contentOf(n, out);
  return out;
}

// The number of commands of a kind in a path.
inline int countOps(const ScenePath& path, ScenePath::Op op) {
  int n = 0;
  for (const ScenePath::Command& c : path.commands()) n += c.op == op ? 1 : 0;
  return n;
}

// The roles of a node's children, in order.
inline std::vector<StyleRole> childRoles(const SceneNode& n) {
  std::vector<StyleRole> out;
  for (const auto& c : n.children()) out.push_back(c->role());
  return out;
}

}  // namespace cw
