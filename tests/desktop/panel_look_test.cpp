// The panel as a new user first sees it, on the manual clock: a value too long for its field,
// and in each theme what a drop-down's open list, the scroll bars, the type icons and disabled
// buttons are drawn in, and what a change of theme keeps.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "core/model/train_edit.h"
#include "core/views/theme_colours.h"
#include "desktop/main_window.h"
#include "desktop/panel_style.h"
#include "desktop/panel_view.h"
#include "desktop/panel_widgets.h"
#include "desktop/stage_widget.h"
#include "desktop/value_field_widget.h"
#include "desktop_fixture.h"

namespace cw::desktop::testing {
namespace {

double contrast(const QColor& a, const QColor& b) {
  return contrastRatio({a.redF(), a.greenF(), a.blueF()}, {b.redF(), b.greenF(), b.blueF()});
}

// The pixel of `image` (a widget's grab) at a point of the widget.
QColor at(const QImage& image, QPoint p) {
  return QColor(image.pixel(p * image.devicePixelRatio()));
}

// The pixel of `area` in `image` that stands out most against `ground`.
QColor strongest(const QImage& image, const QRect& area, const QColor& ground) {
  QColor best = ground;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (const QColor c = at(image, {x, y}); contrast(c, ground) > contrast(best, ground))
        best = c;
  return best;
}

// The style may shade a fill by a step or two.
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
         std::abs(a.blue() - b.blue()) <= 6;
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
  app->stage().setFocus();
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
  // The click gave no input of the new widgets the keys: Space still starts and stops.
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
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
  // One frame, then the layouts it asked for.
  void settle() {
    advance(FrameLoop::kPeriodMs);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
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
    // The item's right end is empty; its strongest pixel is the text's.
    const QColor end = at(image, QPoint(r.right() - 2, r.center().y()));
    EXPECT_TRUE(near(end, ground))
        << row << ": " << end.name().toStdString() << " on " << ground.name().toStdString();
    // Smoothed glyph edges soften the strongest pixel below the palette's pair.
    EXPECT_GE(contrast(strongest(image, r.adjusted(0, 0, -1, 0), ground), ground), 3) << row;
  }
  combo.hidePopup();
}

TEST_P(PanelThemeTest, ChangingTheThemeKeepsThePanelsScrollPosition) {
  app->window().resize(kMinWindowWidth, kMinWindowHeight);
  for (int i = 0; i < 12; ++i) app->store().addChild(ObjectType::Gear);
  settle();
  QScrollBar* bar = app->window().panelArea().verticalScrollBar();
  ASSERT_GT(bar->maximum(), 200);
  bar->setValue(bar->maximum() / 2);
  const int kept = bar->value();
  const Theme next = GetParam() == Theme::Dark ? Theme::Light : Theme(int(GetParam()) + 1);
  app->store().editView([next](ViewSettings& v) { v.theme = next; });
  settle();
  ASSERT_EQ(app->stage().options().style.theme, next);
  EXPECT_EQ(bar->value(), kept);
}

TEST_P(PanelThemeTest, ScrollBarsAreDrawnInThePanelsColours) {
  app->window().resize(kMinWindowWidth, kMinWindowHeight);
  for (int i = 0; i < 14; ++i) app->store().addChild(ObjectType::Gear);
  settle();
  const QColor background = themeQColor(GetParam(), &ThemeColours::background);
  auto check = [&](QScrollBar& bar, const char* which) {
    SCOPED_TRACE(which);
    ASSERT_TRUE(bar.isVisible());
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(0);
    EXPECT_EQ(bar.width(), 8);
    // Grabbed with what lies beneath: the list's track lets the panel show through.
    MainWindow& w = app->window();
    const QImage image = w.grab(QRect(bar.mapTo(&w, QPoint()), bar.size())).toImage();
    // At the top, the handle; at the bottom, the track, which is the panel's own ground.
    const QColor track = at(image, {bar.width() / 2, bar.height() - 3});
    const QColor handle = at(image, {bar.width() / 2, 12});
    EXPECT_TRUE(near(track, background)) << track.name().toStdString();
    EXPECT_GE(contrast(handle, background), 1.5) << handle.name().toStdString();
  };
  check(*app->window().panelArea().verticalScrollBar(), "panel");
  check(*view().objectListArea()->verticalScrollBar(), "object list");
}

TEST_P(PanelThemeTest, TheCheckedTypeIconAndDisabledButtonsStayLegible) {
  settle();
  // The default document's driver is selected: a gear, which cannot be removed.
  QToolButton* gear = view().typeButton(ObjectType::Gear);
  ASSERT_NE(gear, nullptr);
  ASSERT_TRUE(gear->isChecked());
  QImage image = gear->grab().toImage();
  QColor ground = at(image, {3, 3});
  EXPECT_TRUE(near(ground, themeQColor(GetParam(), &ThemeColours::radioSelected)));
  EXPECT_GE(contrast(strongest(image, gear->rect().adjusted(4, 4, -4, -4), ground), ground), 3);

  QPushButton* remove = view().button("Remove");
  QPushButton* clear = view().button("Clear");
  ASSERT_FALSE(remove->isEnabled());
  ASSERT_TRUE(clear->isEnabled());
  auto textContrast = [](QPushButton& b) {
    const QImage image = b.grab().toImage();
    const QColor ground = at(image, {4, b.height() / 2});
    return contrast(strongest(image, b.rect().adjusted(4, 2, -4, -2), ground), ground);
  };
  // Plainly there, and plainly weaker than an enabled button's text.
  const double disabled = textContrast(*remove);
  EXPECT_GE(disabled, 1.8);
  EXPECT_LT(disabled, 0.85 * textContrast(*clear));
}

TEST_P(PanelThemeTest, OnlyTheRowCutByThePanelsEdgeIsFaded) {
  app->window().resize(kMinWindowWidth, kMinWindowHeight);
  settle();
  MainWindow& w = app->window();
  QScrollBar* bar = w.panelArea().verticalScrollBar();
  ASSERT_GT(bar->maximum(), 100);  // more below: the bottom fade shows
  bar->setValue(0);
  ScrollFade& fade = w.fade(false);
  ASSERT_DOUBLE_EQ(fade.opacity(), 1);
  const QImage faded = w.grab().toImage();
  fade.setOpacity(0);
  const QImage plain = w.grab().toImage();
  fade.setOpacity(1);
  // Every row in view but the one cut by the edge looks as it would without the fade: at
  // most a step of a channel where the gradient's faint end touches a row's last pixels.
  const QWidget* viewport = w.panelArea().viewport();
  const QRect inView(viewport->mapTo(&w, QPoint()), viewport->size());
  int cut = 0;
  for (const PanelSection& section : app->panel().sections())
    for (const auto& row : section.rows) {
      const QWidget* widget = view().rowWidget(*row);
      if (!widget || !widget->isVisible()) continue;
      const QRect r(widget->mapTo(&w, QPoint()), widget->size());
      if (!inView.intersects(r)) continue;
      int delta = 0;
      const QRect shown = r.intersected(inView);
      for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x) {
          const QColor a = at(faded, {x, y}), b = at(plain, {x, y});
          delta = std::max({delta, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                            std::abs(a.blue() - b.blue())});
        }
      if (inView.contains(r)) {
        EXPECT_LE(delta, 8) << row->label;
      } else if (r.bottom() > inView.bottom()) {
        ++cut;
        EXPECT_GT(delta, 8) << row->label << ": the row cut off fades";
      }
    }
  EXPECT_EQ(cut, 1);
}

INSTANTIATE_TEST_SUITE_P(Themes, PanelThemeTest,
                         ::testing::Values(Theme::Light, Theme::Blueprint, Theme::Dark),
                         [](const ::testing::TestParamInfo<Theme>& info) {
                           return std::string(keyOf(info.param));
                         });

}  // namespace
}  // namespace cw::desktop::testing
