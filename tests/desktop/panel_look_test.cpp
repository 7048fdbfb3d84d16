// The panel as a new user first sees it, on the manual clock: a value too long for its field,
// and in each theme what a drop-down's open list, the scroll bars, the type icons and disabled
// buttons are drawn in, and what a change of theme keeps.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "core/model/train_edit.h"
#include "core/views/theme_colours.h"
#include "desktop/panel_style.h"
#include "desktop/panel_view.h"
#include "desktop/panel_widgets.h"
#include "desktop/stage_widget.h"
#include "desktop/value_field_widget.h"
#include "desktop_fixture.h"

namespace cw::desktop::testing {
namespace {

// WCAG's relative luminance of an opaque sRGB colour.
double luminance(const QColor& c) {
  auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The style may shade a fill by a step or two.
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
         std::abs(a.blue() - b.blue()) <= 6;
}

TEST(ContrastRatio, FollowsWcag) {
  EXPECT_NEAR(contrast(Qt::black, Qt::white), 21, 1e-9);
  EXPECT_NEAR(contrast(Qt::white, Qt::white), 1, 1e-9);
  // #777 on white is the usual example just below 4.5.
  EXPECT_NEAR(contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

TEST(ValueFieldLook, AValueTooLongShowsItsStartAndAnEllipsisUntilFocused) {
  ValueFieldOptions options;
  options.quantity = Quantity::Length;
  options.get = [] { return 23.28; };
  options.set = [](double, ValueFlags) {};
  options.suffix = [] { return std::string("7 teeth"); };
  ValueField field(options);
  QWidget window;
  ValueFieldWidget widget(
      field, [] { return 0.0; }, false, &window);
  widget.setFixedWidth(100);
  window.show();
  QCoreApplication::processEvents();
  ValueInput& input = widget.input();
  input.clearFocus();  // the window's only input took the focus when it was shown
  ASSERT_EQ(input.text(), "23.28 mm (7 teeth)");
  const QString shown = input.shownText();
  ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  // The start, cut where the room ends: never a tail that reads as another number.
  EXPECT_TRUE(input.text().startsWith(shown.chopped(1))) << shown.toStdString();
  EXPECT_GE(shown.size(), 6) << shown.toStdString();
  EXPECT_LE(input.fontMetrics().horizontalAdvance(shown), input.textArea().width());

  // Drawn as an input of the same size holding only the cut text would be.
  QLineEdit plain(shown, &window);
  plain.setGeometry(QRect(QPoint(0, 40), input.size()));
  plain.setCursorPosition(0);
  plain.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(input.grab().toImage(), plain.grab().toImage());

  // Being typed into, the whole text is there to edit; left, it is cut again.
  window.activateWindow();
  input.setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(input.hasFocus());
  EXPECT_EQ(input.shownText(), input.text());
  input.clearFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(input.shownText(), shown);
  // Room enough: the text whole.
  widget.setFixedWidth(400);
  QCoreApplication::processEvents();
  EXPECT_EQ(input.shownText(), input.text());
}

class ObjectListLook : public ManualClockFixture {
 protected:
  // One frame, then the layouts it asked for.
  void settle() {
    advance(FrameLoop::kPeriodMs);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

TEST_F(ObjectListLook, ALongTrainScrollsInABoundedListThatFollowsTheSelection) {
  // A serial train of 300 gears, each on the axle of the one before.
  Store& store = app->store();
  store.edit("", [](Document& d) {
    int parent = d.rootId;
    for (int i = 0; i < 299; ++i) {
      parent = *addChildObject(d, parent, ObjectType::Gear);
      setConnection(d, parent, Connection::Axle);
    }
  });
  store.select(store.doc().rootId);
  settle();
  PanelView& panel = app->panelView();
  ObjectListArea* area = panel.objectListArea();
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->list().lines().size(), 300u);
  const ObjectListWidget& list = area->list();
  // At most ten lines tall, the rest reached by scrolling the list.
  const int most = list.lineRect(ObjectListArea::kMostLines).top() + 2;
  EXPECT_EQ(area->height(), most);
  EXPECT_EQ(area->verticalScrollBar()->maximum(), list.height() - most);
  // The selection's own rows follow close below, not thousands of pixels further down.
  const PanelRow& firstProperty = *app->panel().section(SectionId::Properties).rows.front();
  const QWidget* properties = panel.rowWidget(firstProperty);
  ASSERT_NE(properties, nullptr);
  const int listBottom = area->mapTo(&panel, QPoint(0, area->height())).y();
  EXPECT_LT(properties->mapTo(&panel, QPoint()).y() - listBottom, 400);
  // Every line's own text starts well inside the list, however deep its layer.
  for (int i = 0; i < 300; ++i) EXPECT_LT(list.textLeft(i), list.width() / 2) << i;

  // Selected elsewhere (on the stage), a line far down is brought into view.
  const auto inView = [](const ObjectListArea& a, int index) {
    const QRect line = a.list().lineRect(index);
    const QRect shown(QPoint(0, a.verticalScrollBar()->value()), a.viewport()->size());
    return shown.contains(line);
  };
  const int far = list.lines()[250].id;
  store.select(far);
  settle();
  area = panel.objectListArea();
  EXPECT_TRUE(inView(*area, 250));
  const int top = area->verticalScrollBar()->value();
  EXPECT_GT(top, 0);

  // A click on another line in view selects it; the widgets are built again for it, and the
  // list stays where it was under the pointer.
  const QRect next = area->list().lineRect(248);
  QTest::mouseClick(&area->list(), Qt::LeftButton, {}, next.center());
  settle();
  EXPECT_EQ(store.doc().selectedId, std::optional<int>(area->list().lines()[248].id));
  area = panel.objectListArea();
  EXPECT_EQ(area->verticalScrollBar()->value(), top);
  EXPECT_TRUE(area->list().lines()[248].selected);
}

class PanelThemeTest : public ManualClockFixture, public ::testing::WithParamInterface<Theme> {
 protected:
  void SetUp() override {
    ManualClockFixture::SetUp();
    const Theme theme = GetParam();
    app->store().editView([theme](ViewSettings& v) { v.theme = theme; });
    advance(FrameLoop::kPeriodMs);
    ASSERT_EQ(app->stage().options().style.theme, theme);
  }
  PanelView& view() { return app->panelView(); }
  QComboBox& holeType() {
    const PanelRow* row = app->panel().findRow(SectionId::Holes, "Type:");
    EXPECT_NE(row, nullptr);
    auto* combo = view().rowWidget(*row)->findChild<QComboBox*>();
    EXPECT_NE(combo, nullptr);
    return *combo;
  }
};

TEST_P(PanelThemeTest, AnOpenDropDownsItemsReadAgainstItsList) {
  QComboBox& combo = holeType();
  combo.showPopup();
  QCoreApplication::processEvents();
  QAbstractItemView& list = *combo.view();
  ASSERT_TRUE(list.isVisible());
  const QPalette& pal = list.palette();
  EXPECT_GE(contrast(pal.color(QPalette::Text), pal.color(QPalette::Base)), 4.5);
  EXPECT_GE(contrast(pal.color(QPalette::HighlightedText), pal.color(QPalette::Highlight)), 4.5);
  EXPECT_EQ(pal.color(QPalette::Base), themeQColor(GetParam(), &ThemeColours::background));

  // The list is drawn in those colours: the chosen item on the highlight, the others on the
  // list's base, and the text of each reads against its ground.
  const QImage image = list.viewport()->grab().toImage();
  ASSERT_GE(combo.count(), 2);
  ASSERT_EQ(list.currentIndex().row(), combo.currentIndex());
  for (int row : {combo.currentIndex(), combo.currentIndex() + 1}) {
    const bool chosen = row == combo.currentIndex();
    const QColor ground = pal.color(chosen ? QPalette::Highlight : QPalette::Base);
    const QRect r = list.visualRect(list.model()->index(row, 0));
    const qreal dpr = image.devicePixelRatio();
    // The item's right end is empty; its strongest pixel is the text's.
    const QColor end(image.pixel(QPoint(r.right() - 2, r.center().y()) * dpr));
    EXPECT_TRUE(near(end, ground))
        << row << ": " << end.name().toStdString() << " on " << ground.name().toStdString();
    QColor strongest = ground;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x < r.right(); ++x) {
        const QColor c(image.pixel(QPoint(x, y) * dpr));
        if (contrast(c, ground) > contrast(strongest, ground)) strongest = c;
      }
    // Smoothed glyph edges soften the strongest pixel below the palette's pair.
    EXPECT_GE(contrast(strongest, ground), 3) << row;
  }
  combo.hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Themes, PanelThemeTest,
                         ::testing::Values(Theme::Light, Theme::Blueprint, Theme::Dark),
                         [](const ::testing::TestParamInfo<Theme>& info) {
                           return std::string(keyOf(info.param));
                         });

}  // namespace
}  // namespace cw::desktop::testing
