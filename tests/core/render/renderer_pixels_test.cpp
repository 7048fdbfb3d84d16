// The renderer's frames read back pixel by pixel: only the nearest surface of a
// semi-transparent solid is painted and the grid shows through it, hidden lines are faint,
// what is drawn on top is drawn fully, decorations dash in screen pixels, the grid fades
// where its lines crowd, belts bend onto their path as the CPU bends them, the backing store
// follows the device pixel ratio up to 2, and moving what was uploaded uploads nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/geometry/belt_geometry.h"
#include "core/render/renderer.h"
#include "core/solids/belt_strip.h"
#include "render_fixtures.h"
#include "render_test_scenes.h"

namespace cw::testing {
namespace {

using RendererPixels = RendererTest;

OrbitPose obliqueCamera() {
  OrbitPose pose;
  pose.target = {0, 0, 0};
  pose.yaw = 0.3;
  pose.pitch = 0.5;
  pose.dist = 100;
  return pose;
}

TEST_F(RendererPixels, ASemiTransparentGearPaintsOnlyItsNearestSurface) {
  // From the side and above, most pixels of the gear see two or more of its faces (the top
  // and a flank, teeth behind teeth); one layer of alpha 0.5 must be all that lands.
  OffscreenSurface surface(*context_, {96, 96, 1});
  auto renderer = makeRenderer(surface);
  ASSERT_TRUE(renderer);
  RenderFrame frame;
  frame.meshes.push_back(meshItem(renderer->upload(defaultGearSolid())));
  frame.camera = obliqueCamera();
  frame.colours = testColours({0.2, 0.6, 0.9, 0.5}, {0, 0, 0, 0});
  renderer->render(frame);
  const Image image = surface.read();
  int covered = 0, layered = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Rgba8 p = image.at(x, y);
      if (p.a == 0) continue;
      ++covered;
      if (std::abs(p.a - 128) > 1) ++layered;
    }
  EXPECT_GT(covered, 800);
  EXPECT_EQ(layered, 0) << "pixels where more than one surface was blended";
}

TEST_F(RendererPixels, TheGridShowsThroughASemiTransparentGear) {
  // The gear alone (S), the grid alone (G) and both: wherever the gear is, the frame is the
  // gear blended over the grid, S + G·(1 − 0.5) in premultiplied colour; elsewhere the grid.
  OffscreenSurface surface(*context_, {96, 96, 1});
  auto renderer = makeRenderer(surface);
  ASSERT_TRUE(renderer);
  const MeshHandle gear = renderer->upload(defaultGearSolid());
  RenderFrame frame;
  frame.camera = obliqueCamera();
  frame.colours = testColours({0.2, 0.6, 0.9, 0.5}, {0, 0, 0, 0});
  const GridItem grid{0, 0, 80, -3.5, 5, 1, {0.9, 0.1, 0.1, 1}};

  frame.meshes = {meshItem(gear)};
  renderer->render(frame);
  const Image s = surface.read();
  frame.meshes.clear();
  frame.grid = grid;
  renderer->render(frame);
  const Image g = surface.read();
  frame.meshes = {meshItem(gear)};
  renderer->render(frame);
  const Image both = surface.read();

  int gridUnderGear = 0, wrong = 0, gearPixels = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const Rgba8 sp = s.at(x, y), gp = g.at(x, y), cp = both.at(x, y);
      const double k = sp.a > 0 ? 0.5 : 1;
      const int expected[] = {static_cast<int>(std::lround(sp.r + gp.r * k)),
                              static_cast<int>(std::lround(sp.g + gp.g * k)),
                              static_cast<int>(std::lround(sp.b + gp.b * k)),
                              static_cast<int>(std::lround(sp.a + gp.a * k))};
      const int got[] = {cp.r, cp.g, cp.b, cp.a};
      for (int c = 0; c < 4; ++c)
        if (std::abs(got[c] - expected[c]) > 3) {
          ++wrong;
          break;
        }
      if (sp.a > 0) ++gearPixels;
      if (sp.a > 0 && gp.a > 100) ++gridUnderGear;
    }
  EXPECT_GT(gridUnderGear, 30);
  // The pre-pass's polygon offset grows with a face's slope, so a flank seen almost edge-on
  // may end up behind the grid plane at a pixel or two of the silhouette.
  EXPECT_LE(wrong, gearPixels / 100) << "of " << gearPixels << " gear pixels";
}

TEST_F(RendererPixels, FacesAreShadedByTheHeadlightInPremultipliedColour) {
  // The top face seen at pitch φ: its normal meets the eye direction at sin φ.
  const Rgba fill{0.4, 0.8, 0.6, 0.5};
  for (double pitch : {kPi / 2, 0.6, 0.25}) {
    SCOPED_TRACE(pitch);
    OffscreenSurface surface(*context_, {63, 63, 1});
    auto renderer = makeRenderer(surface);
    ASSERT_TRUE(renderer);
    RenderFrame frame;
    frame.meshes.push_back(meshItem(renderer->upload(defaultGearSolid())));
    frame.camera.target = {0, 0, 3};
    frame.camera.pitch = pitch;
    frame.camera.dist = 60;
    frame.colours = testColours(fill, {0, 0, 0, 0});
    renderer->render(frame);
    const Rgba8 p = surface.read().at(31, 31);
    const double shade = 0.78 + 0.22 * std::sin(pitch);
    EXPECT_NEAR(p.r, fill.r * shade * fill.a * 255, 1.5);
    EXPECT_NEAR(p.g, fill.g * shade * fill.a * 255, 1.5);
    EXPECT_NEAR(p.b, fill.b * shade * fill.a * 255, 1.5);
    EXPECT_NEAR(p.a, fill.a * 255, 1);
    // A selected part takes the selected fill, a part with its own colour that colour.
    frame.meshes[0].selected = true;
    renderer->render(frame);
    EXPECT_NEAR(surface.read().at(31, 31).r, 1 * shade * 0.5 * 255, 1.5);
    frame.meshes[0].colour = Rgba{0, 0, 1, 1};
    renderer->render(frame);
    EXPECT_NEAR(surface.read().at(31, 31).b, shade * 255, 1.5);
  }
}

// A 20 mm box at z 0..2 seen from above at 1 mm a pixel; behind it, at z = −5, a lone
// feature edge along y = 5 and a decoration along y = −5, both from x = −25 to 25.
struct CoverScene {
  RenderFrame frame;
  DevicePixels size{64, 64};
  double mm = 1;
};

CoverScene coverScene(Renderer& renderer, Rgba stroke, Rgba decorColour, bool onTop) {
  CoverScene scene;
  RenderFrame& frame = scene.frame;
  frame.camera = topDownCamera({0.5, 0.5, 0}, scene.mm, scene.size.height);
  frame.colours = testColours({0, 0, 0, 0}, stroke);
  SolidMesh wire;
  wire.positions = {{-25, 5, -5}, {25, 5, -5}};
  wire.edges = {{{0, 1}, false}};
  frame.meshes = {meshItem(renderer.upload(boxSolid(-10, -10, 10, 10, 0, 2))),
                  meshItem(renderer.upload(wire))};
  DecorGeometry decor;
  addPolyline(decor, {{-25, -5, -5}, {25, -5, -5}}, false);
  DecorItem item;
  item.decor = renderer.uploadDecor(decor);
  item.colour = decorColour;
  item.onTop = onTop;
  frame.decorations = {item};
  return scene;
}

TEST_F(RendererPixels, LinesBehindASolidAreFaintAndWhatIsOnTopIsDrawnFully) {
  struct Case {
    double strokeAlpha;
    bool onTop;
    double hiddenEdge, hiddenDecor;  // alpha behind the box, as a share of full
  };
  const Case cases[] = {
      {1, false, 0.16, 0.16},
      {0.5, false, 0.16, 0.16},
      {1, true, 0.16, 1},  // the line of action: over everything
  };
  const Rgba decorColour{0, 0, 1, 0.8};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stroke alpha " << c.strokeAlpha << " on top " << c.onTop);
    OffscreenSurface surface(*context_, {64, 64, 1});
    auto renderer = makeRenderer(surface);
    ASSERT_TRUE(renderer);
    const CoverScene scene = coverScene(*renderer, {1, 0, 0, c.strokeAlpha}, decorColour, c.onTop);
    renderer->render(scene.frame);
    const Image image = surface.read();
    auto near = [&](double x, double y) {
      const PixelAt p = pixelOf(scene.frame.camera, scene.mm, scene.size, x, y);
      return image.brightestNear(p.x, p.y, 1);
    };
    // The edge: red, premultiplied; covered at x = 0, seen at x = 20.
    EXPECT_NEAR(near(0, 5).a, c.strokeAlpha * c.hiddenEdge * 255, 1.5);
    EXPECT_NEAR(near(0, 5).r, c.strokeAlpha * c.hiddenEdge * 255, 1.5);
    EXPECT_NEAR(near(20, 5).a, c.strokeAlpha * 255, 1.5);
    // The decoration: blue at its own alpha.
    EXPECT_NEAR(near(0, -5).a, decorColour.a * c.hiddenDecor * 255, 1.5);
    EXPECT_NEAR(near(0, -5).b, decorColour.a * c.hiddenDecor * 255, 1.5);
    EXPECT_NEAR(near(20, -5).a, decorColour.a * 255, 1.5);
    // The box's top outline is seen (its bottom one, on the same pixels, may add to it).
    EXPECT_GE(near(10, 0).a, c.strokeAlpha * 255 - 1.5);
  }
}

TEST_F(RendererPixels, DecorationsDashInScreenPixels) {
  // A line along y = 20 from x = −30, dashed 4 on and 4 off pixels: with uPx mm a pixel the
  // fragment at length ℓ is drawn when (ℓ/uPx) mod 8 < 4.
  for (double px : {1.0, 0.5, 2.0}) {
    SCOPED_TRACE(px);
    OffscreenSurface surface(*context_, {64, 64, 1});
    auto renderer = makeRenderer(surface);
    ASSERT_TRUE(renderer);
    RenderFrame frame;
    frame.camera = topDownCamera({0.5, 0.5, 0}, 1, 64);
    frame.worldPerPixel = px;
    DecorGeometry decor;
    addPolyline(decor, {{-30, 20, 0}, {30, 20, 0}}, false);
    DecorItem item;
    item.decor = renderer->uploadDecor(decor);
    item.colour = {1, 1, 1, 1};
    item.dash = Dash{4, 4};
    frame.decorations = {item};
    renderer->render(frame);
    const Image image = surface.read();
    int checked = 0;
    for (int x = -28; x <= 28; ++x) {
      const double m = std::fmod((x + 30) / px, 8.0);
      if (std::abs(m) < 0.6 || std::abs(m - 4) < 0.6 || std::abs(m - 8) < 0.6) continue;
      const PixelAt p = pixelOf(frame.camera, 1, {64, 64}, x, 20);
      const int a =
          std::max({image.at(p.x, p.y - 1).a, image.at(p.x, p.y).a, image.at(p.x, p.y + 1).a});
      EXPECT_EQ(a, m < 4 ? 255 : 0) << "x = " << x;
      ++checked;
    }
    EXPECT_GT(checked, 20);
  }
}

TEST_F(RendererPixels, GridLinesFadeOutBelowOneAndAHalfPixels) {
  // Seen from above at 1 mm a device pixel with pixel centres on whole millimetres.
  struct Case {
    double ratio;
    double major;
    int sub;
    int lowest, highest;  // the frame's largest alpha must lie in [lowest, highest]
  };
  const Case cases[] = {
      {1, 1.2, 1, 0, 0},      // 1.2 px apart: nothing
      {1, 1.45, 1, 0, 0},     // just under 1.5 px: nothing
      {1, 2.5, 1, 60, 200},   // between 1.5 and 3.5 px: half faded
      {1, 3.6, 1, 250, 255},  // beyond 3.5 px: full
      {2, 2.4, 1, 0, 0},      // 2.4 device pixels are 1.2 at a ratio of 2: nothing
      {2, 8, 1, 250, 255},
      {1, 40, 8, 250, 255},   // major lines stay when the minor ones (5 px) are also drawn
      {1, 40, 40, 250, 255},  // minor lines 1 px apart vanish, the major ones stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "ratio " << c.ratio << " major " << c.major << " sub " << c.sub);
    OffscreenSurface surface(*context_, {64 / c.ratio, 64 / c.ratio, c.ratio});
    auto renderer = makeRenderer(surface);
    ASSERT_TRUE(renderer);
    RenderFrame frame;
    frame.camera = topDownCamera({0.5, 0.5, 0}, 1, 64);
    frame.grid = GridItem{0.5, 0.5, 10000, 0, c.major, c.sub, {1, 1, 1, 1}};
    renderer->render(frame);
    const Image image = surface.read();
    ASSERT_EQ(image.width, 64);
    int highest = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) highest = std::max(highest, image.at(x, y).a);
    EXPECT_GE(highest, c.lowest);
    EXPECT_LE(highest, c.highest);
  }
}

TEST_F(RendererPixels, GridLinesAreAWholeHalfAndQuarterPixelWide) {
  // Major lines every 40 mm, four steps between them: the middle line (the subdivision is
  // even) half a pixel wide and the minor lines a quarter, so a line through a pixel's
  // centre covers that share of it.
  OffscreenSurface surface(*context_, {64, 64, 1});
  auto renderer = makeRenderer(surface);
  ASSERT_TRUE(renderer);
  RenderFrame frame;
  frame.camera = topDownCamera({0.5, 0.5, 0}, 1, 64);
  frame.grid = GridItem{0.5, 0.5, 10000, 0, 40, 4, {1, 1, 1, 1}};
  renderer->render(frame);
  const Image image = surface.read();
  struct Column {
    double x;
    double cover;
  };
  for (const Column& c : {Column{0, 1}, Column{20, 0.5}, Column{10, 0.25}, Column{-10, 0.25},
                          Column{5, 0}, Column{-3, 0}}) {
    SCOPED_TRACE(c.x);
    const PixelAt p = pixelOf(frame.camera, 1, {64, 64}, c.x, 3);
    EXPECT_NEAR(image.at(p.x, p.y).a, c.cover * 255, 2);
  }
}

TEST_F(RendererPixels, ABentBeltIsDrawnWhereTheCpuBendPutsIt) {
  // An HTD 5M belt on pulleys of 24 and 16 teeth, its strip started 3.3 pitches along the
  // path; its feature lines drawn from above at 0.5 mm a pixel.
  const BeltSpec& spec = beltForKey("HTD5M");
  const double RA = 24 * spec.p / (2 * kPi), RB = 16 * spec.p / (2 * kPi);
  const SnappedDistance snapped = snapDistance(RA, RB, 24, 16, spec.p, 60, false);
  BeltStripSource source;
  source.tooth = beltTooth(spec);
  source.a = spec.a;
  source.back = spec.back;
  source.pitch = spec.p;
  source.count = snapped.count;
  source.thickness = 6;
  source.bendRadius = RB;
  const SolidMesh strip = beltStrip(source, 0.05);
  BeltBend bend{chainPath(RA, RB, 24, 16, spec.p, snapped.d), 3.3};

  const double mm = 0.5;
  const DevicePixels size{256, 112};
  OffscreenSurface surface(*context_, {256, 112, 1});
  auto renderer = makeRenderer(surface);
  ASSERT_TRUE(renderer);
  RenderFrame frame;
  frame.camera = topDownCamera({snapped.d / 2 + 4, 0, 0}, mm, size.height);
  frame.colours = testColours({0, 0, 0, 0}, {1, 1, 1, 1});
  MeshItem item = meshItem(renderer->upload(strip));
  item.bend = bend;
  frame.meshes = {item};
  renderer->render(frame);
  const Image image = surface.read();

  // The segments of the feature lines as the CPU bends their ends, in pixels.
  const std::vector<float> lines = lineVertices(strip);
  struct Seg {
    double x0, y0, x1, y1;
  };
  std::vector<Seg> segs;
  auto toPixels = [&](std::size_t k, double& px, double& py) {
    const Vec3 p = bendPoint(bend, {lines[k * 3], lines[k * 3 + 1], lines[k * 3 + 2]});
    px = (p[0] - frame.camera.target[0]) / mm + size.width / 2.0 - 0.5;
    py = (p[1] - frame.camera.target[1]) / mm + size.height / 2.0 - 0.5;
  };
  for (std::size_t k = 0; k + 1 < lines.size() / 3; k += 2) {
    Seg s;
    toPixels(k, s.x0, s.y0);
    toPixels(k + 1, s.x1, s.y1);
    segs.push_back(s);
  }
  ASSERT_GT(segs.size(), 100u);
  // Every bent end has a drawn pixel by it…
  int missing = 0;
  for (const Seg& s : segs)
    if (image
            .brightestNear(static_cast<int>(std::lround(s.x0)), static_cast<int>(std::lround(s.y0)),
                           1)
            .a < 200)
      ++missing;
  EXPECT_EQ(missing, 0);
  // …and every drawn pixel lies on a bent segment.
  auto distanceTo = [](const Seg& s, double x, double y) {
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double len2 = dx * dx + dy * dy;
    const double t =
        len2 > 0 ? std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(s.x0 + t * dx - x, s.y0 + t * dy - y);
  };
  int lit = 0, astray = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y).a < 128) continue;
      ++lit;
      double best = 1e9;
      for (const Seg& s : segs) best = std::min(best, distanceTo(s, x, y));
      if (best > 1.2) ++astray;
    }
  EXPECT_GT(lit, 500);
  EXPECT_EQ(astray, 0);
}

TEST_F(RendererPixels, TheBackingStoreFollowsTheDevicePixelRatioUpToTwo) {
  struct Case {
    double ratio;
    DevicePixels backing;
  };
  for (const Case& c :
       {Case{1, {50, 30}}, Case{1.5, {75, 45}}, Case{2, {100, 60}}, Case{3, {100, 60}}}) {
    SCOPED_TRACE(c.ratio);
    OffscreenSurface surface(*context_, {50, 30, c.ratio});
    auto renderer = makeRenderer(surface);
    ASSERT_TRUE(renderer);
    RenderFrame frame;
    frame.camera = topDownCamera({0, 0, 0}, 1, 30);
    frame.colours = testColours({1, 1, 1, 1}, {0, 0, 0, 0});
    frame.meshes = {meshItem(renderer->upload(boxSolid(-100, -100, 100, 100, -1, 1)))};
    const FrameSize size = renderer->render(frame);
    EXPECT_EQ(size.draw, c.backing);
    EXPECT_EQ(surface.allocatedSize(), c.backing);
    EXPECT_TRUE(surface.complete());
    // The viewport is the whole backing store: its far corner is drawn.
    const Image image = surface.read();
    EXPECT_EQ(image.at(c.backing.width - 1, c.backing.height - 1).a, 255);
    EXPECT_EQ(image.at(0, 0).a, 255);
  }
}

TEST_F(RendererPixels, ASharedSurfaceOnlyGrows) {
  OffscreenSurface surface(*context_, {80, 60, 1, true});
  auto renderer = makeRenderer(surface);
  ASSERT_TRUE(renderer);
  RenderFrame frame;
  frame.camera = topDownCamera({0, 0, 0}, 1, 30);
  frame.colours = testColours({1, 1, 1, 1}, {0, 0, 0, 0});
  frame.meshes = {meshItem(renderer->upload(boxSolid(-100, -100, 100, 100, -1, 1)))};
  renderer->render(frame);
  surface.setLayout({40, 20, 1, true});
  const FrameSize size = renderer->render(frame);
  EXPECT_EQ(size.draw, (DevicePixels{40, 20}));
  EXPECT_EQ(surface.allocatedSize(), (DevicePixels{80, 60}));
  const Image image = surface.read();
  EXPECT_EQ(image.at(39, 19).a, 255);
  EXPECT_EQ(image.at(41, 21).a, 0);  // cleared, outside the viewport
  frame.fixedSize = DevicePixels{120, 10};
  renderer->render(frame);
  EXPECT_EQ(surface.allocatedSize(), (DevicePixels{120, 60}));
}

TEST_F(RendererPixels, MovingWhatWasUploadedUploadsNothing) {
  OffscreenSurface surface(*context_, {64, 64, 1});
  auto renderer = makeRenderer(surface);
  ASSERT_TRUE(renderer);
  const BeltSpec& spec = beltForKey("HTD5M");
  BeltStripSource source;
  source.tooth = beltTooth(spec);
  source.a = spec.a;
  source.back = spec.back;
  source.pitch = spec.p;
  source.count = 30;
  source.thickness = 6;
  source.bendRadius = 10;
  RenderFrame frame;
  frame.camera = topDownCamera({0, 0, 0}, 1, 64);
  frame.colours = testColours({0.5, 0.5, 0.5, 0.8}, {1, 1, 1, 1});
  MeshItem belt = meshItem(renderer->upload(beltStrip(source)));
  belt.bend = BeltBend{chainPath(12, 12, 15, 15, 5, 30), 0};
  MeshItem gear = meshItem(renderer->upload(defaultGearSolid()));
  DecorGeometry decor;
  addPolyline(decor, {{-20, 0, 4}, {20, 0, 4}}, false);
  DecorItem line;
  line.decor = renderer->uploadDecor(decor);
  line.colour = {1, 0, 0, 1};
  frame.meshes = {gear, belt};
  frame.decorations = {line};
  const RenderCounts before = renderer->counts();
  EXPECT_EQ(before.meshUploads, 2);
  EXPECT_EQ(before.decorUploads, 1);
  EXPECT_EQ(before.programBuilds, 4);
  std::vector<Image> frames;
  for (int k = 0; k < 4; ++k) {
    frame.meshes[0].model = multiply(translationMatrix(k * 3, 0, 0), rotationZMatrix(0.2 * k));
    frame.meshes[1].bend->s0 = 0.7 * k;
    frame.decorations[0].model = translationMatrix(0, k * 2, 0);
    renderer->render(frame);
    frames.push_back(surface.read());
  }
  const RenderCounts after = renderer->counts();
  EXPECT_EQ(after.meshUploads, before.meshUploads);
  EXPECT_EQ(after.decorUploads, before.decorUploads);
  EXPECT_EQ(after.bufferUploads, before.bufferUploads);
  EXPECT_EQ(after.programBuilds, before.programBuilds);
  EXPECT_EQ(after.frames, before.frames + 4);
  for (int k = 1; k < 4; ++k) EXPECT_NE(frames[k].rgba, frames[k - 1].rgba) << "frame " << k;

  // Disposed meshes are gone from the renderer and from what it draws.
  renderer->dispose(gear.mesh);
  EXPECT_EQ(renderer->faceVertexCount(gear.mesh), 0);
  EXPECT_GT(renderer->faceVertexCount(belt.mesh), 0);
}

}  // namespace
}  // namespace cw::testing
