// The info box over the stage: shown and hidden by the I key and the menu, kept in the
// storage, filled from the selection, placed in the corner and scrolling when too tall, and
// every value in it shown whole, whatever the object and the stage's size.
#include <QLabel>
#include <QTest>
#include <algorithm>

#include "core/app/warnings.h"
#include "core/model/train_edit.h"
#include "desktop/info_box.h"
#include "desktop/panel_style.h"
#include "desktop/stage_widget.h"
#include "shell_fixture.h"

namespace cw::desktop::testing {
namespace {

class InfoBoxTest : public ShellFixture {
 protected:
  bool has(const std::string& text) {
    const std::vector<std::string> texts = app->infoBox().texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(InfoBoxTest, TheIKeyShowsTheSelectionsRowsInTheCornerAndKeepsTheState) {
  startApp();
  InfoBox& box = app->infoBox();
  EXPECT_FALSE(box.isVisible());  // hidden at first
  app->store().select(1);
  app->stage().setFocus();
  QTest::keyClick(&app->window(), Qt::Key_I);
  ASSERT_TRUE(box.isVisible());
  EXPECT_EQ(platform->storage.get("cw3.info"), std::optional<std::string>("1"));
  const QSize stage = app->stage().size();
  EXPECT_EQ(box.geometry().width(), 290);
  EXPECT_EQ(box.geometry().top(), 55);
  EXPECT_EQ(box.geometry().right(), stage.width() - 16 - 1);
  EXPECT_LE(box.geometry().height(), stage.height() - 103);
  EXPECT_TRUE(has("#1 Spur Gear"));
  EXPECT_TRUE(has("Reference \u00D8"));
  EXPECT_TRUE(has("30 mm"));

  app->store().select(std::nullopt);
  EXPECT_EQ(box.texts(), std::vector<std::string>{"Select an object to see its details."});
  QTest::keyClick(&app->window(), Qt::Key_I);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(platform->storage.get("cw3.info"), std::optional<std::string>("0"));
}

TEST_F(InfoBoxTest, AContactRatioBelowOneIsInTheWarningColourAndTheWarningsFollow) {
  startApp();
  Store& store = app->store();
  int g2 = 0;
  store.edit("", [&](Document& d) {
    g2 = *addChildObject(d, 1, ObjectType::Gear);
    setConnection(d, g2, Connection::Mesh);
    for (int id : {1, g2}) d.objects.at(id).gear().shift = 1;
  });
  store.select(g2);
  app->setInfoShown(true);
  InfoBox& box = app->infoBox();
  ASSERT_TRUE(box.isVisible());
  const Theme theme = app->stage().options().style.theme;
  EXPECT_EQ(box.valueColour("Contact ratio"), themeQColor(theme, &ThemeColours::warning));
  EXPECT_NE(box.valueColour("Working pressure angle"), themeQColor(theme, &ThemeColours::warning));
  const std::vector<std::string> texts = box.texts();
  const std::vector<std::string> warnings = warningTexts(store.doc(), store.geo(), g2);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(texts.back(), "\u26A0 " + warnings.back());
  EXPECT_EQ(texts.back().rfind("\u26A0 Contact ratio ", 0), 0u);
}

TEST_F(InfoBoxTest, ATallBoxStopsAboveTheStagesBottomAndScrollsAShortOneShrinks) {
  app->window().resize(800, 600);
  startApp();
  // Each meshing child adds a mesh section and a tooth force section to the driver's box.
  app->store().edit("", [](Document& d) {
    for (int i = 0; i < 4; ++i) {
      const int id = *addChildObject(d, 1, ObjectType::Gear);
      setConnection(d, id, Connection::Mesh);
      d.objects.at(id).angle = i * 1.5;
    }
  });
  app->store().select(1);
  app->setInfoShown(true);
  InfoBox& box = app->infoBox();
  QTest::qWait(50);
  EXPECT_EQ(box.geometry().height(), app->stage().height() - 103);
  EXPECT_TRUE(box.scrolls());
  // The note alone fits: the box shrinks to it.
  app->store().select(std::nullopt);
  QTest::qWait(50);
  EXPECT_LT(box.geometry().height(), 100);
  EXPECT_FALSE(box.scrolls());
}

// Each object type whose rows are long, in a wide window and in the smallest one.
struct WholeValuesCase {
  const char* name;
  ObjectType type;
  Connection connection;
  bool smallest;
};

void PrintTo(const WholeValuesCase& c, std::ostream* os) { *os << c.name; }

class InfoBoxValuesTest : public ManualClockFixture,
                          public ::testing::WithParamInterface<WholeValuesCase> {};

TEST_P(InfoBoxValuesTest, EveryValueShowsWholeAndEveryLabelWhole) {
  const WholeValuesCase& c = GetParam();
  if (c.smallest) app->window().resize(kMinWindowWidth, kMinWindowHeight);
  Store& store = app->store();
  int id = 0;
  store.edit("", [&](Document& d) {
    id = *addChildObject(d, 1, c.type);
    setConnection(d, id, c.connection);
    // Both gears shifted: their contact ratio drops below one, a value in the warning colour.
    if (c.type == ObjectType::Gear) {
      for (int g : {1, id}) d.objects.at(g).gear().shift = 1;
    }
  });
  store.select(id);
  app->setInfoShown(true);
  advance(FrameLoop::kPeriodMs);
  const InfoBox& box = app->infoBox();
  ASSERT_TRUE(box.isVisible());
  const QSize stage = app->stage().size();
  EXPECT_GE(box.geometry().left(), 0);
  EXPECT_LE(box.width(), std::max(kInfoBoxWidth, stage.width() / 2));

  // The box shows the core's rows in their order, then the warnings.
  const InfoList rows = store.infoRows(id);
  std::vector<std::string> expected;
  for (const InfoRow& row : rows.rows) {
    expected.push_back(row.term);
    if (!row.heading) expected.push_back(row.value);
  }
  for (const std::string& w : warningTexts(store.doc(), store.geo(), id))
    expected.push_back("\u26A0 " + w);
  ASSERT_EQ(box.texts(), expected);

  const QWidget& viewport = box.viewport();
  const std::vector<const QLabel*> labels = box.labels();
  size_t at = 0;
  for (const InfoRow& row : rows.rows) {
    const QLabel& term = *labels[at++];
    // Wrapped or not, a label has the height of all its lines, and sits inside the box.
    const QRect termRect(term.mapTo(&viewport, QPoint()), term.size());
    EXPECT_GE(term.height(), term.heightForWidth(term.width())) << row.term;
    EXPECT_GE(termRect.left(), 0) << row.term;
    EXPECT_LE(termRect.right(), viewport.width() - 1) << row.term;
    if (row.heading) continue;
    // A value is never wrapped nor cut: the width of its text on one line, inside the box.
    const QLabel& value = *labels[at++];
    const QRect valueRect(value.mapTo(&viewport, QPoint()), value.size());
    EXPECT_GE(value.width(), value.fontMetrics().horizontalAdvance(value.text())) << row.value;
    EXPECT_GE(value.height(), value.fontMetrics().height()) << row.value;
    EXPECT_LE(valueRect.right(), viewport.width() - 1) << row.value;
    // Beside its label or beneath it, never over it.
    EXPECT_FALSE(valueRect.intersects(termRect)) << row.term << ": " << row.value;
  }
  if (c.type == ObjectType::Gear) {
    const Theme theme = app->stage().options().style.theme;
    EXPECT_EQ(box.valueColour("Contact ratio"), themeQColor(theme, &ThemeColours::warning));
  }
  // The planetary set's rows outgrow the smallest stage: the box scrolls, its values whole.
  if (c.type == ObjectType::Planetary && c.smallest) {
    EXPECT_TRUE(box.scrolls());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Objects, InfoBoxValuesTest,
    ::testing::Values(
        WholeValuesCase{"Chain", ObjectType::Chain, Connection::Axle, false},
        WholeValuesCase{"ChainSmallest", ObjectType::Chain, Connection::Axle, true},
        WholeValuesCase{"Belt", ObjectType::Belt, Connection::Axle, false},
        WholeValuesCase{"BeltSmallest", ObjectType::Belt, Connection::Axle, true},
        WholeValuesCase{"Planetary", ObjectType::Planetary, Connection::Axle, false},
        WholeValuesCase{"PlanetarySmallest", ObjectType::Planetary, Connection::Axle, true},
        WholeValuesCase{"RackSmallest", ObjectType::Rack, Connection::Mesh, true},
        WholeValuesCase{"RingSmallest", ObjectType::Internal, Connection::Mesh, true},
        WholeValuesCase{"LowContactRatioSmallest", ObjectType::Gear, Connection::Mesh, true}),
    [](const ::testing::TestParamInfo<WholeValuesCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cw::desktop::testing
