// The Gears section: Add New, Remove and Clear, the object list, the visibility filter and the
// type bar.
#include <cmath>
#include <numbers>

#include "core/editor/format.h"
#include "core/model/connections.h"
#include "core/model/train_edit.h"
#include "core/panel/panel.h"

namespace cw {

namespace {

// Sets up the rows that list, add, remove, filter and retype the objects of the train. buildGears
// creates the rows once and attaches refresh callbacks; the refresh methods then bring buttons,
// list lines and type buttons up to date from the document, the kinematics and the solved
// geometry. User actions go back through the store. The list follows the order of the kinematics,
// and objectLineText writes each line's ratio and speed.
std::string objectLineText(const TrainObject& obj, const Kinematics& kin) {
  const ObjectState* state = kin.find(obj.id);
  const double driveRpm = kin.rpms.empty() ? 0 : kin.rpms[0];
  const bool rack = obj.is(ObjectType::Rack);
  const double rpm = objectRpm(state, kin.rpms);
  // A dash replaces the ratio for racks, which travel instead of turning, and for a stopped or
  // missing first drive, where the division would be by zero. With drive 1 at 60 and the object at
  // -30 the ratio is formatted from -0.5.
  const std::string ratio = rack || driveRpm == 0 ? "\u2014" : formatRatio(rpm / driveRpm);
  std::string speed;
  if (rack) {
    // The factor 2π turns revolutions into radians: a travel form that yields 600 is shown as
    // about 3770 mm/min. A rack without a travel form shows 0.
    const double travel = state && state->travel ? formRate(*state->travel, kin.rpms) : 0;
    speed = formatNumber(travel * 2 * std::numbers::pi, 1) + " mm/min";
  } else {
    speed = formatNumber(rpm, 2);
  }
  return "#" + std::to_string(obj.id) + " - " + objectLabel(obj) + " - ratio: " + ratio +
         " - RPM: " + speed + " - " + std::string(typeName(obj.type()));
}

}  // namespace

bool typeAvailable(ObjectType type) {
  // Every type has its drawing.
  (void)type;
  return true;
}

void Panel::buildGears() {
  {
    PanelRow& row = addRow(SectionId::Gears, RowKind::Controls, "Gears:");
    row.buttons = {{"Add New", "Add a spur gear connected to the selected object", true, false,
                    true, guard([this] { store_.addChild(ObjectType::Gear); })},
                   {"Remove", "Remove the selected object and everything connected to it", true,
                    false, true, guard([this] { store_.removeSelected(); })},
                   {"Clear", "Start again with a single driver gear", true, false, true,
                    guard([this] { store_.clearAll(); })}};
    row.refresh = [this](PanelRow& r) { refreshGearsHeader(r); };
    // The address is kept while more rows are added to the same section, so the row container must
    // not move its existing elements when it grows.
    gearsHeader_ = &row;
  }
  {
    PanelRow& row = addRow(SectionId::Gears, RowKind::ObjectList);
    row.refresh = [this](PanelRow& r) { refreshObjectList(r); };
    objectList_ = &row;
  }
  {
    PanelRow& row = addRow(SectionId::Gears, RowKind::Controls, "Visibility:");
    RadioGroup group;
    group.label = "Visibility:";
    group.options = {{"all", "All", "All layers are visible", nullptr},
                     {"level", "Same layer", "Selected object's layer only", nullptr},
                     {"object", "Object", "Selected object only", nullptr}};
    group.get = [this] { return std::string(keyOf(store_.doc().settings.view.visibility)); };
    group.set = [this](const std::string& value) {
      guarded([&] {
        if (std::optional<Visibility> v = parseKey<Visibility>(value))
          store_.editSettings("visibility", [v](Settings& s) { s.view.visibility = *v; });
      });
    };
    row.radio = std::move(group);
    visibilityRow_ = &row;
  }
  {
    PanelRow& row = addRow(SectionId::Gears, RowKind::TypeBar, "Gear type:");
    row.refresh = [this](PanelRow& r) { refreshTypeBar(r); };
    typeBar_ = &row;
  }
}

void Panel::refreshGearsHeader(PanelRow& row) {
  const Document& doc = store_.doc();
  const TrainObject* selected = doc.selectedId ? doc.find(*doc.selectedId) : nullptr;
  // These indices rely on the button order in buildGears: Add New first, Remove second.
  PanelButton& add = row.buttons[0];
  PanelButton& remove = row.buttons[1];
  // Add New stays enabled without a selection; otherwise the selected type must allow at least one
  // way to connect a gear. Remove needs a selection other than the root, so the driver cannot be
  // removed.
  add.enabled = !selected || !allowedConnections(selected->type(), ObjectType::Gear).empty();
  remove.enabled = selected && selected->id != doc.rootId;
  for (PanelButton& b : row.buttons) b.visible = !mode3d_;
}

void Panel::refreshObjectList(PanelRow& row) {
  const Document& doc = store_.doc();
  const Kinematics& kin = store_.kin();
  const Solution& geo = store_.geo();
  row.lines.clear();
  // The lines are rebuilt from scratch on each refresh. Ids that the document no longer holds are
  // skipped, and an object without a state is listed at level 0.
  for (int id : kin.order) {
    const TrainObject* obj = doc.find(id);
    if (!obj) continue;
    ObjectLine line;
    line.id = id;
    const ObjectState* state = kin.find(id);
    line.level = state ? state->level : 0;
    line.text = objectLineText(*obj, kin);
    line.selected = doc.selectedId && *doc.selectedId == id;
    // An entry with an empty list of findings does not count as a warning.
    const auto findings = geo.findings.find(id);
    line.warning = findings != geo.findings.end() && !findings->second.empty();
    if (line.warning) line.warningTitle = "Warning";
    row.lines.push_back(std::move(line));
  }
}

void Panel::refreshTypeBar(PanelRow& row) {
  const Document& doc = store_.doc();
  const TrainObject* selected = doc.selectedId ? doc.find(*doc.selectedId) : nullptr;
  row.types.clear();
  for (ObjectType type : kObjectTypes) {
    TypeButton button;
    button.type = type;
    button.name = std::string(typeName(type));
    button.title = button.name;
    if (!typeAvailable(type)) {
      button.enabled = false;
      button.title = button.name + ": not available yet";
    } else if (selected) {
      button.selected = selected->type() == type;
      // Asks whether the selected object could become this type; a refusal disables the button and
      // puts the reason in its tooltip.
      const EditResult check = canChangeType(doc, selected->id, type);
      button.enabled = check.ok;
      if (!check.ok) button.title = button.name + ": " + check.reason;
    }
    row.types.push_back(std::move(button));
  }
}

}  // namespace cw
