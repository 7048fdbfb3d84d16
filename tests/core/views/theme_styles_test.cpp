// Theme variables, the CSS colour reader and the style table the painter applies.
#include "core/views/theme_styles.h"

#include <gtest/gtest.h>

#include "core/model/train_edit.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_2d.h"

namespace cw {
namespace {

void expectColour(const Rgba& c, double r, double g, double b, double a) {
  EXPECT_NEAR(c.r, r, 1e-9);
  EXPECT_NEAR(c.g, g, 1e-9);
  EXPECT_NEAR(c.b, b, 1e-9);
  EXPECT_NEAR(c.a, a, 1e-9);
}

TEST(ThemeColours, ParseEveryCssForm) {
  struct Case {
    const char* text;
    double r, g, b, a;
  };
  const Case cases[] = {
      {"#fff", 1, 1, 1, 1},
      {"#0071b8", 0, 113 / 255.0, 184 / 255.0, 1},
      {"#0071B880", 0, 113 / 255.0, 184 / 255.0, 128 / 255.0},
      {"#f008", 1, 0, 0, 136 / 255.0},
      {"rgba(0, 113, 184, .8)", 0, 113 / 255.0, 184 / 255.0, 0.8},
      {"rgb(238, 238, 238)", 238 / 255.0, 238 / 255.0, 238 / 255.0, 1},
      {"rgb(100% 0% 50% / 25%)", 1, 0, 0.5, 0.25},
      {"hsl(120, 100%, 50%)", 0, 1, 0, 1},
      {"hsla(240deg 100% 50% / .5)", 0, 0, 1, 0.5},
      {"  White ", 1, 1, 1, 1},
      {"rebeccapurple", 0x66 / 255.0, 0x33 / 255.0, 0x99 / 255.0, 1},
      {"transparent", 0, 0, 0, 0},
      {"no colour", 0, 0, 0, 1},
      {"#12", 0, 0, 0, 1},
      {"rgb(1,2)", 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    expectColour(parseColour(c.text), c.r, c.g, c.b, c.a);
  }
  const Rgba fallback{0.1, 0.2, 0.3, 0.4};
  EXPECT_EQ(parseColour("", fallback), fallback);
}

TEST(ThemeColours, VariablesOfTheThreeThemes) {
  EXPECT_EQ(themeValue(Theme::Blueprint, "--screen"), "#0071b8");
  EXPECT_EQ(themeValue(Theme::Dark, "--accent"), "#e8664f");
  EXPECT_EQ(themeValue(Theme::Light, "--gear-sel"), "rgba(118, 202, 255, .5)");
  // Only light defines the 3D fill and the selected belt opacity; dark has no belt opacity.
  EXPECT_TRUE(themeValue(Theme::Light, "--gear-fill-3d").has_value());
  EXPECT_FALSE(themeValue(Theme::Blueprint, "--gear-fill-3d").has_value());
  EXPECT_FALSE(themeValue(Theme::Dark, "--belt-opacity").has_value());
  EXPECT_FALSE(themeValue(Theme::Blueprint, "--belt-opacity-sel").has_value());
  EXPECT_FALSE(themeValue(Theme::Blueprint, "--nope").has_value());
  // Every value the blueprint theme defines is a colour or an opacity that reads.
  int defined = 0;
  for (const ThemeVariable& v : themeVariables()) {
    if (!v.blueprint) continue;
    ++defined;
    const std::string text = v.blueprint;
    if (text[0] == '.') continue;
    const Rgba c = parseColour(text, {9, 9, 9, 9});
    EXPECT_LE(c.r, 1) << v.name;
    EXPECT_FALSE(c == (Rgba{0, 0, 0, 1})) << v.name;  // no variable is black
  }
  EXPECT_EQ(defined, 25);
  EXPECT_STREQ(themeClass(Theme::Blueprint), "blueprint");
  // The 3D view's light solids are more transparent than its 2D bodies.
  EXPECT_LT(themeColour(Theme::Light, "--gear-fill-3d").a,
            themeColour(Theme::Light, "--gear-fill").a);
}

struct StyledScene {
  Document doc = createDocument();
  GeometryCache cache;
  SceneTree tree;
  SceneHost host = createStageTree(tree);
  Scene2D scene{host};
  int g2 = 0;
  StyledScene() {
    g2 = *addChildObject(doc, 1, ObjectType::Gear);
    doc.selectedId = 1;
    doc.settings.visibility = Visibility::Object;
    const Solution geo = solveGeometry(doc, cache);
    scene.sync(doc, geo, solveKinematics(doc, geo), {});
  }
  const SceneNode& in(int id, StyleRole role) { return *scene.objectGroup(id)->findRole(role); }
};

TEST(ThemeStyles, BlueprintTable) {
  StyledScene s;
  StyleState st;  // blueprint, nothing hovered, animation stopped
  const Rgba stroke = parseColour("#fefefe");

  const PaintStyle selBody = paintStyle(s.in(1, StyleRole::Body), st);
  EXPECT_EQ(selBody.fill, parseColour("rgba(51, 141, 204, .85)"));
  EXPECT_EQ(selBody.stroke, stroke);
  EXPECT_DOUBLE_EQ(selBody.strokePx, 1);
  EXPECT_EQ(selBody.join, LineJoin::Round);
  EXPECT_TRUE(selBody.evenOdd);
  EXPECT_EQ(paintStyle(s.in(s.g2, StyleRole::Body), st).fill, parseColour("rgba(0, 113, 184, .8)"));
  StyleState hover = st;
  hover.hoveredId = s.g2;
  EXPECT_EQ(paintStyle(s.in(s.g2, StyleRole::Body), hover).fill,
            parseColour("rgba(51, 141, 204, .6)"));
  hover.hoveredId = 1;  // the selection keeps its colour under the pointer
  EXPECT_EQ(paintStyle(s.in(1, StyleRole::Body), hover).fill, selBody.fill);

  // Guides: dashes in pixels and opacities by kind.
  const SceneNode& guides = s.in(1, StyleRole::Guides);
  struct G {
    std::size_t index;
    double opacity;
    std::vector<double> dash;
  };
  for (const G& g : {G{0, 0.2, {1, 3}}, G{1, 0.3, {2, 3}}, G{2, 0.5, {6, 4}}, G{3, 0.2, {1, 3}}}) {
    const PaintStyle p = paintStyle(*guides.children()[g.index], st);
    EXPECT_DOUBLE_EQ(p.opacity, g.opacity) << g.index;
    EXPECT_EQ(p.dashPx, g.dash) << g.index;
    EXPECT_FALSE(p.fill.has_value());
  }
  const PaintStyle mark = paintStyle(s.in(1, StyleRole::CenterMark), st);
  EXPECT_DOUBLE_EQ(mark.opacity, 0.85);
  const PaintStyle marker = paintStyle(s.in(1, StyleRole::Marker), st);
  EXPECT_EQ(marker.fill, stroke);
  EXPECT_FALSE(marker.stroke.has_value());
  EXPECT_DOUBLE_EQ(marker.gripPx, 14);
  StyleState running = st;
  running.animationStopped = false;
  EXPECT_DOUBLE_EQ(paintStyle(s.in(1, StyleRole::Marker), running).gripPx, 0);
  const PaintStyle label = paintStyle(*s.in(1, StyleRole::LabelGroup).children()[0], st);
  EXPECT_DOUBLE_EQ(label.strokePx, 0.8);
  EXPECT_EQ(label.cap, LineCap::Square);

  // Construction colours are fixed, whatever the theme.
  const SceneNode& curves = s.in(1, StyleRole::Curves);
  for (const auto& c : curves.children()) {
    const PaintStyle p = paintStyle(*c, st);
    EXPECT_DOUBLE_EQ(p.strokePx, 2.2);
    if (c->role() == StyleRole::SegInvolute) {
      EXPECT_EQ(p.stroke, parseColour("#2f7de1"));
    }
    if (c->role() == StyleRole::SegTrochoid) {
      EXPECT_EQ(p.stroke, parseColour("#f08c1a"));
    }
    if (c->role() == StyleRole::SegTipRoot) {
      EXPECT_EQ(p.stroke, parseColour("#9aa0a6"));
    }
    StyleState dark = st;
    dark.theme = Theme::Dark;
    EXPECT_EQ(paintStyle(*c, dark).stroke, p.stroke);
  }
  const SceneNode& nodes = s.in(1, StyleRole::Nodes);
  EXPECT_EQ(paintStyle(*nodes.children()[0], st).stroke, parseColour("#9b6bff"));
  EXPECT_DOUBLE_EQ(paintStyle(*nodes.children()[1], st).strokePx, 3.5);
  EXPECT_DOUBLE_EQ(paintStyle(*nodes.children()[2], st).strokePx, 4);
  EXPECT_EQ(paintStyle(*nodes.children()[2], st).stroke, stroke);

  // Dimmed objects (visibility "object", not selected) are drawn at 0.3.
  EXPECT_DOUBLE_EQ(paintStyle(*s.scene.objectGroup(s.g2), st).opacity, 0.3);
  EXPECT_DOUBLE_EQ(paintStyle(*s.scene.objectGroup(1), st).opacity, 1);
}

TEST(ThemeStyles, ThemesChangeColoursNotTheTree) {
  StyledScene s;
  const std::string before = sceneMarkup(s.tree.root());
  StyleState light;
  light.theme = Theme::Light;
  StyleState dark;
  dark.theme = Theme::Dark;
  EXPECT_EQ(paintStyle(s.in(s.g2, StyleRole::Body), light).fill,
            parseColour("rgba(238, 238, 238, .8)"));
  EXPECT_EQ(paintStyle(s.in(s.g2, StyleRole::Body), dark).stroke, parseColour("#ccc"));
  EXPECT_EQ(sceneMarkup(s.tree.root()), before);
}

TEST(ThemeStyles, BeltOpacityFallsBack) {
  SceneTree tree;
  SceneNode& obj = tree.root().append(NodeKind::Group);
  obj.setRole(StyleRole::ObjectGroup).setObjectState(true, false, false);
  SceneNode& belt = obj.append(NodeKind::Group);
  belt.setRole(StyleRole::BeltGroup);
  const std::pair<Theme, double> cases[] = {
      {Theme::Light, 0.75}, {Theme::Blueprint, 0.85}, {Theme::Dark, 1}};
  for (const auto& [theme, opacity] : cases) {
    StyleState st;
    st.theme = theme;
    EXPECT_DOUBLE_EQ(paintStyle(belt, st).opacity, opacity);
  }
  obj.setObjectState(false, false, false);
  StyleState light;
  light.theme = Theme::Light;
  EXPECT_DOUBLE_EQ(paintStyle(belt, light).opacity, 0.4);
}

}  // namespace
}  // namespace cw
