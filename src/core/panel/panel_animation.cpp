// The Animation section: start, freeze, reset, and one block of rows per drive.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/panel/panel.h"

namespace cw {

namespace {

// Builds the Animation header and, for each drive, a block of speed, back-and-forth and load rows.
// Callbacks find their drive by id through driveById, and changes go through editDrive, with
// editBackForth and setSpeed layered on top for edits that need extra work. The position in the
// drive list matters too: index 0 is the primary drive, whose load can be edited, while the others
// show a required load and can be removed. Each finished block records its row range in
// driveBlocks_.
const Drive* driveById(const Document& doc, int id) {
  for (const Drive& d : doc.drives)
    if (d.id == id) return &d;
  return nullptr;
}

// Gives the first drive the word "driver" and its object's type, as in "Drive 1: driver #1 " plus
// the type name. Later drives name the driven member, or the type when the target has no member.
// An index past the end gives an empty heading, so a refresh after a drive has gone is harmless.
std::string driveHeading(const Document& doc, size_t index) {
  if (index >= doc.drives.size()) return "";
  const Drive& drive = doc.drives[index];
  const int id = drive.target.objectId;
  const TrainObject* target = doc.find(id);
  const std::string position = "Drive " + std::to_string(index + 1) + ": ";
  const std::string type = target ? std::string(typeName(target->type())) : "";
  if (index == 0) return position + "driver #" + std::to_string(id) + " " + type;
  const std::string member =
      drive.target.member ? std::string(memberName(*drive.target.member)) : type;
  return position + "#" + std::to_string(id) + " " + member;
}

constexpr const char* kLoadTitle =
    "Worked out from Drive 1: the member torques of a planetary set are coupled";
constexpr const char* kEaseTitle =
    "Easing: how much of each run is spent speeding up and slowing down \u2014 0 %: it turns "
    "round at once, 100 %: a smooth swing";

}  // namespace

void Panel::buildAnimationHeader() {
  PanelRow& row = addRow(SectionId::Animation, RowKind::Controls, "Animation:");
  row.buttons = {{"Start/Stop", "", true, false, true, guard([this] { store_.togglePlay(); })},
                 {"Freeze", "", true, false, true, guard([this] { store_.freeze(); })},
                 {"Reset", "", true, false, true, guard([this] { store_.resetAnimation(); })}};
  animationHeader_ = &row;
}

// Finds the drive by id inside the edited document, so an id that no longer exists changes
// nothing.
void Panel::editDrive(int driveId, const std::string& field,
                      const std::function<void(Drive&)>& change) {
  store_.edit("drive:" + std::to_string(driveId) + ":" + field, [&](Document& d) {
    for (Drive& drive : d.drives)
      if (drive.id == driveId) change(drive);
  });
}

void Panel::editBackForth(int driveId, const std::string& field,
                          const std::function<void(BackForth&)>& change) {
  editDrive(driveId, "backforth:" + field, [&](Drive& drive) {
    // Works on a copy, starting from the defaults if the drive has no block yet. Unset members get
    // concrete values before the change runs, so the stored block is complete: editing just the
    // interval of a fresh drive also stores its ease and an explicit "off".
    BackForth bf = drive.backForth.value_or(BackForth{});
    if (!bf.on) bf.on = false;
    if (!bf.interval) bf.interval = bf.intervalOr();
    if (!bf.ease) bf.ease = bf.easeOr();
    change(bf);
    drive.backForth = bf;
  });
  // A drive left turning against its speed's sign by the last swing turns its own way again.
  const Document& doc = store_.doc();
  // Runs after the edit, so it sees the new on/off state, and skips the drive while back and forth
  // is on. With rpm -20 the sign is -1; if the stored direction is 1, it is set to -1. A speed of
  // 0 counts as positive. Directions are held by list position, hence the loop over indices and
  // the size check.
  for (size_t i = 0; i < doc.drives.size(); ++i) {
    const Drive& drive = doc.drives[i];
    if (drive.id != driveId || (drive.backForth && drive.backForth->isOn())) continue;
    const int sign = drive.rpm < 0 ? -1 : 1;
    const auto& dirs = store_.animation().driveDirs;
    if (i < dirs.size() && dirs[i] && *dirs[i] != sign)
      store_.setDriveDir(static_cast<int>(i), sign);
  }
}

void Panel::setSpeed(int driveId, size_t index, double rpm, ValueFlags flags) {
  const Document& doc = store_.doc();
  // Shift+Enter on drive 1 sets the speed the selected object turns at.
  if (flags.shift && index == 0 && doc.selectedId) {
    // k[0] is the selected object's speed per unit of drive 1's speed, so the typed value is
    // divided by it: 30 with k[0] = -0.5 sets the drive to -60. An object that drive 1 does not
    // turn has a factor near zero; the typed value then goes to the drive itself. The clamp is
    // needed because a small factor can push the quotient past the field's own limits.
    const ObjectState* state = store_.kin().find(*doc.selectedId);
    if (state && !state->rot.k.empty() && std::fabs(state->rot.k[0]) > 1e-12)
      rpm = std::clamp(rpm / state->rot.k[0], -kMaxMagnitude, kMaxMagnitude);
  }
  editDrive(driveId, "rpm", [rpm](Drive& d) { d.rpm = rpm; });
}

void Panel::buildDriveBlock(size_t index) {
  PanelRows& rows = section(SectionId::Animation).rows;
  // Remembered before any row is added, so that the block's length can be worked out at the end,
  // whichever optional rows it gets.
  const size_t first = rows.size();
  const Document& doc = store_.doc();
  const Drive& drive = doc.drives[index];
  const int id = drive.id;
  const bool primary = index == 0;

  if (doc.drives.size() > 1) {
    PanelRow& heading = addRow(SectionId::Animation, RowKind::Heading);
    heading.refresh = [this, index](PanelRow& row) {
      row.label = driveHeading(store_.doc(), index);
    };
  }

  // Speed.
  {
    PanelRow& row = addRow(SectionId::Animation, RowKind::Controls, "Speed:");
    ValueFieldOptions o;
    o.label = "Speed:";
    o.quantity = Quantity::Speed;
    o.get = [this, id] {
      const Drive* d = driveById(store_.doc(), id);
      return d ? d->rpm : std::nan("");
    };
    o.set = [this, id, index](double v, ValueFlags flags) { setSpeed(id, index, v, flags); };
    o.min = fixedBound(-kMaxMagnitude);
    o.max = fixedBound(kMaxMagnitude);
    o.drag = DragRange{-60, 60, false, 0.1};
    o.buttons = {{"Rev", "Reverse the direction",
                  guard([this, id] { editDrive(id, "rev", [](Drive& d) { d.rpm = -d.rpm; }); })}};
    o.title = "Shift+Enter: set the RPM of the selected object";
    row.fields.push_back(makeField(std::move(o)));
  }

  // Back and forth.
  {
    PanelRow& row = addRow(SectionId::Animation, RowKind::Controls, "Back & forth:");
    auto isOn = [this, id] {
      const Drive* d = driveById(store_.doc(), id);
      return d && d->backForth && d->backForth->isOn();
    };
    // The label "Off" is only the starting text; refresh sets the text and the selected state from
    // the document. The click reads the state at that moment and stores its opposite.
    row.lead = {{"Off", "Turn the drive back and forth", true, false, true, guard([this, id, isOn] {
                   const bool on = !isOn();
                   editBackForth(id, "on", [on](BackForth& bf) { bf.on = on; });
                 })}};
    row.refresh = [isOn](PanelRow& r) {
      r.lead[0].selected = isOn();
      r.lead[0].text = r.lead[0].selected ? "On" : "Off";
    };
    // Falls back to a default BackForth, so the interval and ease fields show their default values
    // even when the drive has no block.
    auto backForth = [this, id] {
      const Drive* d = driveById(store_.doc(), id);
      return d && d->backForth ? *d->backForth : BackForth{};
    };

    ValueFieldOptions interval;
    interval.quantity = Quantity::Plain;
    // Both conversions are the identity: the value is stored in seconds and shown in seconds, and
    // the view just adds the unit.
    interval.view = ValueView{[](double v) { return v; }, [](double v) { return v; }, "s"};
    interval.get = [backForth] { return backForth().intervalOr(); };
    interval.set = [this, id](double v, ValueFlags) {
      editBackForth(id, "interval", [v](BackForth& bf) { bf.interval = v; });
    };
    interval.min = fixedBound(0.1);
    interval.max = fixedBound(3600);
    interval.noSteps = true;
    interval.disabled = [isOn] { return !isOn(); };
    interval.title = "How long it turns each way (s)";
    row.fields.push_back(makeField(std::move(interval)));

    ValueFieldOptions ease;
    ease.quantity = Quantity::Percent;
    ease.get = [backForth] { return backForth().easeOr(); };
    ease.set = [this, id](double v, ValueFlags) {
      editBackForth(id, "ease", [v](BackForth& bf) { bf.ease = v; });
    };
    ease.min = fixedBound(0);
    ease.max = fixedBound(1);
    ease.noSteps = true;
    ease.disabled = [isOn] { return !isOn(); };
    ease.title = kEaseTitle;
    row.fields.push_back(makeField(std::move(ease)));
  }

  // Load: the structure key carries the load mode, so the field's quantity is fixed per build.
  {
    PanelRow& row = addRow(SectionId::Animation, RowKind::Controls, "Load:");
    const LoadMode mode = drive.load.mode;
    // Switching the mode changes the mode alone and keeps the number in load.value, which is then
    // read in the other quantity.
    for (LoadMode m : {LoadMode::Torque, LoadMode::Power}) {
      row.lead.push_back({m == LoadMode::Torque ? "Torque" : "Power", "", true, m == mode, true,
                          guard([this, id, m] {
                            editDrive(id, "loadmode", [m](Drive& d) { d.load.mode = m; });
                          })});
    }
    ValueFieldOptions o;
    o.label = "Load:";
    o.quantity = mode == LoadMode::Torque ? Quantity::Torque : Quantity::Power;
    o.min = fixedBound(0);
    o.max = fixedBound(kMaxLoad);
    o.noSteps = true;
    if (primary) {
      o.get = [this, id] {
        const Drive* d = driveById(store_.doc(), id);
        return d ? d->load.value : std::nan("");
      };
      o.set = [this, id](double v, ValueFlags) {
        editDrive(id, "load", [v](Drive& d) { d.load.value = v; });
      };
    } else {
      // Shows the size of the required load without its sign, so -3 reads as 3. If the hook is not
      // set or has no answer, the drive's stored load is shown instead.
      o.get = [this, id, index] {
        if (hooks_.requiredLoad)
          if (std::optional<double> required = hooks_.requiredLoad(index))
            return std::fabs(*required);
        const Drive* d = driveById(store_.doc(), id);
        return d ? d->load.value : std::nan("");
      };
      o.readOnly = true;
      o.title = kLoadTitle;
    }
    row.fields.push_back(makeField(std::move(o)));
  }

  if (!primary) {
    PanelRow& row = addRow(SectionId::Animation, RowKind::Controls);
    row.buttons = {{"Remove drive", "The member becomes fixed again", true, false, true,
                    guard([this, id] { store_.removeDrive(id); })}};
  }

  PanelRow& note = addRow(SectionId::Animation, RowKind::Note);
  // The hook is optional; without it the note stays empty.
  note.refresh = [this, index](PanelRow& row) {
    row.label = hooks_.driveNote ? hooks_.driveNote(index) : "";
  };

  // Stored as first row and row count. With 4 rows already in the section and 5 added here, the
  // entry is (4, 5). Positions refer to this section's rows, so rows inserted earlier in it would
  // make the entry stale.
  driveBlocks_.emplace_back(first, rows.size() - first);
}

}  // namespace cw
