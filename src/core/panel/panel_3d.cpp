// The 3D properties section of gears, internal gears, racks and planetary sets: tooth form, helix
// angle, hand, groove and face width, the helix settings spread over the mesh group (a planetary
// set keeps one helix for all its wheels).
#include <cmath>
#include <numbers>

#include "core/model/value_ranges.h"
#include "core/panel/panel.h"

namespace cw {

namespace {

// Builds the tooth form, helix and face width rows for a planetary set or a meshable object, and
// hands chains and belts to their own row builders. Each row is bound to an object id: its getter
// looks the object up in the store and its setter writes through a store edit. Form, angle, hand
// and groove go through editHelix, which passes a partial HelixChanges to spreadHelix, while the
// face width takes the separate editObject path. The helix form found at build time decides
// whether the angle, hand and groove rows exist.
void setFaceWidth(TrainObject& o, double width) {
  // The visit reaches whichever parameter struct the object holds. The requires test lets structs
  // without a thickness member compile and leaves them unchanged.
  std::visit(
      [&](auto& p) {
        if constexpr (requires { p.thickness; }) p.thickness = width;
      },
      o.params);
}

}  // namespace

// Callers fill in the one setting they change and pass nullopt for the others. The field name
// becomes part of the edit key, as in "helix:angle", so edits of different helix settings carry
// different keys.
void Panel::editHelix(int id, const std::string& field, const HelixChanges& changes) {
  store_.edit(objectEditKey(id, "helix:" + field),
              [&](Document& d) { spreadHelix(d, id, changes); });
}

void Panel::buildProperties3d(int id) {
  const TrainObject* obj = store_.doc().find(id);
  if (obj && obj->is(ObjectType::Chain)) return addChain3dRows(id);
  if (obj && obj->is(ObjectType::Belt)) return addBelt3dRows(id);
  if (!obj) return;
  const bool set = obj->is(ObjectType::Planetary);
  if (!set && !isMeshable(obj->type())) return;  // the other types bring their own rows
  const SectionId s = SectionId::Properties3d;
  // Read once per build: rows for another form appear only when the section is built again.
  const HelixForm form = obj->helix().form;
  addRow(s, RowKind::Note,
         set ? "The tooth form is shared by the whole set; hands follow the meshes."
             : "The tooth form is shared by every gear meshing with it; hands follow the meshes.");
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Tooth form:");
    RadioGroup group;
    group.label = row.label;
    group.options = {
        {"spur", "Spur", "Straight teeth", nullptr},
        {"helical", "Helical", "Teeth on a helix: quieter, with an axial force", nullptr},
        {"double", "Double", "Double helical: two opposite helices with a groove between them",
         nullptr},
        {"herringbone", "Herringbone", "Two opposite helices meeting in the middle", nullptr}};
    // The callbacks are stored in the row and outlive this call, so they capture the id and look
    // the object up again instead of keeping obj. A missing object gives an empty key here and NaN
    // in the number fields.
    group.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      return t ? std::string(keyOf(t->helix().form)) : std::string();
    };
    group.set = [this, id](const std::string& value) {
      guarded([&] {
        if (const std::optional<HelixForm> f = parseKey<HelixForm>(value))
          editHelix(id, "form", HelixChanges{*f, std::nullopt, std::nullopt, std::nullopt});
      });
    };
    row.radio = std::move(group);
  }
  if (form != HelixForm::Spur) {
    {
      PanelRow& row = addRow(s, RowKind::Controls, "Helix angle:");
      ValueFieldOptions o;
      o.label = row.label;
      o.quantity = Quantity::Angle;
      o.get = [this, id] {
        const TrainObject* t = store_.doc().find(id);
        return t ? t->helix().angle : std::nan("");
      };
      o.set = [this, id](double v, ValueFlags) {
        editHelix(id, "angle", HelixChanges{std::nullopt, v, std::nullopt, std::nullopt});
      };
      o.min = fixedBound(kHelixAngle.min);
      o.max = fixedBound(kHelixAngle.max);
      o.drag = DragRange{0, degrees(45), false, kHalfDegree};
      // Example of the widening: at 20 degrees 1 / cos β is about 1.064, so a normal module of 2
      // gives a transverse module of about 2.13.
      o.title = std::string(
                    "Normal module and pressure angle are kept; the transverse profile "
                    "widens by 1 / cos \u03B2. ") +
                (set ? "Shared by the whole set." : "Shared by every gear meshing with it.");
      row.fields.push_back(makeField(std::move(o)));
    }
    {
      // A set's hand is its sun's; the planets and the ring take the other.
      PanelRow& row = addRow(s, RowKind::Controls, set ? "Hand (sun):" : "Hand:");
      RadioGroup group;
      group.label = row.label;
      group.options = {{"right", "Right", "", nullptr}, {"left", "Left", "", nullptr}};
      group.get = [this, id] {
        const TrainObject* t = store_.doc().find(id);
        return t ? std::string(keyOf(t->helix().hand)) : std::string();
      };
      group.set = [this, id](const std::string& value) {
        guarded([&] {
          if (const std::optional<Hand> h = parseKey<Hand>(value))
            editHelix(id, "hand", HelixChanges{std::nullopt, std::nullopt, *h, std::nullopt});
        });
      };
      row.radio = std::move(group);
    }
    if (form == HelixForm::Double) {
      ValueFieldOptions o;
      o.get = [this, id] {
        const TrainObject* t = store_.doc().find(id);
        return t ? grooveWidth(*t) : std::nan("");
      };
      // The last HelixChanges member is an optional inside an optional. The outer one says that
      // the groove changes, the inner one holds the width: a filled inner value sets it, an empty
      // one (the Auto button) clears it, and a plain nullopt leaves the groove alone.
      o.set = [this, id](double v, ValueFlags) {
        editHelix(id, "gap",
                  HelixChanges{std::nullopt, std::nullopt, std::nullopt, std::optional<double>(v)});
      };
      // The drag range stays at least 1 wide on very thin parts: a face width of 0.6 gives 0 to 1,
      // one of 12 gives 0 to 12.
      o.drag = DragRange{0, std::max(1.0, faceWidth(*obj)), false, std::nullopt};
      o.buttons = {{"Auto", "A quarter of the face width", guard([this, id] {
                      editHelix(id, "gap",
                                HelixChanges{std::nullopt, std::nullopt, std::nullopt,
                                             std::optional<double>()});
                    })}};
      addLengthRow(s, "Groove width:", std::move(o));
    }
  }
  addHelixNote(s, id);
  {
    ValueFieldOptions o;
    o.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      return t ? faceWidth(*t) : std::nan("");
    };
    o.set = [this, id](double v, ValueFlags) {
      editObject(id, "thickness", [&](TrainObject& t) { setFaceWidth(t, v); });
    };
    o.min = fixedBound(kMinThickness);
    o.drag = DragRange{1, 80, false, std::nullopt};
    o.title = "Thickness of the part along its axis";
    addLengthRow(s, set ? "Face width (all):" : "Face width:", std::move(o));
  }
}

}  // namespace cw
