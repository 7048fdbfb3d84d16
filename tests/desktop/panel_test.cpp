// The side panel's widgets in the running application: buttons, the object list, value
// fields with their keys and steppers, the type bar, the visibility radio group, the scroll
// fades and the title.
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "core/model/train_edit.h"
#include "desktop/panel_view.h"
#include "desktop/panel_widgets.h"
#include "desktop/value_field_widget.h"
#include "desktop_fixture.h"

namespace cw::desktop::testing {
namespace {

// Drives the side panel of a running application with synthetic clicks and keys, then checks the
// outcome both in the document store and in the widgets. SetUp starts the application before each
// PanelTest case; the helpers then look up widgets through the view and read the document through
// the store. Some changes rebuild the rows and their widgets, and layout is left to the event
// loop. So the tests spin or wait before they measure, and fetch a widget again after a rebuild
// instead of keeping the old pointer. The title test at the end needs no application and works on
// a widget of its own.
class PanelTest : public DesktopFixture {
 protected:
  void SetUp() override {
    DesktopFixture::SetUp();
    startApp();
  }
  PanelView& view() { return app->panelView(); }
  Store& store() { return app->store(); }
  // The ASSERT leaves only this helper: when no button has the text, the failure is recorded and
  // the click skipped, but the calling test runs on.
  void press(const QString& text) {
    QPushButton* button = view().button(text);
    ASSERT_NE(button, nullptr) << text.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The row is taken by position, so the label check reports a panel whose first drive row is no
  // longer the speed. The reference points to a widget held by the view and is good only until the
  // rows are rebuilt.
  ValueFieldWidget& speedField() {
    const PanelRow* row = app->panel().driveRows(0).at(0);
    EXPECT_EQ(row->label, "Speed:");
    ValueFieldWidget* field = view().field(*row);
    EXPECT_NE(field, nullptr);
    return *field;
  }
  // Focuses the input and waits until the field has selected its text, as after a click.
  void focus(ValueFieldWidget& field) {
    field.input().setFocus();
    // The selection matters for what follows: typed keys replace selected text, so "2*6" becomes
    // the whole input instead of being inserted into "6 rpm".
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.input().hasSelectedText(); }, 1000));
  }
  double rpm() { return store().doc().drives.at(0).rpm; }
};

TEST_F(PanelTest, AddNewRemoveAndClearWorkThroughTheirButtons) {
  ASSERT_NE(view().objectList(), nullptr);
  EXPECT_EQ(view().objectList()->lines().size(), 1u);
  // The default document starts with the driver selected, which cannot be removed.
  EXPECT_FALSE(view().button("Remove")->isEnabled());

  press("Add New");
  press("Add New");
  ASSERT_EQ(store().doc().objects.size(), 3u);
  // Read without running the event loop, so the list must already show the new lines when the
  // click returns.
  ASSERT_EQ(view().objectList()->lines().size(), 3u);
  EXPECT_TRUE(view().button("Remove")->isEnabled());

  press("Remove");  // the last gear added is selected: it goes
  EXPECT_EQ(store().doc().objects.size(), 2u);
  EXPECT_EQ(view().objectList()->lines().size(), 2u);

  press("Clear");
  EXPECT_EQ(store().doc().objects.size(), 1u);
  // One undo brings back the two objects that were there before Clear (2, then 1, then 2 again),
  // so Clear is a single step and the earlier Remove stays done.
  store().undo();
  EXPECT_EQ(store().doc().objects.size(), 2u);
  EXPECT_EQ(view().objectList()->lines().size(), 2u);
}

TEST_F(PanelTest, AClickOnALineSelectsItsObjectAndOnTheSelectedLineClearsTheSelection) {
  press("Add New");
  ObjectListWidget* list = view().objectList();
  ASSERT_EQ(list->lines().size(), 2u);
  // The id is copied out because the line it comes from may be gone once the selection changes.
  const int driver = list->lines()[0].id;
  QTest::mouseClick(list, Qt::LeftButton, {}, list->lineRect(0).center());
  EXPECT_EQ(store().doc().selectedId, std::optional<int>(driver));
  spin(20);  // a new selection rebuilds the rows and their widgets, laid out by the loop
  list = view().objectList();
  EXPECT_TRUE(list->lines()[0].selected);
  EXPECT_FALSE(list->lines()[1].selected);

  QTest::mouseClick(list, Qt::LeftButton, {}, list->lineRect(0).center());
  EXPECT_FALSE(store().doc().selectedId);
  // Below the last line nothing happens.
  spin(20);
  list = view().objectList();
  // The lowest pixel row of the widget lies below its lines. The selection is already empty here,
  // so a click wrongly matched to a line would show up as a selected id.
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(5, list->height() - 1));
  EXPECT_FALSE(store().doc().selectedId);
}

TEST_F(PanelTest, DeepLayersIndentNoFurtherAndShowTheirNumber) {
  // A serial train of 300 gears, each on the axle of the one before: 300 layers.
  store().edit("", [](Document& d) {
    int parent = d.rootId;
    // Each new gear becomes the parent of the next, which gives a chain and not 299 siblings. With
    // the root that makes 300 lines, at levels 0 to 299.
    for (int i = 0; i < 299; ++i) {
      parent = *addChildObject(d, parent, ObjectType::Gear);
      setConnection(d, parent, Connection::Axle);
    }
  });
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return view().objectList() && view().objectList()->lines().size() == 300u; }, 5000));
  const ObjectListWidget& list = *view().objectList();
  // The text position is compared with half the list's width below, which means something only
  // once the layout has given the list its real width.
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.width() >= 200; }, 3000)) << list.width();
  int deepest = 0;
  for (int i = 0; i < 300; ++i) {
    const ObjectLine& line = list.lines()[i];
    deepest = std::max(deepest, line.level);
    bool layerShown = false;
    const int left = list.textLeft(i, &layerShown);
    // Level 8 is the last one shown by indentation alone; from level 9 on the line carries its
    // layer number.
    EXPECT_EQ(layerShown, line.level > 8) << line.level;
    EXPECT_LT(left, list.width() / 2) << line.level;
  }
  EXPECT_EQ(deepest, 299);
  // Valid indices end at 299, so 300 is the first one past the end and yields -1 instead of a
  // position.
  EXPECT_EQ(list.textLeft(300), -1);
}

TEST_F(PanelTest, AnUnfocusedFieldShowsTheStartOfItsText) {
  ValueFieldWidget& field = speedField();
  store().edit("", [](Document& d) { d.drives[0].rpm = 987654.321; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return field.input().text().startsWith("987654"); }, 3000));
  // A line edit scrolls to keep its cursor in view, so a cursor at 0 is what makes the leading
  // digits of a long value visible.
  EXPECT_EQ(field.input().cursorPosition(), 0);
  // Left after typing, the field shows its start again.
  focus(field);
  QTest::keyClicks(&field.input(), "123456.789");
  QTest::keyClick(&field.input(), Qt::Key_Return);
  // Return alone does not leave the field, so the focus is moved to the stage to trigger the jump
  // back to the start.
  app->stage().setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !field.input().hasFocus(); }, 3000));
  EXPECT_EQ(field.input().text(), "123456.789 rpm");
  EXPECT_EQ(field.input().cursorPosition(), 0);
}

TEST_F(PanelTest, TheSpeedFieldCommitsOnEnterKeepsTheValueOnErrorsAndRestoresOnEscape) {
  ValueFieldWidget& field = speedField();
  EXPECT_EQ(field.input().text(), "6 rpm");

  focus(field);
  // The input takes an expression: 2*6 is evaluated to 12 and the text is then written anew with
  // its unit.
  QTest::keyClicks(&field.input(), "2*6");
  QTest::keyClick(&field.input(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(rpm(), 12);
  EXPECT_EQ(field.input().text(), "12 rpm");
  EXPECT_TRUE(field.input().hasSelectedText());

  field.input().selectAll();
  // The number equals the current speed, so the unchanged rpm alone proves little; the error
  // property and the replaced tooltip show that the unknown unit was rejected.
  QTest::keyClicks(&field.input(), "12 apples");
  QTest::keyClick(&field.input(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(rpm(), 12);
  EXPECT_TRUE(field.input().property("error").toBool());
  EXPECT_NE(field.input().toolTip(), QString(kValueFieldTitle));

  field.input().selectAll();
  QTest::keyClicks(&field.input(), "30");
  // Losing the focus normally commits the typed text, so Escape has to discard the 30 before it
  // gives up the focus; otherwise the speed would become 30.
  QTest::keyClick(&field.input(), Qt::Key_Escape);
  EXPECT_DOUBLE_EQ(rpm(), 12);
  EXPECT_EQ(field.input().text(), "12 rpm");
  EXPECT_FALSE(field.input().hasFocus());

  // Arrow keys step; undo takes the steps back one by one.
  focus(field);
  QTest::keyClick(&field.input(), Qt::Key_Up);
  EXPECT_GT(rpm(), 12);
  QTest::keyClick(&field.input(), Qt::Key_Down);
  EXPECT_DOUBLE_EQ(rpm(), 12);
}

TEST_F(PanelTest, AFieldBeingTypedIntoSurvivesAChangeElsewhere) {
  ValueFieldWidget& field = speedField();
  const int builds = view().builds();
  focus(field);
  QTest::keyClicks(&field.input(), "45");
  // A settings change unrelated to the drive. The build count and the widget's address must both
  // stay the same, since a rebuild would destroy the input along with the half-typed 45.
  store().editSettings("curveTolerance", [](Settings& s) { s.curveTolerance = 0.001; });
  EXPECT_EQ(view().builds(), builds);
  EXPECT_EQ(&speedField(), &field);
  EXPECT_EQ(field.input().text(), "45");
  // Leaving the field commits what was typed.
  field.input().clearFocus();
  EXPECT_DOUBLE_EQ(rpm(), 45);
}

TEST_F(PanelTest, AValueBeingTypedIsCommittedBeforeAButtonActs) {
  ValueFieldWidget& field = speedField();
  focus(field);
  QTest::keyClicks(&field.input(), "12");
  press("Add New");  // the button takes no focus, yet the typed speed is not lost
  EXPECT_DOUBLE_EQ(rpm(), 12);
  EXPECT_EQ(store().doc().objects.size(), 2u);
  // Both are steps of their own.
  store().undo();
  // The speed was committed first and the gear added second, so one undo removes the gear and
  // leaves the speed at 12.
  EXPECT_EQ(store().doc().objects.size(), 1u);
  EXPECT_DOUBLE_EQ(rpm(), 12);
}

TEST_F(PanelTest, SteppersStepOnAClickAndChangeContinuouslyWhenDragged) {
  ValueFieldWidget& field = speedField();
  Stepper* up = field.stepper(1);
  Stepper* down = field.stepper(-1);
  ASSERT_TRUE(up && down);
  // Without focus of its own, a stepper does not pull the focus out of the input when it is
  // clicked.
  EXPECT_EQ(up->focusPolicy(), Qt::NoFocus);

  QTest::mouseClick(up, Qt::LeftButton);
  const double stepped = rpm();
  EXPECT_GT(stepped, 6);
  QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(rpm(), 6);

  // Moved 3 px it is still a click; moved further it is a drag, and its release adds no step.
  const QPoint start = up->rect().center();
  QTest::mousePress(up, Qt::LeftButton, {}, start);
  QTest::mouseMove(up, start + QPoint(3, 0));
  // The speed was back at 6 before this press, so ending at the earlier stepped value means
  // exactly one step was made.
  QTest::mouseRelease(up, Qt::LeftButton, {}, start + QPoint(3, 0));
  EXPECT_DOUBLE_EQ(rpm(), stepped);

  QTest::mousePress(up, Qt::LeftButton, {}, start);
  // Built by hand so that the event reports the left button as held during the move; the button
  // argument is NoButton because a move changes no button.
  QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(80, 0)),
                   QPointF(up->mapToGlobal(start + QPoint(80, 0))), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(up, &move);
  const double dragged = rpm();
  EXPECT_GT(dragged, stepped);
  // Released where the drag ended, so a changed speed here could only come from the release being
  // counted as a click or a further move.
  QTest::mouseRelease(up, Qt::LeftButton, {}, start + QPoint(80, 0));
  EXPECT_DOUBLE_EQ(rpm(), dragged);
}

TEST_F(PanelTest, TheTypeBarMarksTheTypeRefusesWithAReasonAndChangesTheType) {
  QToolButton* gear = view().typeButton(ObjectType::Gear);
  QToolButton* rack = view().typeButton(ObjectType::Rack);
  ASSERT_TRUE(gear && rack);
  EXPECT_TRUE(gear->isChecked());
  // The driver cannot be a rack: the button says why.
  EXPECT_FALSE(rack->isEnabled());
  EXPECT_TRUE(rack->toolTip().startsWith("Rack Gear: ")) << rack->toolTip().toStdString();

  QTest::mouseClick(view().typeButton(ObjectType::Internal), Qt::LeftButton);
  // The id is kept for the checks below; the driver stays the same object while its type changes
  // from gear to internal gear to chain set.
  const int driver = *store().doc().selectedId;
  EXPECT_TRUE(store().doc().objects.at(driver).is(ObjectType::Internal));
  EXPECT_TRUE(view().typeButton(ObjectType::Internal)->isChecked());
  EXPECT_FALSE(view().typeButton(ObjectType::Gear)->isChecked());

  // A chain set is offered; a click makes the driver one.
  QToolButton* chain = view().typeButton(ObjectType::Chain);
  EXPECT_TRUE(chain->isEnabled());
  EXPECT_EQ(chain->toolTip(), "Chain Wheel Set");
  QTest::mouseClick(chain, Qt::LeftButton);
  EXPECT_TRUE(store().doc().objects.at(driver).is(ObjectType::Chain));
  EXPECT_TRUE(view().typeButton(ObjectType::Chain)->isChecked());

  // With nothing selected there is no type bar.
  store().select(std::nullopt);
  // Visibility is asked relative to the panel, so the answer depends on what is hidden inside it
  // and not on whether the window is on screen. The button still exists and is merely hidden.
  EXPECT_FALSE(view().typeButton(ObjectType::Gear)->isVisibleTo(&view()));
}

TEST_F(PanelTest, TheVisibilityGroupSetsTheFilter) {
  EXPECT_TRUE(view().button("All")->isChecked());
  press("Same layer");
  EXPECT_EQ(store().doc().settings.view.visibility, Visibility::Level);
  EXPECT_TRUE(view().button("Same layer")->isChecked());
  EXPECT_FALSE(view().button("All")->isChecked());
  EXPECT_EQ(view().button("Object")->toolTip(), "Selected object only");
}

TEST_F(PanelTest, TheScrollFadesFollowTheScrollPosition) {
  MainWindow& w = app->window();
  w.resize(800, 600);
  // Enough list lines to make the panel taller than the 600 px window, so that there is something
  // to scroll.
  for (int i = 0; i < 25; ++i) store().addChild(ObjectType::Gear);
  QScrollBar* bar = w.panelArea().verticalScrollBar();
  // The panel is laid out again by the event loop.
  ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 64; }, 3000));
  bar->setValue(0);
  // fade(true) belongs to the top edge and fade(false) to the bottom one: each is invisible when
  // nothing more lies in its direction.
  EXPECT_DOUBLE_EQ(w.fade(true).opacity(), 0);
  EXPECT_DOUBLE_EQ(w.fade(false).opacity(), 1);
  bar->setValue(16);
  EXPECT_DOUBLE_EQ(w.fade(true).opacity(), 0.5);
  bar->setValue(bar->maximum());
  EXPECT_DOUBLE_EQ(w.fade(true).opacity(), 1);
  EXPECT_DOUBLE_EQ(w.fade(false).opacity(), 0);
}

TEST_F(PanelTest, TheHoleTypeDropDownAndTheNameRowWriteTheDocument) {
  const PanelRow* typeRow = app->panel().findRow(SectionId::Holes, "Type:");
  ASSERT_NE(typeRow, nullptr);
  auto* combo = view().rowWidget(*typeRow)->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "Round");
  EXPECT_EQ(combo->count(), 8);
  // Emitting the signal directly runs the handler without opening the list. Index 4 is the keyway
  // entry, and the combo's own index is not changed by this.
  combo->activated(4);  // as a choice from the list does
  EXPECT_EQ(store().doc().objects.at(1).gear().hole.type, HoleType::Keyway);
  // The rows were rebuilt for the keyway, the new drop-down showing it.
  const PanelRow* rebuilt = app->panel().findRow(SectionId::Holes, "Type:");
  EXPECT_EQ(view().rowWidget(*rebuilt)->findChild<QComboBox*>()->currentText(),
            "Keyway (DIN 6885)");

  const PanelRow* nameRow = app->panel().findRow(SectionId::Properties, "Name (optional):");
  auto* name = view().rowWidget(*nameRow)->findChild<QLineEdit*>();
  ASSERT_NE(name, nullptr);
  name->setFocus();
  QTest::keyClicks(name, "Input");
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(store().doc().objects.at(1).name, "Input");
  // Return both commits the name and leaves the input, whereas the speed field keeps its text
  // selected for the next entry.
  EXPECT_FALSE(name->hasFocus());
}

TEST_F(PanelTest, RowsFitBesideTheScrollbarAndStayPutWhenTheSelectionChanges) {
  MainWindow& w = app->window();
  for (int i = 0; i < 12; ++i) store().addChild(ObjectType::Gear);
  store().select(1);
  spin(50);
  const QWidget* viewport = w.panelArea().viewport();
  // Every button of the panel ends inside the viewport, left of the scrollbar.
  for (QPushButton* b : view().findChildren<QPushButton*>()) {
    if (!b->isVisibleTo(&view())) continue;
    // The last pixel column of a button is at width - 1, so it must map to an x strictly below the
    // viewport's width to be fully visible.
    const QPoint right = b->mapTo(viewport, QPoint(b->width() - 1, 0));
    EXPECT_LT(right.x(), viewport->width()) << b->text().toStdString();
  }
  // Measured in window coordinates, so a shift from scrolling counts as much as one from a changed
  // layout.
  const QPoint before = view().button("Start/Stop")->mapTo(&w, QPoint());
  store().select(std::nullopt);
  spin(50);
  EXPECT_EQ(view().button("Start/Stop")->mapTo(&w, QPoint()), before);
}

TEST_F(PanelTest, ALabelLongerThanTheColumnWrapsAndItsFieldStaysInLine) {
  const int driver = store().doc().rootId;
  QTest::mouseClick(view().typeButton(ObjectType::Chain), Qt::LeftButton);
  ASSERT_TRUE(store().doc().objects.at(driver).is(ObjectType::Chain));
  spin(50);
  // The wheels' teeth fields start where a one-field row's input starts.
  const auto inputLeft = [&](SectionId section, const std::string& label) {
    const PanelRow* row = app->panel().findRow(section, label);
    EXPECT_NE(row, nullptr) << label;
    ValueFieldWidget* field = row ? view().field(*row) : nullptr;
    EXPECT_NE(field, nullptr) << label;
    return field ? field->input().mapToGlobal(QPoint()).x() : -1;
  };
  const int secondary = inputLeft(SectionId::Properties, "Secondary wheel (SN):");
  EXPECT_EQ(secondary, inputLeft(SectionId::Properties, "Primary wheel (PN):"));
  EXPECT_EQ(secondary, inputLeft(SectionId::Connection, "X position:"));
  // Its whole text is shown, on two lines.
  for (const QLabel* label : view().findChildren<QLabel*>()) {
    if (label->text() != "Secondary wheel (SN):") continue;
    EXPECT_TRUE(label->wordWrap());
    // Two lines of text less one pixel of tolerance: with a line spacing of 16 px the label must
    // be at least 31 px high.
    EXPECT_GE(label->height(), 2 * label->fontMetrics().lineSpacing() - 1);
  }
}

TEST_F(PanelTest, ReadOnlyInputsFadeAndAnErrorShakesTheInput) {
  ValueFieldOptions options;
  options.label = "Load:";
  options.get = [] { return 3.0; };
  options.set = [](double, ValueFlags) {};
  options.readOnly = true;
  ValueField readOnly(options);
  ValueFieldWidget fixed(
      readOnly, [] { return 0.0; }, false);
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(fixed.input().graphicsEffect());
  ASSERT_NE(effect, nullptr);
  EXPECT_DOUBLE_EQ(effect->opacity(), 0.55);

  ValueFieldWidget& speed = speedField();
  // An editable input has no opacity effect at all, rather than one set to full opacity.
  EXPECT_EQ(speed.input().graphicsEffect(), nullptr);
  EXPECT_TRUE(view().styleSheet().contains("QLineEdit[error=\"true\"] { border: 1px solid"));
  const int x = speed.input().x();
  focus(speed);
  QTest::keyClicks(&speed.input(), "fast");
  QTest::keyClick(&speed.input(), Qt::Key_Return);
  // The input itself shakes, then returns to its place.
  bool moved = false;
  // The shake passes through the resting place, so one sample could miss it. Up to 20 samples
  // about 10 ms apart are taken, ending at the first one off the resting x.
  for (int i = 0; i < 20 && !moved; ++i) {
    spin(10);
    moved = speed.input().x() != x;
  }
  EXPECT_TRUE(moved);
  spin(400);
  EXPECT_EQ(speed.input().x(), x);
}

TEST(TitleWidgetTest, TheTitleWrapsBetweenItsWordsOnly) {
  TitleWidget title({titleText("COGWRIGHT"), titleText("3")}, "Cogwright 3");
  // The preferred width is exactly what both words need side by side, so at this width they share
  // a line and one pixel less moves the second word below the first, at the same left edge.
  const int wide = title.sizeHint().width();
  const std::vector<QPoint> oneLine = title.layoutAt(wide);
  EXPECT_EQ(oneLine[0].y(), oneLine[1].y());
  const std::vector<QPoint> twoLines = title.layoutAt(wide - 1);
  EXPECT_GT(twoLines[1].y(), twoLines[0].y());
  EXPECT_EQ(twoLines[1].x(), twoLines[0].x());
  EXPECT_GT(title.heightForWidth(wide - 1), title.heightForWidth(wide));
  EXPECT_EQ(title.accessibleName(), "Cogwright 3");
}

}  // namespace
}  // namespace cw::desktop::testing
