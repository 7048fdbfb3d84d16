// The Animation section: the header buttons and each drive's rows and edit keys.
#include <cmath>

#include <gtest/gtest.h>

#include "core/editor/format.h"
#include "panel_fixtures.h"

namespace cw {
namespace {

using testing::PanelBench;

// A driver with a planetary set (object 4) whose ring has a drive of its own.
int addRingDrive(PanelBench& b) {
  // These two gears only use up ids 2 and 3, so that the set gets id 4, the number the "#4 Ring
  // Gear" heading is checked against.
  b.add(1, ObjectType::Gear);
  b.add(1, ObjectType::Gear);
  const int set = b.add(1, ObjectType::Planetary);
  // Giving the ring the second input role is what creates the second entry in drives; setting it
  // back to Fixed removes that entry again.
  b.build([&](Document& d) { setRole(d, set, Member::Ring, Role::Input2); });
  return set;
}

TEST(PanelAnimation, HeaderButtonsRunTheClock) {
  PanelBench b;
  const PanelRow& header = b.panel.animationHeader();
  EXPECT_EQ(header.label, "Animation:");
  ASSERT_EQ(header.buttons.size(), 3u);
  EXPECT_EQ(header.buttons[0].text, "Start/Stop");
  pressButton(header.buttons[0]);
  EXPECT_EQ(b.store.animation().targetSpeed, 0);
  pressButton(header.buttons[0]);
  EXPECT_EQ(b.store.animation().targetSpeed, 1);
  pressButton(header.buttons[1]);  // Freeze
  EXPECT_TRUE(b.store.isStopped());
  // This step runs while the clock is stopped. Only the togglePlay and second step after it are
  // expected to move the driver's angle off zero, without which the Reset check would pass
  // trivially.
  b.store.stepAnimation(0.05, 0.05);
  b.store.togglePlay();
  b.store.stepAnimation(0.05, 0.1);
  EXPECT_NE(b.store.animation().thetas.at(0), 0);
  // The clock was started again by togglePlay, so this shows that Reset stops it as well as
  // zeroing the angles.
  pressButton(header.buttons[2]);  // Reset
  EXPECT_EQ(b.store.animation().thetas.at(0), 0);
  EXPECT_TRUE(b.store.isStopped());
}

// With a single drive the rows start at Speed, so index 0 is the speed field. Once a second drive
// exists both groups gain a heading at index 0 and the other rows move down by one.
TEST(PanelAnimation, OneDriveHasNoHeadingAndAnEditableLoad) {
  PanelBench b;
  const std::vector<const PanelRow*> rows = b.panel.driveRows(0);
  ASSERT_EQ(rows.size(), 4u);  // speed, back and forth, load, note
  EXPECT_EQ(rows[0]->label, "Speed:");
  EXPECT_EQ(rows[1]->label, "Back & forth:");
  EXPECT_EQ(rows[2]->label, "Load:");
  EXPECT_EQ(rows[3]->kind, RowKind::Note);

  const ValueField& speed = *rows[0]->field();
  EXPECT_EQ(speed.text(), "6 rpm");
  EXPECT_EQ(speed.tooltip(), "Shift+Enter: set the RPM of the selected object");
  ASSERT_TRUE(speed.options().drag);
  EXPECT_EQ(speed.options().drag->min, -60);
  EXPECT_EQ(speed.options().drag->max, 60);
  EXPECT_EQ(speed.options().drag->snap, std::optional<double>(0.1));
  ASSERT_EQ(speed.options().buttons.size(), 1u);
  EXPECT_EQ(speed.options().buttons[0].text, "Rev");
  EXPECT_EQ(speed.options().buttons[0].title, "Reverse the direction");

  const ValueField& load = *rows[2]->field();
  EXPECT_FALSE(load.options().readOnly);
  EXPECT_FALSE(load.showsSteppers());
  EXPECT_EQ(load.text(), "1 N\u00B7m");
  // The two lead buttons choose the load's quantity: index 0 is the mode a new drive starts in,
  // and index 1 is Power.
  EXPECT_TRUE(rows[2]->lead[0].selected);
  EXPECT_FALSE(rows[2]->lead[1].selected);
}

TEST(PanelAnimation, SpeedEditsCoalesceAndRevIsItsOwnStep) {
  PanelBench b;
  ValueField* speed = b.panel.driveRows(0)[0]->field();
  const size_t steps = b.store.history().pastSize();
  b.type(*speed, "10");
  // Half a second is short enough for the next edit with the same key to join the previous one, so
  // 10 and 12 make one undo step.
  b.wait(500);
  b.type(*speed, "12");
  EXPECT_EQ(b.store.doc().drives[0].rpm, 12);
  EXPECT_EQ(b.store.history().pastSize(), steps + 1);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("drive:1:rpm"));
  // The field typed into is still the panel's: a value edit rebuilds nothing.
  EXPECT_EQ(b.panel.driveRows(0)[0]->field(), speed);

  // Rev records under its own key, so it can't merge with the typing just before it even though no
  // time has passed.
  speed->options().buttons[0].action();
  EXPECT_EQ(b.store.doc().drives[0].rpm, -12);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("drive:1:rev"));
  EXPECT_EQ(speed->text(), "-12 rpm");
  // The first undo takes back the reversal, from -12 to 12; the second takes back both typed
  // values at once, from 12 to the initial 6.
  b.store.undo();
  b.store.undo();
  EXPECT_EQ(b.store.doc().drives[0].rpm, 6);
}

TEST(PanelAnimation, ShiftEnterSetsTheSelectedObjectsSpeed) {
  PanelBench b;
  b.build([](Document& d) { d.objects.at(1).gear().N = 30; });
  const int gear = b.add(1, ObjectType::Gear);  // half the teeth: twice as fast, the other way
  ValueField& speed = *b.panel.driveRows(0)[0]->field();
  b.type(speed, "100", true);
  // The 15-tooth gear turns at -30/15 = -2 times the driver, so 100 rpm on it needs 100 / -2 = -50
  // rpm on the drive.
  EXPECT_DOUBLE_EQ(b.store.doc().drives[0].rpm, -50);
  EXPECT_NEAR(objectRpm(b.store.kin().find(gear), b.store.kin().rpms), 100, 1e-9);

  // Plain Enter sets the drive itself; Shift+Enter with nothing selected does too.
  b.type(speed, "30");
  EXPECT_DOUBLE_EQ(b.store.doc().drives[0].rpm, 30);
  b.store.select(std::nullopt);
  // The field is looked up again here because a change of selection can alter the panel's
  // structure, and the earlier reference may not outlast that.
  b.type(*b.panel.driveRows(0)[0]->field(), "40", true);
  EXPECT_DOUBLE_EQ(b.store.doc().drives[0].rpm, 40);
}

// The row reference is taken once and read again after the press, so the test relies on the switch
// updating the row in place rather than rebuilding it.
TEST(PanelAnimation, BackAndForthSwitchFillsDefaultsAndEnablesItsInputs) {
  PanelBench b;
  const PanelRow& row = *b.panel.driveRows(0)[1];
  ASSERT_EQ(row.lead.size(), 1u);
  EXPECT_EQ(row.lead[0].text, "Off");
  EXPECT_EQ(row.lead[0].title, "Turn the drive back and forth");
  ASSERT_EQ(row.fields.size(), 2u);
  EXPECT_TRUE(row.field(0)->isDisabled());
  EXPECT_TRUE(row.field(1)->isDisabled());
  // The disabled fields already show 2 s and 30 % before anything has been switched on; the press
  // then writes these same values into the document.
  EXPECT_EQ(row.field(0)->text(), "2 s");
  EXPECT_EQ(row.field(1)->text(), "30 %");
  EXPECT_EQ(row.field(0)->tooltip(), "How long it turns each way (s)");

  pressButton(row.lead[0]);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("drive:1:backforth:on"));
  const std::optional<BackForth>& bf = b.store.doc().drives[0].backForth;
  ASSERT_TRUE(bf);
  EXPECT_EQ(bf->on, std::optional<bool>(true));
  EXPECT_EQ(bf->interval, std::optional<double>(2));
  // Ease is stored as a fraction and shown as a percentage, so 30 % is 0.3 here and the typed 150
  // % below is limited to 1.
  EXPECT_EQ(bf->ease, std::optional<double>(0.3));
  EXPECT_EQ(row.lead[0].text, "On");
  EXPECT_TRUE(row.lead[0].selected);
  EXPECT_FALSE(row.field(0)->isDisabled());

  // An interval above the limit is not refused but cut to 3600 seconds.
  b.type(*row.field(0), "5000");
  EXPECT_EQ(b.store.doc().drives[0].backForth->interval, std::optional<double>(3600));
  b.type(*row.field(1), "150");
  EXPECT_EQ(b.store.doc().drives[0].backForth->ease, std::optional<double>(1));
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("drive:1:backforth:ease"));
}

// Switching off sets the running direction to the sign of the drive's rpm: 1 for the initial 6
// rpm, -1 once the rpm is -6. Switching on leaves the direction alone, so both presses are checked
// in the second half.
TEST(PanelAnimation, SwitchingBackAndForthOffTurnsTheDriveItsOwnWayAgain) {
  PanelBench b;
  const PanelRow& row = *b.panel.driveRows(0)[1];
  pressButton(row.lead[0]);    // on
  b.store.setDriveDir(0, -1);  // caught on a backward run
  pressButton(row.lead[0]);    // off
  EXPECT_EQ(b.store.animation().driveDirs.at(0), std::optional<int>(1));

  b.store.edit("drive:1:rpm", [](Document& d) { d.drives[0].rpm = -6; });
  // The direction is deliberately set against the sign of the rpm, so that leaving it alone and
  // correcting it give different results.
  b.store.setDriveDir(0, 1);
  pressButton(row.lead[0]);  // on: left as it is
  EXPECT_EQ(b.store.animation().driveDirs.at(0), std::optional<int>(1));
  pressButton(row.lead[0]);  // off
  EXPECT_EQ(b.store.animation().driveDirs.at(0), std::optional<int>(-1));
}

TEST(PanelAnimation, LoadModeButtonsRebuildTheFieldInTheNewQuantity) {
  PanelBench b;
  // The selection is cleared before the generation is read, so a rise in the counter can come only
  // from the mode button.
  b.store.select(std::nullopt);
  const int generation = b.panel.generation();
  pressButton(b.panel.driveRows(0)[2]->lead[1]);  // Power
  EXPECT_EQ(b.store.doc().drives[0].load.mode, LoadMode::Power);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("drive:1:loadmode"));
  EXPECT_GT(b.panel.generation(), generation);
  // The press rebuilt the rows, so the load row has to be fetched anew; a reference from before
  // would be stale.
  const PanelRow& load = *b.panel.driveRows(0)[2];
  EXPECT_TRUE(load.lead[1].selected);
  EXPECT_EQ(load.field()->options().quantity, Quantity::Power);
  EXPECT_EQ(load.field()->text(), "1 W");
  // A load can't be negative, so -3 is stored as 0. Its key differs from that of the mode button,
  // which keeps the two edits apart in the history.
  b.type(*load.field(), "-3");
  EXPECT_EQ(b.store.doc().drives[0].load.value, 0);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("drive:1:load"));
}

TEST(PanelAnimation, SecondDriveOnARingHasAHeadingAReadOnlyLoadAndRemove) {
  // The hook captures this variable by reference, so it is declared before the bench and can be
  // changed later to simulate a newly computed load.
  std::optional<double> required;
  PanelHooks hooks;
  hooks.requiredLoad = [&](size_t index) { return index == 1 ? required : std::nullopt; };
  hooks.driveNote = [](size_t index) { return "note " + std::to_string(index + 1); };
  PanelBench b(std::move(hooks));
  const int set = addRingDrive(b);
  ASSERT_EQ(set, 4);
  ASSERT_EQ(b.store.doc().drives.size(), 2u);

  std::vector<const PanelRow*> first = b.panel.driveRows(0);
  std::vector<const PanelRow*> second = b.panel.driveRows(1);
  ASSERT_EQ(first.size(), 5u);
  ASSERT_EQ(second.size(), 6u);  // heading, speed, back and forth, load, remove, note
  EXPECT_EQ(first[0]->label, "Drive 1: driver #1 Spur Gear");
  EXPECT_EQ(second[0]->kind, RowKind::Heading);
  EXPECT_EQ(second[0]->label, "Drive 2: #4 Ring Gear");
  EXPECT_EQ(first[4]->label, "note 1");
  EXPECT_EQ(second[5]->label, "note 2");

  const ValueField& load = *second[3]->field();
  EXPECT_TRUE(load.options().readOnly);
  EXPECT_EQ(load.tooltip(),
            "Worked out from Drive 1: the member torques of a planetary set are coupled");
  EXPECT_EQ(load.text(), "0 N\u00B7m");  // the drive's own value before loads exist
  // Assigning the variable doesn't notify the panel; update() makes it ask the hook again. The
  // sign is dropped for display, so -2.5 reads as 2.5.
  required = -2.5;
  b.panel.update();
  EXPECT_EQ(load.text(), "2.5 N\u00B7m");

  const PanelButton& remove = second[4]->buttons.at(0);
  EXPECT_EQ(remove.text, "Remove drive");
  EXPECT_EQ(remove.title, "The member becomes fixed again");
  // The press takes drive 2's rows away, so neither remove nor load is used after it. Drive 1
  // loses its heading too and is back to four rows.
  pressButton(remove);
  EXPECT_EQ(b.store.doc().objects.at(set).planetary().roles.ring, Role::Fixed);
  EXPECT_EQ(b.store.doc().drives.size(), 1u);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("removeDrive"));
  EXPECT_TRUE(b.panel.driveRows(1).empty());
  EXPECT_EQ(b.panel.driveRows(0).size(), 4u);
}

TEST(PanelAnimation, WithoutHooksTheNotesAndCoupledLoadsComeFromTheStore) {
  PanelBench b;
  // The power follows from torque times angular speed: 1 N·m at 6 rpm is 6 · 2π / 60 = 0.628 W,
  // shown as 0.63.
  EXPECT_EQ(b.panel.driveRows(0).back()->label, "Input: 1 N\u00B7m \u00B7 0.63 W");
  addRingDrive(b);
  const std::vector<const PanelRow*> second = b.panel.driveRows(1);
  ASSERT_EQ(second.size(), 6u);
  EXPECT_EQ(second[5]->label, b.store.driveNote(1));
  // rfind with position 0 can match only at the start, so a result of 0 means the note begins with
  // this text.
  EXPECT_EQ(second[5]->label.rfind("Coupled to Drive 1: ", 0), 0u);
  EXPECT_EQ(second[3]->field()->text(), formatNumber(*b.store.requiredLoad(1), 4) + " N\u00B7m");
}

TEST(PanelAnimation, SecondDriveSpeedUsesItsOwnKey) {
  PanelBench b;
  addRingDrive(b);
  // The undo key is built from the drive's id and not from its index in drives, so the id is read
  // from the document.
  const int driveId = b.store.doc().drives[1].id;
  // Index 1 is the speed row here, since index 0 holds the heading.
  b.type(*b.panel.driveRows(1)[1]->field(), "3");
  EXPECT_EQ(b.store.doc().drives[1].rpm, 3);
  EXPECT_EQ(b.store.history().lastKey(),
            std::optional<std::string>("drive:" + std::to_string(driveId) + ":rpm"));
  // Shift+Enter means nothing special on a second drive.
  b.type(*b.panel.driveRows(1)[1]->field(), "4", true);
  EXPECT_EQ(b.store.doc().drives[1].rpm, 4);
}

}  // namespace
}  // namespace cw
