// The holes section: the hole editor of a centre hole and the screw editor of a bolt circle,
// built over slots so that every wheel kind can reuse them.
#include <cmath>

#include "core/common/math.h"
#include "core/editor/format.h"
#include "core/geometry/hole_set.h"
#include "core/model/value_ranges.h"
#include "core/panel/panel.h"

namespace cw {

namespace {

// Edits centre holes and screw circles through slots, which are small accessors that return the
// hole or circle inside an object, or null if it has none. buildHoles picks the slots by object
// type and passes planetary sets and wheel sets to their own builders. The two editors turn a slot
// into a read and an edit function, and their rows use nothing else to reach the data. Which
// length rows a hole gets comes from a table per hole type. Screw circles also take a suggested
// size and a check for dropped holes, both based on the solved geometry.
constexpr double kInchMm = 25.4;

// One length row as data: how to read the shown value, how to store a new one, and the drag range,
// if any. The accessors are plain function pointers, so the lambdas that fill them cannot capture
// anything.
struct HoleLength {
  const char* label;
  double (*get)(const Hole&);
  void (*set)(Hole&, double);
  std::optional<DragRange> drag;
  const char* title;
};

// The flat sizes below are derived from this value, so an unset diameter still gives them a
// sensible start.
double diameterOr(const Hole& h) { return h.d.value_or(5); }

// What each hole type shows beyond its type; unset values show the defaults the shape takes.
std::vector<HoleLength> holeLengths(HoleType type) {
  std::vector<HoleLength> rows;
  const HoleLength diameter{"Diameter:", diameterOr, [](Hole& h, double v) { h.d = v; },
                            DragRange{1, 60, false, std::nullopt}, ""};
  switch (type) {
    case HoleType::Round:
    case HoleType::Keyway:
      rows.push_back(diameter);
      break;
    case HoleType::DFlat:
      rows.push_back(diameter);
      // The flat follows the diameter until it is set: a diameter of 5 shows 4.25, and one of 10
      // shows 8.5. Entering a value stores it, and it then no longer follows.
      rows.push_back(
          {"Across the D:", [](const Hole& h) { return h.flat.value_or(0.85 * diameterOr(h)); },
           [](Hole& h, double v) { h.flat = v; }, std::nullopt, ""});
      break;
    case HoleType::DoubleD:
      rows.push_back(diameter);
      // Works like the D shape but with a factor of 0.7, so a diameter of 5 shows 3.5. Both types
      // store into the same `flat` member, so a value that has been set carries over when the type
      // changes.
      rows.push_back(
          {"Across flats:", [](const Hole& h) { return h.flat.value_or(0.7 * diameterOr(h)); },
           [](Hole& h, double v) { h.flat = v; }, std::nullopt, ""});
      break;
    // The size falls back in steps: af if set, else the diameter, else 6. With af unset and a
    // diameter of 8 the field shows 8; an entry is stored in af and leaves the diameter alone.
    case HoleType::Hex:
    case HoleType::Square:
      // Without its own across-flats size the shape is cut to the diameter.
      rows.push_back(
          {"Across flats:", [](const Hole& h) { return h.af  ? *h.af
                                                       : h.d ? *h.d
                                                             : 6.0; },
           [](Hole& h, double v) { h.af = v; }, DragRange{1, 40, false, std::nullopt}, ""});
      break;
    case HoleType::NutTrap:
      rows.push_back({"Bolt circle \u00D8:", [](const Hole& h) { return h.bcd.value_or(0); },
                      [](Hole& h, double v) { h.bcd = v; }, std::nullopt,
                      "0 = one nut at the centre"});
      rows.push_back({"Centre bore \u00D8:", [](const Hole& h) { return h.bore.value_or(0); },
                      [](Hole& h, double v) { h.bore = v; }, std::nullopt, ""});
      rows.push_back({"Clearance:", [](const Hole& h) { return h.clearance.value_or(0.2); },
                      [](Hole& h, double v) { h.clearance = v; }, std::nullopt, ""});
      break;
    case HoleType::None:
      break;
  }
  return rows;
}

// Screw-circle lengths step by a tenth of a millimetre or a 64th of an inch.
double screwLengthStep(double v, int direction, bool shift, bool imperial) {
  // Values are in millimetres even in imperial mode, so inch steps are converted: 25.4 / 64 is
  // about 0.397 mm, and with Shift 25.4 / 16 is 1.5875 mm. Metric steps are 0.1 mm, or 1 mm with
  // Shift.
  const double step = imperial ? (shift ? kInchMm / 16 : kInchMm / 64) : (shift ? 1 : 0.1);
  return v + direction * step;
}

}  // namespace

void Panel::buildHoles(int id) {
  const TrainObject* obj = store_.doc().find(id);
  if (!obj) return;
  const SectionId s = SectionId::Holes;
  // Looked up at each call, since the geometry is solved anew as the document changes. The result
  // is null while the object has no geometry or no hole set.
  auto holes = [this, id]() -> const HoleSet* {
    const ObjectGeometry* g = store_.geo().find(id);
    return g && g->holes ? g->holes.get() : nullptr;
  };
  auto dropped = [holes] {
    const HoleSet* h = holes();
    return h && h->screwsDropped;
  };
  if (obj->is(ObjectType::Gear)) {
    // The generic lambda serves const and mutable objects alike, because its return type follows
    // the constness of its argument. It checks the type again at each call and returns null once
    // the object is no longer a gear, so a leftover callback does nothing.
    addHoleEditor(s, id, "Center hole", holeSlot([](auto& o) -> decltype(&o.gear().hole) {
                    return o.is(ObjectType::Gear) ? &o.gear().hole : nullptr;
                  }));
    // Supplies the starting size when screws are switched on, from the module, rf and the centre
    // hole. Missing data falls back to a module of 2 and sizes of 0.
    auto suggestion = [this, id, holes] {
      const ObjectGeometry* g = store_.geo().find(id);
      const TrainObject* t = store_.doc().find(id);
      const HoleSet* h = holes();
      return suggestScrewCircle(t ? t->module().value_or(2) : 2, g ? g->rf : 0, h ? h->centre : 0,
                                std::nullopt);
    };
    addScrewEditor(s, id, "Screw holes",
                   screwSlot(
                       [](auto& o) -> decltype(&o.gear().screws) {
                         return o.is(ObjectType::Gear) ? &o.gear().screws : nullptr;
                       },
                       suggestion, dropped));
  } else if (obj->is(ObjectType::Planetary)) {
    addPlanetaryHoles(id);
  } else if (obj->is(ObjectType::Internal)) {
    // An internal gear passes rOut where a gear passes rf, has no centre hole, and gives its own
    // rf as the extra limit. Without geometry that limit is left out instead of being passed as 0.
    auto suggestion = [this, id] {
      const ObjectGeometry* g = store_.geo().find(id);
      const TrainObject* t = store_.doc().find(id);
      return suggestScrewCircle(t ? t->module().value_or(2) : 2, g ? g->rOut : 0, 0,
                                g ? std::optional<double>(g->rf) : std::nullopt);
    };
    addScrewEditor(s, id, "Rim screw holes",
                   screwSlot(
                       [](auto& o) -> decltype(&o.internal().screws) {
                         return o.is(ObjectType::Internal) ? &o.internal().screws : nullptr;
                       },
                       suggestion, dropped));
  } else if (isWheelSet(obj->type())) {
    addWheelSetHoles(id);
  }
}

// Adds nothing if the slot finds no hole in the object. The title is part of the edit key, so
// several holes of one object keep separate keys; two editors on the same object therefore need
// different titles.
void Panel::addHoleEditor(SectionId s, int id, const std::string& title, const HoleSlot& slot) {
  const std::string key = "hole:" + std::to_string(id) + ":" + title;
  auto read = [this, id, slot]() -> const Hole* {
    const TrainObject* o = store_.doc().find(id);
    return o ? slot.read(*o) : nullptr;
  };
  // Finds the object again in the document being edited, because a pointer from read() belongs to
  // the const document. The slot is captured by value, since the caller's slot may be a temporary.
  auto edit = [this, id, slot, key](const std::function<void(Hole&)>& change) {
    store_.edit(key, [&](Document& d) {
      TrainObject* o = d.find(id);
      if (Hole* h = o ? slot.write(*o) : nullptr) change(*h);
    });
  };
  const Hole* current = read();
  if (!current) return;
  // Taken at build time and used to choose the rows, so a new type shows its own rows after the
  // next build.
  const HoleType type = current->type;

  addRow(s, RowKind::Heading, title).textClass = "small";
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Type:");
    SelectRow select;
    select.label = row.label;
    for (HoleType t : {HoleType::None, HoleType::Round, HoleType::DFlat, HoleType::DoubleD,
                       HoleType::Keyway, HoleType::Hex, HoleType::Square, HoleType::NutTrap})
      select.options.push_back({std::string(keyOf(t)), std::string(holeTypeLabel(t))});
    select.get = [read] {
      const Hole* h = read();
      return h ? std::string(keyOf(h->type)) : std::string();
    };
    select.set = [this, edit](const std::string& value) {
      guarded([&] {
        const std::optional<HoleType> t = parseKey<HoleType>(value);
        if (!t) return;
        // Stores a diameter along with the type, so later fallbacks have a real value to work
        // from: a hex hole picked here with no sizes set shows 5 across flats, not 6. Sizes that
        // are already set are kept.
        edit([&](Hole& h) {
          h.type = *t;
          if (!h.d) h.d = 5;
        });
      });
    };
    row.select = std::move(select);
  }
  // Wraps a getter and setter on Hole into a field that goes through read and edit. It captures by
  // reference but is used only within this call; the callbacks it creates hold copies.
  auto lengthRow = [&](const std::string& label, std::function<double(const Hole&)> get,
                       std::function<void(Hole&, double)> set, std::optional<DragRange> drag,
                       const std::string& tooltip) {
    ValueFieldOptions o;
    o.get = [read, get] {
      const Hole* h = read();
      return h ? get(*h) : std::nan("");
    };
    o.set = [edit, set](double v, ValueFlags) { edit([&](Hole& h) { set(h, v); }); };
    o.drag = drag;
    o.title = tooltip;
    addLengthRow(s, label, std::move(o));
  };
  if (type == HoleType::NutTrap) {
    {
      PanelRow& row = addRow(s, RowKind::Controls, "Nut size:");
      SelectRow select;
      select.label = row.label;
      for (const NutSpec& nut : nutTable())
        select.options.push_back(
            {std::string(nut.size), std::string(nut.size) + " (s " + formatNumber(nut.s) + ")"});
      // An unset size is looked up as M3. The name shown comes from the table entry that
      // nutForSize returns, not straight from the stored text.
      select.get = [read] {
        const Hole* h = read();
        return h ? std::string(nutForSize(h->size.value_or("M3")).size) : std::string();
      };
      select.set = [this, edit](const std::string& value) {
        guarded([&] { edit([&](Hole& h) { h.size = value; }); });
      };
      row.select = std::move(select);
    }
    {
      PanelRow& row = addRow(s, RowKind::Controls, "Count:");
      ValueFieldOptions o;
      o.label = row.label;
      o.integer = true;
      o.get = [read] {
        const Hole* h = read();
        return h ? double(h->count.value_or(1)) : std::nan("");
      };
      o.set = [edit](double v, ValueFlags) {
        edit([&](Hole& h) { h.count = static_cast<int>(v); });
      };
      o.min = fixedBound(kNutTrapCount.min);
      o.max = fixedBound(kNutTrapCount.max);
      row.fields.push_back(makeField(std::move(o)));
    }
  }
  // The rows of the temporary table end with this loop, which is fine because lengthRow copies the
  // function pointers and texts it needs.
  for (const HoleLength& l : holeLengths(type)) lengthRow(l.label, l.get, l.set, l.drag, l.title);
  // Turning a round hole changes nothing, so that type gets no rotation field.
  if (type != HoleType::None && type != HoleType::Round) {
    PanelRow& row = addRow(s, RowKind::Controls, "Rotation:");
    ValueFieldOptions o;
    o.label = row.label;
    o.quantity = Quantity::Angle;
    o.get = [read] {
      const Hole* h = read();
      return h ? h->angle.value_or(0) : std::nan("");
    };
    o.set = [edit](double v, ValueFlags) { edit([&](Hole& h) { h.angle = wrapAngle(v); }); };
    row.fields.push_back(makeField(std::move(o)));
  }
  if (type == HoleType::Keyway)
    addRow(s, RowKind::Note, "Key size follows DIN 6885 for the bore diameter.");
}

// Follows the same pattern as addHoleEditor: copied slot, lookup by id, and no rows if the object
// has no screw circle. Its keys start with "screws:", which keeps them apart from hole edits with
// the same title.
void Panel::addScrewEditor(SectionId s, int id, const std::string& title, const ScrewSlot& slot) {
  const std::string key = "screws:" + std::to_string(id) + ":" + title;
  auto read = [this, id, slot]() -> const ScrewCircle* {
    const TrainObject* o = store_.doc().find(id);
    return o ? slot.read(*o) : nullptr;
  };
  auto edit = [this, id, slot, key](const std::function<void(ScrewCircle&)>& change) {
    store_.edit(key, [&](Document& d) {
      TrainObject* o = d.find(id);
      if (ScrewCircle* c = o ? slot.write(*o) : nullptr) change(*c);
    });
  };
  if (!read()) return;
  // Copied into the step callbacks below, so the step size is that of the unit system at build
  // time.
  const bool imperial = store_.doc().settings.unitSystem == UnitSystem::Imperial;

  addRow(s, RowKind::Heading, title).textClass = "small";
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Number of holes:");
    ValueFieldOptions o;
    o.label = row.label;
    o.integer = true;
    o.get = [read] {
      const ScrewCircle* c = read();
      return c ? double(c->count) : std::nan("");
    };
    o.set = [edit, slot](double v, ValueFlags) {
      // Worked out before the edit begins, so it reads the document and geometry as they were
      // before the new count. withScrewCount then builds the whole circle from the old one, the
      // count and this suggestion.
      const ScrewSuggestion suggestion = slot.suggestion();
      edit([&](ScrewCircle& c) { c = withScrewCount(c, static_cast<int>(v), suggestion); });
    };
    o.min = fixedBound(kScrewCount.min);
    o.max = fixedBound(kScrewCount.max);
    o.drag = DragRange{0, 12, false, std::nullopt};
    o.title = "0 = no screw holes";
    row.fields.push_back(makeField(std::move(o)));
  }
  // The two lengths differ just in the member they edit, their drag range and their texts, so a
  // pointer to member lets one loop build both rows.
  struct ScrewLength {
    const char* label;
    double ScrewCircle::*member;
    double dragMin, dragMax;
    const char* title;
  };
  for (const ScrewLength& l : {ScrewLength{"Bolt circle radius:", &ScrewCircle::r, 1, 60,
                                           "Radius of the circle the holes sit on"},
                               ScrewLength{"Hole diameter:", &ScrewCircle::d, 1, 20, ""}}) {
    ValueFieldOptions o;
    // Copied out of the table entry because the callbacks outlive the loop, while the entries are
    // temporaries.
    const auto member = l.member;
    o.get = [read, member] {
      const ScrewCircle* c = read();
      return c ? (*c).*member : std::nan("");
    };
    o.set = [edit, member](double v, ValueFlags) { edit([&](ScrewCircle& c) { c.*member = v; }); };
    o.decimals = 2;
    o.step = [imperial](double v, int direction, bool shift) {
      return screwLengthStep(v, direction, shift, imperial);
    };
    o.drag = DragRange{l.dragMin, l.dragMax, false, std::nullopt};
    o.title = l.title;
    addLengthRow(s, l.label, std::move(o));
  }
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Rotation:");
    ValueFieldOptions o;
    o.label = row.label;
    o.quantity = Quantity::Angle;
    o.get = [read] {
      const ScrewCircle* c = read();
      return c ? c->angle : std::nan("");
    };
    o.set = [edit](double v, ValueFlags) { edit([&](ScrewCircle& c) { c.angle = wrapAngle(v); }); };
    row.fields.push_back(makeField(std::move(o)));
  }
  PanelRow& warning = addRow(s, RowKind::Note,
                             "These holes don't fit: too close to the teeth, the centre hole or "
                             "each other. They are left out.");
  warning.textClass = "warn";
  // Copies the check out of the slot, which may be gone when the row refreshes. The warning shows
  // only if a check exists and reports dropped screws.
  warning.refresh = [dropped = slot.dropped](PanelRow& r) { r.hidden = !dropped || !dropped(); };
  // Run once right away, so the row starts with the correct hidden state instead of showing the
  // warning until the first refresh.
  warning.refresh(warning);
}

}  // namespace cw
