// The properties section of the selected object: its name, then the rows of spur gears,
// internal gears and racks (chain and belt sets in panel_wheel_sets.cpp), then the helix note.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/common/numbers.h"

#include "core/editor/format.h"
#include "core/model/value_ranges.h"
#include "core/panel/panel.h"

namespace cw {

namespace {

constexpr double kInchMm = 25.4;

// Teeth and pitch-diameter edits of a wheel: N, and the module of its mesh group.
int wheelTeeth(const TrainObject& o) { return o.teeth().value_or(0); }

// Writes the count of a gear or an internal gear; an object of another type is left as it is.
void setWheelTeeth(TrainObject& o, int N) {
  if (o.is(ObjectType::Gear)) o.gear().N = N;
  if (o.is(ObjectType::Internal)) o.internal().N = N;
}

// The stored module is the normal one, so dividing by cos β gives the transverse module, which
// times N is the pitch diameter. Module 2 with 20 teeth gives 40 mm at β = 0 and about 46.19 mm at
// β = 30°. An object without a module counts as module 2.
double pitchDiameter(const TrainObject& o) {
  return o.module().value_or(2) / std::cos(helixBeta(o)) * wheelTeeth(o);
}

}  // namespace

// Builds the key that names an edit by object and field: id 7 and "shift" give "f:7:shift".
std::string objectEditKey(int id, const std::string& field) {
  return "f:" + std::to_string(id) + ":" + field;
}

// An empty result means there is nothing to tell, and addHelixNote hides its row on it. That is
// the case for spur teeth and for wheel sets.
std::string helixNote(const TrainObject& object, const UnitContext& context) {
  const Helix& h = object.helix();
  if (h.form == HelixForm::Spur || isWheelSet(object.type())) return "";
  return std::string(helixFormName(h.form)) +
         " teeth (\u03B2 = " + formatQuantity(h.angle, Quantity::Angle, context, 1) +
         "): every diameter and centre distance here is 1 / cos \u03B2 larger than the normal "
         "module gives. Tooth form and angle are 3D settings.";
}

// The object is looked up inside the edit, in the document being changed, and a missing id changes
// nothing. The inner function holds change and field's caller state by reference, so it has to run
// before store_.edit returns.
void Panel::editObject(int id, const std::string& field,
                       const std::function<void(TrainObject&)>& change) {
  store_.edit(objectEditKey(id, field), [&](Document& d) {
    if (TrainObject* o = d.find(id)) change(*o);
  });
}

// Finishes the options of a length field. The label and quantity are always overwritten, but the
// bounds are filled in only where the caller left them empty, so a caller with its own limit must
// set it before the call.
PanelRow& Panel::addLengthRow(SectionId s, const std::string& label, ValueFieldOptions o) {
  PanelRow& row = addRow(s, RowKind::Controls, label);
  o.label = label;
  o.quantity = Quantity::Length;
  if (!o.min) o.min = fixedBound(0);
  if (!o.max) o.max = fixedBound(kMaxLength);
  row.fields.push_back(makeField(std::move(o)));
  return row;
}

// Adds the name row, the rows of the object's type, then the helix note. The check here is what
// lets addGearRows, addTeethRow and addRackRows dereference the found object without testing it
// again. An unknown id adds no rows.
void Panel::buildProperties(int id) {
  const TrainObject* obj = store_.doc().find(id);
  if (!obj) return;
  addNameRow(id);
  switch (obj->type()) {
    case ObjectType::Gear:
    case ObjectType::Internal:
      addGearRows(id);
      break;
    case ObjectType::Rack:
      addRackRows(id);
      break;
    case ObjectType::Planetary:
      addPlanetaryRows(id);
      break;
    case ObjectType::Chain:
      addChainRows(id);
      break;
    case ObjectType::Belt:
      addBeltRows(id);
      break;
  }
  addHelixNote(SectionId::Properties, id);
}

void Panel::addNameRow(int id) {
  PanelRow& row = addRow(SectionId::Properties, RowKind::Controls, "Name (optional):");
  row.textRow = std::make_unique<TextRow>(TextRowOptions{
      "Name (optional):",
      [this, id] {
        const TrainObject* o = store_.doc().find(id);
        return o ? o->name : std::string();
      },
      [this, id](const std::string& name) {
        // The name passes through limitedText on its way into the document, so the stored name can
        // differ from the typed one.
        guarded(
            [&] { editObject(id, "name", [&](TrainObject& o) { o.name = limitedText(name); }); });
      }});
}

// The object must exist when this is called, because its type is read at once to choose the tooth
// limits. The callbacks make no such assumption and look it up again.
void Panel::addTeethRow(int id) {
  const TrainObject* obj = store_.doc().find(id);
  const bool ring = obj->is(ObjectType::Internal);
  PanelRow& row = addRow(SectionId::Properties, RowKind::Controls, "Number of teeth (N):");
  ValueFieldOptions o;
  o.label = row.label;
  o.integer = true;
  o.get = [this, id] {
    const TrainObject* t = store_.doc().find(id);
    return t ? static_cast<double>(wheelTeeth(*t)) : std::nan("");
  };
  o.set = [this, id](double v, ValueFlags flags) {
    store_.edit(objectEditKey(id, "N"), [&](Document& d) {
      TrainObject* t = d.find(id);
      if (!t) return;
      // Read before setWheelTeeth overwrites it, since the shift branch needs both the old and the
      // new count.
      const int oldN = wheelTeeth(*t);
      const int newN = static_cast<int>(v);
      setWheelTeeth(*t, newN);
      // With Shift the module changes along with the count, inside the same edit. The count
      // belongs to this wheel alone, but the module goes to its whole mesh group. An old count of
      // 0 has no diameter to keep, so the module then stays.
      if (flags.shift && oldN > 0)
        setInMeshGroup(d, id, "module", moduleKeepingDiameter(t->module().value_or(2), oldN, newN));
    });
  };
  // A function instead of a fixed bound, because teethRange depends on the current document.
  // Without a range, the general minimum for a ring or a gear applies.
  o.min = [this, id, ring] {
    const auto range = teethRange(store_.doc(), id);
    return static_cast<double>(range ? range->min : (ring ? kRingTeeth : kGearTeeth).min);
  };
  o.max = [this, id] {
    const auto range = teethRange(store_.doc(), id);
    return static_cast<double>(range ? range->max : kGearTeeth.max);
  };
  o.drag = DragRange{double((ring ? kRingTeeth : kGearTeeth).min), 200, false, std::nullopt};
  o.title = "Shift+Enter keeps the pitch diameter (changes the module)";
  row.fields.push_back(makeField(std::move(o)));
}

// Shared by gears, racks and planetary sets. The document holds the module in millimetres in both
// unit systems; only the label, the view and some limits differ. The unit system is read once,
// when the row is built.
void Panel::addModuleRow(SectionId s, int id) {
  const bool imperial = store_.doc().settings.unitSystem == UnitSystem::Imperial;
  const std::string label = imperial ? "Diametral pitch (P):" : "Module (M):";
  PanelRow& row = addRow(s, RowKind::Controls, label);
  ValueFieldOptions o;
  o.label = label;
  if (imperial) {
    // Shown as teeth per inch of pitch diameter; a pitch of 0 or less is no module.
    o.view = ValueView{[](double m) { return kInchMm / m; },
                       [](double P) { return P > 0 ? kInchMm / P : std::nan(""); }, "1/in"};
  } else {
    o.view = ValueView{[](double m) { return m; }, [](double m) { return m; }, "mm"};
  }
  o.get = [this, id] {
    const TrainObject* t = store_.doc().find(id);
    return t && t->module() ? *t->module() : std::nan("");
  };
  o.set = [this, id](double v, ValueFlags) {
    // Written through the mesh group, not just to this object, because gears can only mesh with
    // equal modules.
    store_.edit(objectEditKey(id, "module"),
                [&](Document& d) { setInMeshGroup(d, id, "module", v); });
  };
  // Imperial pitches run from 0.5 1/in up; the module range holds in both systems.
  o.min = fixedBound(kModule.min);
  // The bounds are modules, and a small pitch is a large module, so the lowest pitch of 0.5 sets
  // the upper bound: 25.4 / 0.5 = 50.8 mm.
  o.max = fixedBound(imperial ? kInchMm / 0.5 : kModule.max);
  o.step = [imperial](double m, int direction, bool) { return moduleStep(m, direction, imperial); };
  o.drag = DragRange{0.2, 12, true, std::nullopt};
  o.title = "Shared by all gears meshing together";
  row.fields.push_back(makeField(std::move(o)));
}

void Panel::addPressureAngleRow(SectionId s, int id) {
  PanelRow& row = addRow(s, RowKind::Controls, "Pressure angle (PA):");
  ValueFieldOptions o;
  o.label = row.label;
  o.quantity = Quantity::Angle;
  o.get = [this, id] {
    const TrainObject* t = store_.doc().find(id);
    return t && t->pressureAngle() ? *t->pressureAngle() : std::nan("");
  };
  // Like the module, the pressure angle must agree between meshing gears, so it is set for the
  // whole mesh group.
  o.set = [this, id](double v, ValueFlags) {
    store_.edit(objectEditKey(id, "pa"),
                [&](Document& d) { setInMeshGroup(d, id, "pressureAngle", v); });
  };
  o.min = fixedBound(kPressureAngle.min);
  o.max = fixedBound(kPressureAngle.max);
  // One step is half a degree, or five degrees with Shift: from 20°, a direction of 1 leads to
  // 20.5° or 25°.
  o.step = [](double a, int direction, bool shift) {
    return a + direction * degrees(shift ? 5 : 0.5);
  };
  o.drag = DragRange{degrees(14.5), degrees(30), false, kHalfDegree};
  row.fields.push_back(makeField(std::move(o)));
}

// The diameter is not stored. The getter derives it from module, helix angle and tooth count, and
// the setter solves for one of these: the count by default, the module with Shift.
void Panel::addPitchDiameterRow(int id) {
  ValueFieldOptions o;
  o.get = [this, id] {
    const TrainObject* t = store_.doc().find(id);
    return t ? pitchDiameter(*t) : std::nan("");
  };
  o.set = [this, id](double D, ValueFlags flags) {
    store_.edit(objectEditKey(id, "D"), [&](Document& d) {
      TrainObject* t = d.find(id);
      // The shift branch divides by the tooth count, so an object without teeth is left alone.
      if (!t || wheelTeeth(*t) <= 0) return;
      // Undoes the 1 / cos β of pitchDiameter, leaving normal module × N.
      const double normal = D * std::cos(helixBeta(*t));
      if (flags.shift) {
        // Keeps the count and solves for the module: at β = 0, a diameter of 50 with 20 teeth
        // gives 2.5. The whole mesh group gets it.
        setInMeshGroup(d, id, "module", normal / wheelTeeth(*t));
        return;
      }
      const TeethRange range = teethRange(d, id).value_or(TeethRange{});
      // Only whole teeth are possible, so the diameter shown afterwards can differ from the typed
      // one: with module 2 and β = 0, 41.4 gives 20.7, which rounds to 21 teeth and reads back as
      // 42.
      const double N = roundHalfUp(normal / t->module().value_or(2));
      // Clamped while still a double, so that a very large diameter is brought into range before
      // the conversion to int.
      setWheelTeeth(*t, static_cast<int>(std::clamp(N, double(range.min), double(range.max))));
    });
  };
  o.min = fixedBound(1);
  o.title = "Enter: changes the teeth count, Shift+Enter: changes the module";
  addLengthRow(SectionId::Properties, "Pitch diameter (D):", std::move(o));
}

// Serves both gears and internal gears. The object is read directly only during the build, for its
// type and the backlash drag range, and must exist; the callbacks keep just its id.
void Panel::addGearRows(int id) {
  const SectionId s = SectionId::Properties;
  const TrainObject& obj = *store_.doc().find(id);
  const bool ring = obj.is(ObjectType::Internal);
  const bool imperial = store_.doc().settings.unitSystem == UnitSystem::Imperial;
  addTeethRow(id);
  addModuleRow(s, id);
  addPitchDiameterRow(id);
  addRow(s, RowKind::Note,
         imperial ? "* Shift + Enter: modifies the diametral pitch"
                  : "* Shift + Enter: modifies the module");
  addPressureAngleRow(s, id);
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Profile shift (x):");
    ValueFieldOptions o;
    o.label = row.label;
    o.decimals = 3;
    o.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      if (!t) return std::nan("");
      // Whatever is not a gear is read as an internal gear, here and in the setters below. This
      // holds because buildProperties calls this method for those two types only.
      return t->is(ObjectType::Gear) ? t->gear().shift : t->internal().shift;
    };
    // Shared by the typed value and the button, so both change the shift under the same edit key.
    // Each callback holds its own copy, as this local is gone when they run.
    auto setShift = [this, id](double x) {
      editObject(id, "shift", [&](TrainObject& t) {
        (t.is(ObjectType::Gear) ? t.gear().shift : t.internal().shift) = x;
      });
    };
    o.set = [setShift](double v, ValueFlags) { setShift(v); };
    o.min = fixedBound(kProfileShift.min);
    o.max = fixedBound(kProfileShift.max);
    o.drag = DragRange{-0.5, 1.2, false, std::nullopt};
    o.buttons = {{"No undercut", "Minimum shift that avoids undercut", guard([this, id, setShift] {
                    // The shift is worked out at the press, from the tooth count, pressure angle
                    // and helix angle of that moment, and is then stored as a plain number. Later
                    // changes to the teeth do not update it.
                    const TrainObject* t = store_.doc().find(id);
                    if (!t) return;
                    setShift(noUndercutShiftFor(
                        wheelTeeth(*t), t->pressureAngle().value_or(degrees(20)), helixBeta(*t)));
                  })}};
    row.fields.push_back(makeField(std::move(o)));
  }
  {
    ValueFieldOptions o;
    o.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      if (!t) return std::nan("");
      return t->is(ObjectType::Gear) ? t->gear().backlash : t->internal().backlash;
    };
    o.set = [this, id](double v, ValueFlags) {
      editObject(id, "backlash", [&](TrainObject& t) {
        (t.is(ObjectType::Gear) ? t.gear().backlash : t.internal().backlash) = v;
      });
    };
    o.max = fixedBound(kBacklash.max);
    // Half the module as the rows are built; a new module rebuilds nothing, so the range
    // stays until the next selection.
    o.drag = DragRange{0, obj.module().value_or(2) / 2, false, std::nullopt};
    o.title = "Circumferential tooth thinning of this gear";
    addLengthRow(s, "Backlash:", std::move(o));
  }
  // Only an internal gear has a rim, so a plain gear gets no such row.
  if (ring) {
    ValueFieldOptions o;
    o.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      return t && t->is(ObjectType::Internal) ? t->internal().rim : std::nan("");
    };
    o.set = [this, id](double v, ValueFlags) {
      editObject(id, "rim", [&](TrainObject& t) {
        if (t.is(ObjectType::Internal)) t.internal().rim = v;
      });
    };
    o.min = fixedBound(kMinRim);
    o.drag = DragRange{1, 30, false, std::nullopt};
    addLengthRow(s, "Rim thickness:", std::move(o));
  }
}

// The display mode is read once, during the build, and decides whether a length row or an end
// margin row follows. The object must exist and be a rack.
void Panel::addRackRows(int id) {
  const SectionId s = SectionId::Properties;
  const TrainObject& obj = *store_.doc().find(id);
  const RackDisplay display = obj.rack().display;
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Rack ends:");
    RadioGroup group;
    group.label = row.label;
    group.options = {
        {"fade", "Fade", "The rack fades out past the outermost contact points", nullptr},
        {"cut", "Cut",
         "The rack is cut at fixed lines past the outermost contact points; the teeth slide "
         "through",
         nullptr},
        {"length", "Length", "A rack with a fixed number of teeth that travels", nullptr}};
    group.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      return t && t->is(ObjectType::Rack) ? std::string(keyOf(t->rack().display)) : "";
    };
    group.set = [this, id](const std::string& value) {
      guarded([&] {
        const std::optional<RackDisplay> mode = parseKey<RackDisplay>(value);
        // An unknown value leaves the display mode as it is and starts no edit.
        if (!mode) return;
        editObject(id, "rackDisplay", [&](TrainObject& t) {
          if (t.is(ObjectType::Rack)) t.rack().display = *mode;
        });
      });
    };
    row.radio = std::move(group);
  }
  // A tooth count is offered only in this mode. In the others the reach of the rack follows from
  // its contact points and the end margin.
  if (display == RackDisplay::Length) {
    PanelRow& row = addRow(s, RowKind::Controls, "Length (teeth):");
    ValueFieldOptions o;
    o.label = row.label;
    o.integer = true;
    o.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      return t && t->is(ObjectType::Rack) ? double(t->rack().teeth) : std::nan("");
    };
    o.set = [this, id](double v, ValueFlags) {
      editObject(id, "teeth", [&](TrainObject& t) {
        if (t.is(ObjectType::Rack)) t.rack().teeth = static_cast<int>(v);
      });
    };
    o.min = fixedBound(kRackTeeth.min);
    o.max = fixedBound(kRackTeeth.max);
    o.drag = DragRange{1, 200, false, std::nullopt};
    row.fields.push_back(makeField(std::move(o)));
  } else {
    // Finds the window in the kinematic state on each call instead of keeping the pointer. It is
    // null when the rack has no such state, and both the getter and the suffix allow for that.
    auto window = [this, id]() -> const RackWindow* {
      const ObjectState* st = store_.kin().find(id);
      return st && st->rack ? &st->rack->window : nullptr;
    };
    ValueFieldOptions o;
    o.get = [this, id, window] {
      const TrainObject* t = store_.doc().find(id);
      if (!t || !t->is(ObjectType::Rack)) return std::nan("");
      // A margin set by hand wins, even when it is 0, since the test is whether the optional holds
      // a value. Otherwise the field shows the automatic margin, or 0 while there is no window.
      if (t->rack().endMargin) return *t->rack().endMargin;
      const RackWindow* w = window();
      return w ? w->autoMargin : 0.0;
    };
    // Any value entered here makes the margin a fixed one, which stays until Auto clears it.
    o.set = [this, id](double v, ValueFlags) {
      editObject(id, "endMargin", [&](TrainObject& t) {
        if (t.is(ObjectType::Rack)) t.rack().endMargin = v;
      });
    };
    o.drag = DragRange{0, 200, false, std::nullopt};
    o.suffix = [window] {
      const RackWindow* w = window();
      return w ? std::to_string(w->teeth) + " teeth" : std::string();
    };
    // Clears the stored margin instead of writing the present automatic value, so the margin goes
    // on following the window afterwards.
    o.buttons = {{"Auto", "Largest tip radius + one pitch", guard([this, id] {
                    editObject(id, "endMargin", [](TrainObject& t) {
                      if (t.is(ObjectType::Rack)) t.rack().endMargin.reset();
                    });
                  })}};
    o.title =
        "How far the rack reaches past the outermost contact point (Auto: largest tip radius + "
        "one pitch). The value in brackets is the whole teeth used for export";
    addLengthRow(s, "End margin:", std::move(o));
  }
  addModuleRow(s, id);
  addPressureAngleRow(s, id);
  {
    ValueFieldOptions o;
    o.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      return t && t->is(ObjectType::Rack) ? t->rack().bodyHeight : std::nan("");
    };
    o.set = [this, id](double v, ValueFlags) {
      editObject(id, "bodyHeight", [&](TrainObject& t) {
        if (t.is(ObjectType::Rack)) t.rack().bodyHeight = v;
      });
    };
    // The minimum must be in place before addLengthRow, which would otherwise allow a height of 0.
    o.min = fixedBound(kMinBodyHeight);
    o.drag = DragRange{1, 40, false, std::nullopt};
    addLengthRow(s, "Body height:", std::move(o));
  }
}

// The row is added for every object type, even with nothing to say. Its refresh shows or hides it,
// so the note can appear or vanish with the helix form while the row itself stays.
void Panel::addHelixNote(SectionId s, int id) {
  PanelRow& row = addRow(s, RowKind::Note);
  row.textClass = "warn";
  // Works on the row passed in, so the callback needs to hold only this and the id.
  row.refresh = [this, id](PanelRow& r) {
    const TrainObject* t = store_.doc().find(id);
    r.label = t ? helixNote(*t, unitContext()) : "";
    r.hidden = r.label.empty();
  };
  // Run once now, so the text and the hidden mark are right from the start and do not wait for the
  // first update.
  row.refresh(row);
}

}  // namespace cw
