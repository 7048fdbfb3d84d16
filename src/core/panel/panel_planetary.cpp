// The properties and holes of a planetary set: module and pressure angle, the three teeth
// counts that keep ring = sun + 2 × planet, planets, Auto profile shift, backlash, ring rim,
// the members' roles, and the sun, planet and ring hole editors.
#include <cmath>

#include "core/model/drives.h"
#include "core/panel/panel.h"
#include "core/panel/property_rules.h"

namespace cw {

namespace {

// Looks the record up afresh by id and gives null when the object is gone or is another type. The
// callbacks below capture the id instead of a record pointer, so each getter can answer NaN, false
// or an empty string for a missing set.
const PlanetaryRecord* planetaryOf(const Document& doc, int id) {
  const TrainObject* t = doc.find(id);
  return t && t->is(ObjectType::Planetary) ? &t->planetary() : nullptr;
}

// One line of the table that builds the four count rows. min and max bound the field, while
// dragMin and dragMax give the narrower span of its drag control: a sun gear takes up to 300 teeth
// but drags only to 200.
struct TeethRow {
  const char* label;
  const char* key;
  double min, max, dragMin, dragMax;
  // Used for reading only. Writing goes through apply, because changing one tooth count can mean
  // changing another to keep the set consistent.
  int PlanetaryRecord::*member;
  // Applies a typed count; false when the set refuses it.
  bool (*apply)(PlanetaryRecord&, int);
};

}  // namespace

// Builds the rows in display order. The record found here serves only the build, as the existence
// check and the source of the backlash drag range; each callback finds its own record again when
// it runs.
void Panel::addPlanetaryRows(int id) {
  const SectionId s = SectionId::Properties;
  const PlanetaryRecord* rec = planetaryOf(store_.doc(), id);
  if (!rec) return;
  addModuleRow(s, id);
  addPressureAngleRow(s, id);

  const TeethRow teeth[] = {
      {"Sun gear (SN):", "sunN", 4, 300, 4, 200, &PlanetaryRecord::sunN,
       [](PlanetaryRecord& p, int n) {
         setPlanetarySunTeeth(p, n);
         return true;
       }},
      {"Planet gears (PN):", "planetN", 4, 300, 4, 200, &PlanetaryRecord::planetN,
       [](PlanetaryRecord& p, int n) {
         setPlanetaryPlanetTeeth(p, n);
         return true;
       }},
      {"Ring gear (RN):", "ringN", 12, 400, 12, 200, &PlanetaryRecord::ringN,
       [](PlanetaryRecord& p, int n) { return setPlanetaryRingTeeth(p, n); }},
      {"Number of planets:", "planets", 1, 12, 1, 8, &PlanetaryRecord::planets,
       [](PlanetaryRecord& p, int n) {
         // The number of planets takes no part in the tooth equation, so it is written directly
         // and is never refused here.
         p.planets = n;
         return true;
       }},
  };
  for (const TeethRow& t : teeth) {
    PanelRow& row = addRow(s, RowKind::Controls, t.label);
    ValueFieldOptions o;
    o.label = row.label;
    o.integer = true;
    // The member pointer and, below, the apply function are copied out of the table, since the
    // table is a local array that is gone by the time the callbacks run.
    const auto member = t.member;
    o.get = [this, id, member] {
      const PlanetaryRecord* p = planetaryOf(store_.doc(), id);
      return p ? double((*p).*member) : std::nan("");
    };
    const auto apply = t.apply;
    // The key is copied into a std::string owned by the callback. It becomes part of the edit key,
    // so each of the four counts is edited under a key of its own.
    o.set = [this, id, key = std::string(t.key), apply](double v, ValueFlags) {
      editObject(id, key, [&](TrainObject& o) {
        if (!o.is(ObjectType::Planetary)) return;
        // A refused count leaves the record as it was, so the edit records nothing.
        PlanetaryRecord next = o.planetary();
        // The change is tried on a copy and assigned back only when apply accepts it, so a setter
        // that stops halfway cannot leave a half-changed set in the document.
        if (apply(next, static_cast<int>(v))) o.planetary() = next;
      });
    };
    o.min = fixedBound(t.min);
    o.max = fixedBound(t.max);
    o.drag = DragRange{t.dragMin, t.dragMax, false, std::nullopt};
    row.fields.push_back(makeField(std::move(o)));
  }
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Auto profile shift:");
    row.check = CheckRow{row.label,
                         [this, id] {
                           const PlanetaryRecord* p = planetaryOf(store_.doc(), id);
                           return p && p->autoShift;
                         },
                         [this, id](bool on) {
                           guarded([&] {
                             editObject(id, "autoShift", [&](TrainObject& o) {
                               if (o.is(ObjectType::Planetary)) o.planetary().autoShift = on;
                             });
                           });
                         }};
  }
  {
    ValueFieldOptions o;
    // No minimum is set for the backlash, so addLengthRow supplies 0.
    o.get = [this, id] {
      const PlanetaryRecord* p = planetaryOf(store_.doc(), id);
      return p ? p->backlash : std::nan("");
    };
    o.set = [this, id](double v, ValueFlags) {
      editObject(id, "backlash", [&](TrainObject& o) {
        if (o.is(ObjectType::Planetary)) o.planetary().backlash = v;
      });
    };
    o.max = fixedBound(5);
    // Taken from the module at the time the row is built: module 2 gives a drag range of 0 to 1
    // mm. Typed values may go beyond it, up to the maximum of 5.
    o.drag = DragRange{0, rec->module / 2, false, std::nullopt};
    o.title = "Circumferential tooth thinning, shared by both meshes of the set";
    addLengthRow(s, "Backlash:", std::move(o));
  }
  {
    ValueFieldOptions o;
    o.get = [this, id] {
      const PlanetaryRecord* p = planetaryOf(store_.doc(), id);
      return p ? p->rim : std::nan("");
    };
    o.set = [this, id](double v, ValueFlags) {
      editObject(id, "rim", [&](TrainObject& o) {
        if (o.is(ObjectType::Planetary)) o.planetary().rim = v;
      });
    };
    // Set before addLengthRow, which would otherwise use 0 as the minimum; the maximum is left to
    // its default.
    o.min = fixedBound(0.5);
    o.drag = DragRange{1, 30, false, std::nullopt};
    addLengthRow(s, "Ring rim:", std::move(o));
  }

  addRow(s, RowKind::Heading, "Planetary setup");
  // One radio row for each member, every one offering the same four roles. The option values are
  // the role keys, so that set can turn the chosen value back into a Role with parseKey.
  for (Member member : kMembers) {
    const std::string label = std::string(memberName(member)) + ":";
    PanelRow& row = addRow(s, RowKind::Controls, label);
    RadioGroup group;
    group.label = label;
    group.options = {
        {std::string(keyOf(Role::Input)), "Input", "Driven by the parent / driver", nullptr},
        {std::string(keyOf(Role::Fixed)), "Fixed", "", nullptr},
        {std::string(keyOf(Role::Input2)), "Drive", "Driven by its own drive (differential)",
         nullptr},
        {std::string(keyOf(Role::Output)), "Output", "Children connect here", nullptr}};
    group.get = [this, id, member] {
      const PlanetaryRecord* p = planetaryOf(store_.doc(), id);
      return p ? std::string(keyOf(p->roles.of(member))) : std::string();
    };
    group.set = [this, id, member](const std::string& value) {
      guarded([&] {
        const std::optional<Role> role = parseKey<Role>(value);
        // A value that names no role ends here, before any edit is started.
        if (!role) return;
        // setRole takes the whole document and the id, so this goes to the store directly instead
        // of through editObject. The rows of all members share the one "roles" key.
        store_.edit(objectEditKey(id, "roles"),
                    [&](Document& d) { setRole(d, id, member, *role); });
      });
    };
    row.radio = std::move(group);
  }
}

void Panel::addPlanetaryHoles(int id) {
  const SectionId s = SectionId::Holes;
  // The auto parameter lets one accessor serve both const and mutable objects, with the constness
  // of the returned pointer following that of the object. Null means the object is not a planetary
  // set.
  addHoleEditor(s, id, "Sun gear hole", holeSlot([](auto& o) -> decltype(&o.planetary().sunHole) {
                  return o.is(ObjectType::Planetary) ? &o.planetary().sunHole : nullptr;
                }));
  addHoleEditor(s, id, "Planet gear holes",
                holeSlot([](auto& o) -> decltype(&o.planetary().planetHole) {
                  return o.is(ObjectType::Planetary) ? &o.planetary().planetHole : nullptr;
                }));
  // The bolt circle lies in the ring's rim, between its root and its outer edge.
  auto suggestion = [this, id] {
    const ObjectGeometry* g = store_.geo().find(id);
    const PlanetaryRecord* p = planetaryOf(store_.doc(), id);
    // The geometry may have no set for this object. The suggestion then gets an outer radius of 0
    // and no root radius, and it falls back to module 2 if the record is missing too.
    const bool built = g && g->set;
    return suggestScrewCircle(p ? p->module : 2, built ? g->set->ring.rOut : 0, 0,
                              built ? std::optional<double>(g->set->ring.rf) : std::nullopt);
  };
  // Reads the flag from the computed geometry, not from the record, and reports false as long as
  // there is no ring hole geometry.
  auto dropped = [this, id] {
    const ObjectGeometry* g = store_.geo().find(id);
    return g && g->ringHoles && g->ringHoles->screwsDropped;
  };
  addScrewEditor(s, id, "Ring gear screw holes",
                 screwSlot(
                     [](auto& o) -> decltype(&o.planetary().ringScrews) {
                       return o.is(ObjectType::Planetary) ? &o.planetary().ringScrews : nullptr;
                     },
                     suggestion, dropped));
}

}  // namespace cw
