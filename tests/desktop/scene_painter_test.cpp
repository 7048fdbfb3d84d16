// Painting a small hand-built scene: the view box fit, even-odd holes, group opacity,
// display switches and clip paths.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "../core/views/solved_scene.h"
#include "core/common/math.h"
#include "core/views/theme_colours.h"
#include "desktop/scene_painter.h"

namespace cw::desktop {
namespace {

// An object group holding a 40 × 40 square body with a 20 × 20 square hole, centred on the
// world origin, under "scale(1,-1)", with a centre mark; view box 100 × 100 about the origin.
struct SquareScene {
  SceneTree tree;
  SceneNode* obj = nullptr;
  SceneNode* body = nullptr;
  SceneNode* mark = nullptr;
  SquareScene() {
    SceneNode& svg = tree.root();
    svg.setViewBox(-50, -50, 100, 100);
    SceneNode& world = svg.append(NodeKind::Group);
    world.setTransform(NodeTransform::scale(1, -1));
    obj = &world.append(NodeKind::Group);
    obj->setRole(StyleRole::ObjectGroup);
    obj->setDataId(1);
    body = &obj->append(NodeKind::Path);
    body->setRole(StyleRole::Body);
    body->setDataId(1);
    auto square = std::make_shared<ScenePath>();
    for (const double h : {20.0, 10.0}) {
      square->moveTo({-h, -h});
      square->lineTo({h, -h});
      square->lineTo({h, h});
      square->lineTo({-h, h});
      square->close();
    }
    body->setPath(square);
    mark = &obj->append(NodeKind::Path);
    mark->setRole(StyleRole::CenterMark, kHideMarks);
    auto line = std::make_shared<ScenePath>();
    line->moveTo({30, -40});
    line->lineTo({30, 40});
    mark->setPath(line);
  }
};

QImage paint(const SceneTree& tree, const PaintOptions& options, QSize size = {200, 100}) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter painter(&image);
  ScenePainter scenePainter;
  scenePainter.paint(painter, tree, QSizeF(size), options);
  return image;
}

QColor expected(const Rgba& over, const Rgba& under) {
  const double a = over.a;
  return QColor::fromRgbF(static_cast<float>(over.r * a + under.r * (1 - a)),
                          static_cast<float>(over.g * a + under.g * (1 - a)),
                          static_cast<float>(over.b * a + under.b * (1 - a)));
}

void expectNear(QRgb pixel, const QColor& want, int tolerance = 3) {
  EXPECT_NEAR(qRed(pixel), want.red(), tolerance);
  EXPECT_NEAR(qGreen(pixel), want.green(), tolerance);
  EXPECT_NEAR(qBlue(pixel), want.blue(), tolerance);
}

TEST(ViewToPixelsTest, TheViewBoxIsFittedWithItsAspectKeptAndCentred) {
  SquareScene s;
  const QTransform t = viewToPixels(s.tree.root(), QSizeF(200, 100));
  EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(100, 50));
  EXPECT_EQ(t.map(QPointF(-50, -50)), QPointF(50, 0));
  EXPECT_EQ(t.map(QPointF(50, 50)), QPointF(150, 100));
}

TEST(ScenePainterTest, BodiesAreFilledEvenOddOverTheScreenColour) {
  SquareScene s;
  for (const Theme theme : {Theme::Light, Theme::Dark}) {
    PaintOptions options;
    options.style.theme = theme;
    const QImage image = paint(s.tree, options);
    const Rgba screen = themeColours(theme).screen;
    const Rgba fill = themeColours(theme).gearFill;
    // World (15, 15) lies in the ring; the view maps 1 world unit to 1 pixel here.
    expectNear(image.pixel(115, 35), expected(fill, screen));
    expectNear(image.pixel(100, 50), expected(screen, screen));  // the hole
    expectNear(image.pixel(10, 50), expected(screen, screen));   // outside
  }
}

TEST(ScenePainterTest, SelectionDimmingAndHoverChangeTheFill) {
  SquareScene s;
  PaintOptions options;
  options.style.theme = Theme::Light;
  const Rgba screen = themeColours(Theme::Light).screen;
  s.obj->setObjectState(true, false, false);
  expectNear(paint(s.tree, options).pixel(115, 35),
             expected(themeColours(Theme::Light).gearSelected, screen));
  s.obj->setObjectState(false, false, false);
  options.style.hoveredId = 1;
  expectNear(paint(s.tree, options).pixel(115, 35),
             expected(themeColours(Theme::Light).gearHovered, screen));
  options.style.hoveredId.reset();
  s.obj->setObjectState(false, false, true);
  Rgba fill = themeColours(Theme::Light).gearFill;
  fill.a *= 0.3;
  expectNear(paint(s.tree, options).pixel(115, 35), expected(fill, screen));
}

TEST(ScenePainterTest, DisplaySwitchesHideTheirElements) {
  SquareScene s;
  PaintOptions options;
  options.style.theme = Theme::Light;
  const QColor screen = expected(themeColours(Theme::Light).screen, {});
  // The centre mark is a vertical line at world x = 30.
  const QImage shown = paint(s.tree, options);
  EXPECT_NE(QColor(shown.pixel(130, 70)), screen);
  options.hidden = kHideMarks;
  const QImage hidden = paint(s.tree, options);
  expectNear(hidden.pixel(130, 70), screen);
}

TEST(ScenePainterTest, ClipPathsCutTheirElements) {
  SquareScene s;
  PaintOptions options;
  // A clip path keeping only world x < 0 takes the right half away.
  SceneNode& defs = s.tree.root().insert(0, NodeKind::Defs);
  SceneNode& clip = defs.append(NodeKind::ClipPath);
  SceneNode& rect = clip.append(NodeKind::Rect);
  rect.setShape(-50, -50, 50, 100);
  s.obj->setClipRef(&clip);
  options.style.theme = Theme::Light;
  const QImage image = paint(s.tree, options);
  const Rgba screen = themeColours(Theme::Light).screen;
  expectNear(image.pixel(115, 35), expected(screen, screen));
  expectNear(image.pixel(85, 35), expected(themeColours(Theme::Light).gearFill, screen));
}

TEST(ScenePainterTest, AWheelFarLargerThanTheStageIsFilledWhereItLies) {
  // A disc of radius 1000 (64 Bézier arcs, with a hole of radius 500) seen 25 px to the unit:
  // 25,000 px across, so the painter cuts only the arcs near the stage into chords. Every
  // pixel more than 2.5 px from the rim must be filled or left as the circle says; an arc
  // replaced by a line where it crosses the stage would be off by up to 30 px.
  constexpr double R = 1000;
  constexpr int n = 64;
  const double step = 2 * kPi / n;
  // The middle of the first arc, where its chord would stray furthest from it.
  const double cx = R * std::cos(step / 2), cy = R * std::sin(step / 2);
  SceneTree tree;
  SceneNode& svg = tree.root();
  svg.setViewBox(cx - 2, -cy - 2, 4, 4);  // the world is drawn with y up
  SceneNode& world = svg.append(NodeKind::Group);
  world.setTransform(NodeTransform::scale(1, -1));
  SceneNode& obj = world.append(NodeKind::Group);
  obj.setRole(StyleRole::ObjectGroup);
  obj.setDataId(1);
  SceneNode& body = obj.append(NodeKind::Path);
  body.setRole(StyleRole::Body);
  body.setDataId(1);
  auto disc = std::make_shared<ScenePath>();
  for (const double r : {R, R / 2}) {
    const double k = 4.0 / 3 * std::tan(step / 4);
    auto at = [&](double a, double f) {
      return Point{r * (std::cos(a) - f * std::sin(a)), r * (std::sin(a) + f * std::cos(a))};
    };
    disc->moveTo(at(0, 0));
    for (int i = 0; i < n; ++i)
      disc->curveTo(at(i * step, k), at((i + 1) * step, -k), at((i + 1) * step, 0));
    disc->close();
  }
  body.setPath(disc);
  PaintOptions options;
  options.style.theme = Theme::Light;
  const QImage image = paint(tree, options);
  const Rgba screen = themeColours(Theme::Light).screen;
  const QColor inside = expected(themeColours(Theme::Light).gearFill, screen);
  const QColor outside = expected(screen, screen);
  int checked[2] = {0, 0};
  for (int py = 0; py < image.height(); ++py)
    for (int px = 0; px < image.width(); ++px) {
      const double x = (px + 0.5 - 100) / 25 + cx, y = -((py + 0.5 - 50) / 25 - cy);
      const double d = (std::hypot(x, y) - R) * 25;
      if (std::abs(d) < 2.5) continue;
      SCOPED_TRACE(::testing::Message() << px << "," << py);
      expectNear(image.pixel(px, py), d < 0 ? inside : outside);
      ++checked[d < 0];
    }
  EXPECT_GT(checked[0], 5000);
  EXPECT_GT(checked[1], 5000);
}

// Gears of 20 to 48 teeth on one shaft, smallest first, as the stage's scene draws them, seen
// whole on a 300 × 300 stage.
struct ShaftScene : SolvedScene {
  ShaftScene() : SolvedScene(false) {
    int parent = doc.rootId;
    doc.objects.at(parent).gear().N = 20;
    for (int n = 24; n <= 48; n += 4) {
      const int id = *addChildObject(doc, parent, ObjectType::Gear);
      setConnection(doc, id, Connection::Axle);
      doc.objects.at(id).gear().N = n;
      parent = id;
    }
    solveAndSync();
    tree.root().setViewBox(-60, -60, 120, 120);
    frame(0.3, 120.0 / 300);
  }
};

TEST(ScenePainterTest, WheelsHiddenUnderLargerOnesOnTheirShaftAreLeftOutUnseen) {
  ShaftScene shaft;
  const ObjectState& centre = shaft.kin.states.at(shaft.doc.rootId);
  ASSERT_EQ(centre.x, 0);
  ASSERT_EQ(centre.y, 0);
  const QSize size(300, 300);
  QImage full(size, QImage::Format_ARGB32_Premultiplied), lean = full;
  PaintOptions options;
  ScenePainter painter;
  {
    options.leaveOutHidden = false;
    QPainter p(&full);
    painter.paint(p, shaft.tree, QSizeF(size), options);
    EXPECT_EQ(painter.leftOut(), 0u);
  }
  {
    options.leaveOutHidden = true;
    QPainter p(&lean);
    painter.paint(p, shaft.tree, QSizeF(size), options);
  }
  // 20, 24 and 28 teeth lie inside the root circles of at least four larger wheels each.
  EXPECT_EQ(painter.leftOut(), 3u);
  // What showed of them under those wheels was less than half a level; only their bores'
  // edges, stacked under the same edges of the wheels above, may change.
  const double pxPerMm = 300.0 / 120;
  const double bore = shaft.geo.objects.at(shaft.doc.rootId).holes->extent * pxPerMm + 3;
  int checked = 0, worst = 0;
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      if (std::hypot(x + 0.5 - 150, y + 0.5 - 150) < bore) continue;
      const QRgb a = full.pixel(x, y), b = lean.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
      ++checked;
    }
  EXPECT_GT(checked, 80000);
  EXPECT_LE(worst, 2);
}

// Planetary sets stacked on one axle, each a little larger than the one before (as in a
// thousand-set document, fewer): rings and planets over each
// other at every turn, no two on one centre but the sun and ring of each set. Seen whole on
// a 600 × 600 stage.
struct StackedSetsScene : SolvedScene {
  explicit StackedSetsScene(int sets) : SolvedScene(false) {
    int parent = doc.rootId;
    for (int i = 0; i < sets; ++i) {
      const int id = *addChildObject(doc, parent, ObjectType::Planetary);
      setConnection(doc, id, Connection::Axle);
      PlanetaryRecord& set = doc.objects.at(id).planetary();
      set.sunN = 30;
      set.planetN = 30;
      set.ringN = 90;
      set.planets = 12;
      set.module = 1 + 0.01 * i;
      parent = id;
    }
    doc.selectedId.reset();
    solveAndSync();
    tree.root().setViewBox(-120, -120, 240, 240);
    frame(0.3, 240.0 / 600);
  }
};

TEST(ScenePainterTest, StackedPlanetarySetsHiddenUnderTheSetsAboveAreLeftOutUnseen) {
  StackedSetsScene stack(80);
  const QSize size(600, 600);
  QImage full(size, QImage::Format_ARGB32_Premultiplied), lean = full;
  PaintOptions options;
  ScenePainter painter;
  {
    options.leaveOutHidden = false;
    QPainter p(&full);
    painter.paint(p, stack.tree, QSizeF(size), options);
  }
  {
    options.leaveOutHidden = true;
    QPainter p(&lean);
    painter.paint(p, stack.tree, QSizeF(size), options);
  }
  // 40 sets of a ring, a sun and twelve planets: the lower sets' planets lie under enough
  // planets of the sets above. Counted on one centre only none would go.
  EXPECT_GE(painter.leftOut(), 100u);
  // What showed of them was less than half a level: only the suns' bores' edges, stacked
  // under the same edges of the suns above, may change.
  const double pxPerMm = 600.0 / 240;
  const double bore = 2 * pxPerMm + 3;
  int worst = 0;
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      if (std::hypot(x + 0.5 - 300, y + 0.5 - 300) < bore) continue;
      const QRgb a = full.pixel(x, y), b = lean.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 2);
}

}  // namespace
}  // namespace cw::desktop
