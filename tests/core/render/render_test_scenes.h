// Meshes and settings the renderer's pixel tests draw.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/geometry/gear_geometry.h"
#include "core/render/renderer.h"
#include "core/solids/extrude_solid.h"
#include "core/solids/mesh_builder.h"
#include "render_fixtures.h"

namespace cw::testing {

// The default gear: 15 teeth of module 2, 6 mm wide, z from −3 to 3, no bore.
inline SolidMesh defaultGearSolid() {
  GearParams p;
  p.N = 15;
  p.m = 2;
  p.alpha = 20 * kPi / 180;
  const GearGeometry g = gearGeometry(p);
  SolidSource source;
  source.teeth.push_back({g.outline.begin(), g.outline.end()});
  source.radius = g.r;
  return extrudeSolid(source, 6, 0.01);
}

// A box from (x0, y0, z0) to (x1, y1, z1) with its two outlines as feature edges.
inline SolidMesh boxSolid(double x0, double y0, double x1, double y1, double z0, double z1) {
  MeshBuilder b;
  b.prism({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, z0, z1);
  return b.mesh;
}

inline MeshItem meshItem(MeshHandle mesh) {
  MeshItem item;
  item.mesh = mesh;
  return item;
}

inline SolidColours testColours(Rgba fill, Rgba stroke) {
  SolidColours c;
  c.fill = fill;
  c.selected = {1, 1, 0, 0.5};
  c.stroke = stroke;
  return c;
}

// Every renderer test runs on the process's headless ES 3.0 context; without one, each fails
// with the reason.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = &HeadlessGl::get(GlApi::Es3);
    ASSERT_TRUE(context_->ok()) << "no headless OpenGL ES 3.0 context: " << context_->problem();
  }

  std::unique_ptr<Renderer> makeRenderer(OffscreenSurface& surface,
                                         const RendererOptions& options = {}) {
    RendererOrError made = Renderer::create(context_->gl(), surface, options);
    EXPECT_TRUE(made.renderer) << made.error.text();
    return std::move(made.renderer);
  }

  HeadlessGl* context_ = nullptr;
};

inline int alpha255(double a) { return static_cast<int>(std::lround(a * 255)); }

}  // namespace cw::testing
