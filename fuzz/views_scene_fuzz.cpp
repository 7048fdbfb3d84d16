// Feeds arbitrary document text through normalisation, the solve and the 2D scene's sync and
// frames: every path point, shape number and transform of the scene is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/geometry/geometry_cache.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_2d.h"

#include "fuzz_checks.h"
#include "fuzz_document.h"

namespace {

using namespace cw;

using cw::fuzz::check;
using cw::fuzz::checkFinite;

void checkNode(const SceneNode& node) {
  const Transform& m = node.transform().matrix;
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) checkFinite(v);
  for (int i = 0; i < 4; ++i) checkFinite(node.shape()[i]);
  if (const ScenePath* path = node.path()) {
    for (const ScenePath::Command& c : path->commands()) {
      checkFinite(c.c1);
      checkFinite(c.c2);
      checkFinite(c.p);
    }
  }
  for (const auto& child : node.children()) checkNode(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<Document> doc = fuzz::documentOf(data, size);
  if (!doc) return 0;
  GeometryCache cache;
  const Solution geo = solveGeometry(*doc, cache);
  const Kinematics kin = solveKinematics(*doc, geo);

  SceneTree tree;
  const SceneHost host = createStageTree(tree);
  Scene2D scene(host, SceneOptions{true, true, {}});
  SceneContext ctx;
  ctx.unitSystem = doc->settings.unitSystem;
  ctx.lineOfAction = true;
  scene.sync(*doc, geo, kin, ctx);
  // A pose at rest, one a little turned, one far along: racks slide their windows and chains
  // run their links.
  for (const double theta : {0.0, 0.37, 1e4}) {
    const std::vector<double> thetas(doc->drives.size(), theta);
    scene.frame(*doc, geo, kin, thetas, ctx, 0.05);
    checkNode(tree.root());
  }
  return 0;
}
