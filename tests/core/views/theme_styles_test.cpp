// The theme colours and the style table the painter applies.
#include "core/views/theme_styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/model/train_edit.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_2d.h"
#include "solved_scene.h"

namespace cw {
namespace {

TEST(ThemeColours, EveryStateCanBeToldApart) {
  for (Theme theme : {Theme::Light, Theme::Blueprint, Theme::Dark}) {
    SCOPED_TRACE(static_cast<int>(theme));
    const ThemeColours& c = themeColours(theme);
    // A selected or hovered body shows against a plain one and against each other.
    EXPECT_NE(c.gearSelected, c.gearFill);
    EXPECT_NE(c.gearHovered, c.gearFill);
    EXPECT_NE(c.gearHovered, c.gearSelected);
    EXPECT_NE(c.chainSelected, c.gearFill);
    // Lines and texts on their grounds.
    EXPECT_NE(c.stroke, c.screen);
    EXPECT_NE(c.grid, c.screen);
    EXPECT_NE(c.text, c.background);
    EXPECT_NE(c.controlText, c.control);
    EXPECT_NE(c.hoverText, c.hover);
    EXPECT_NE(c.listSelectedText, c.listSelected);
    EXPECT_NE(c.radioSelectedText, c.radioSelected);
    // Bodies let what lies beneath show through; the stage itself is opaque.
    EXPECT_LT(c.gearFill.a, 1);
    EXPECT_EQ(c.screen.a, 1);
  }
  EXPECT_NE(themeColours(Theme::Light).screen, themeColours(Theme::Dark).screen);
}

TEST(ThemeColours, ContrastRatioFollowsWcag) {
  const Rgba black = rgb8(0, 0, 0), white = rgb8(255, 255, 255);
  EXPECT_NEAR(relativeLuminance(white), 1, 1e-12);
  EXPECT_NEAR(relativeLuminance(black), 0, 1e-12);
  EXPECT_NEAR(contrastRatio(black, white), 21, 1e-9);
  EXPECT_NEAR(contrastRatio(white, black), 21, 1e-9);
  EXPECT_NEAR(contrastRatio(white, white), 1, 1e-12);
  // #777 on white is the usual example of a grey just short of 4.5:1; #767676 passes.
  EXPECT_NEAR(contrastRatio(rgb8(0x77, 0x77, 0x77), white), 4.48, 0.005);
  EXPECT_GT(contrastRatio(rgb8(0x76, 0x76, 0x76), white), 4.5);
  // The linear part of the transfer curve: a dark channel counts as itself over 12.92.
  EXPECT_NEAR(relativeLuminance(rgb8(0, 10, 0)), 0.7152 * (10 / 255.0) / 12.92, 1e-12);
}

TEST(ThemeColours, TextsReadOnTheirGroundsAndDisabledTextIsWeakerButThere) {
  for (Theme theme : {Theme::Light, Theme::Blueprint, Theme::Dark}) {
    SCOPED_TRACE(static_cast<int>(theme));
    const ThemeColours& c = themeColours(theme);
    // A drop-down's open list shows the panel's text on its background, the chosen item in
    // the list's selection colours: both at least WCAG's 4.5:1 for text.
    EXPECT_GE(contrastRatio(c.text, c.background), 4.5);
    EXPECT_GE(contrastRatio(c.listSelectedText, c.listSelected), 4.5);
    // A checked type icon is drawn in the checked button's text colour.
    EXPECT_GE(contrastRatio(c.radioSelectedText, c.radioSelected), 3);
    const double enabled = contrastRatio(c.controlText, c.control);
    const double disabled = contrastRatio(c.controlDisabledText, c.control);
    EXPECT_GE(disabled, 2);
    EXPECT_LT(disabled, enabled * 0.8);
  }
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
    doc.settings.view.visibility = Visibility::Object;
    const Solution geo = solveGeometry(doc, cache);
    scene.sync(doc, geo, solveKinematics(doc, geo), {});
  }
  const SceneNode& in(int id, StyleRole role) { return *scene.objectGroup(id)->findRole(role); }
};

TEST(ThemeStyles, ObjectStatesPickTheirColours) {
  StyledScene s;
  StyleState st;  // blueprint, nothing hovered, animation stopped
  const ThemeColours& c = themeColours(Theme::Blueprint);

  const PaintStyle selBody = paintStyle(s.in(1, StyleRole::Body), st);
  EXPECT_EQ(selBody.fill, c.gearSelected);
  EXPECT_EQ(selBody.stroke, c.stroke);
  EXPECT_TRUE(selBody.evenOdd);
  EXPECT_EQ(paintStyle(s.in(s.g2, StyleRole::Body), st).fill, c.gearFill);
  StyleState hover = st;
  hover.hoveredId = s.g2;
  EXPECT_EQ(paintStyle(s.in(s.g2, StyleRole::Body), hover).fill, c.gearHovered);
  hover.hoveredId = 1;  // the selection keeps its colour under the pointer
  EXPECT_EQ(paintStyle(s.in(1, StyleRole::Body), hover).fill, selBody.fill);

  // Guides fade by kind: the reference circle shows most.
  const SceneNode& guides = s.in(1, StyleRole::Guides);
  double refOpacity = 0, othersOpacity = 0;
  for (const auto& g : guides.children()) {
    const PaintStyle p = paintStyle(*g, st);
    EXPECT_FALSE(p.fill.has_value());
    EXPECT_FALSE(p.dashPx.empty());
    double& slot = g->role() == StyleRole::GuideRef ? refOpacity : othersOpacity;
    slot = std::max(slot, p.opacity);
  }
  EXPECT_GT(refOpacity, othersOpacity);
  // The tooth-0 marker is grabbed by a wider grip only while the train stands.
  const PaintStyle marker = paintStyle(s.in(1, StyleRole::Marker), st);
  EXPECT_EQ(marker.fill, c.stroke);
  EXPECT_GT(marker.gripPx, 0);
  StyleState running = st;
  running.animationStopped = false;
  EXPECT_DOUBLE_EQ(paintStyle(s.in(1, StyleRole::Marker), running).gripPx, 0);

  // Construction colours are fixed, whatever the theme, and tell the curve kinds apart.
  const SceneNode& curves = s.in(1, StyleRole::Curves);
  std::vector<std::pair<StyleRole, Rgba>> seen;
  for (const auto& curve : curves.children()) {
    const PaintStyle p = paintStyle(*curve, st);
    ASSERT_TRUE(p.stroke.has_value());
    for (const auto& [role, other] : seen)
      if (role != curve->role()) {
        EXPECT_NE(*p.stroke, other);
      }
    seen.emplace_back(curve->role(), *p.stroke);
    StyleState dark = st;
    dark.theme = Theme::Dark;
    EXPECT_EQ(paintStyle(*curve, dark).stroke, p.stroke);
  }
  EXPECT_GE(seen.size(), 2u);

  // Dimmed objects (visibility "object", not selected) are drawn at 0.3.
  EXPECT_DOUBLE_EQ(paintStyle(*s.scene.objectGroup(s.g2), st).opacity, 0.3);
  EXPECT_DOUBLE_EQ(paintStyle(*s.scene.objectGroup(1), st).opacity, 1);
}

TEST(ThemeStyles, ThemesChangeColoursNotTheTree) {
  StyledScene s;
  const std::vector<NodeContent> before = contentOf(s.tree.root());
  s.tree.log().clear();
  StyleState light;
  light.theme = Theme::Light;
  StyleState dark;
  dark.theme = Theme::Dark;
  EXPECT_EQ(paintStyle(s.in(s.g2, StyleRole::Body), light).fill,
            themeColours(Theme::Light).gearFill);
  EXPECT_EQ(paintStyle(s.in(s.g2, StyleRole::Body), dark).stroke, themeColours(Theme::Dark).stroke);
  EXPECT_NE(themeColours(Theme::Light).gearFill, themeColours(Theme::Dark).gearFill);
  EXPECT_EQ(contentOf(s.tree.root()), before);
  EXPECT_EQ(s.tree.log().otherWrites + s.tree.log().transformWrites, 0u);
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
