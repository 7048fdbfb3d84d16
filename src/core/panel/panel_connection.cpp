// The Connection section of the selected object: the driver's position, or the parent, the
// connection, the load share and the placement.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/common/math.h"
#include "core/model/connections.h"
#include "core/model/train_edit.h"
#include "core/model/value_ranges.h"
#include "core/panel/panel.h"

namespace cw {

// Fills the section in one of two ways: the document's root gets position fields, while any other
// object gets rows for its parent, connection, load share and placement. All fields read the
// object from the store by id and write back through keyed store edits. The placement rows share
// one stored member, `angle`, whose unit and label depend on the parent's type, the connection and
// the object's own type, all taken when the rows are built.
void Panel::buildConnection(int id) {
  if (store_.doc().rootId == id)
    buildDriverRows(id);
  else
    buildChildRows(id);
}

// Serves every placement that is a true angle: wheel set direction, connection angle and axle
// phase all edit the same `angle` member under the same edit key. Input is passed through
// wrapAngle before it is stored, so this must not be used where `angle` holds a length. Dragging
// covers half a turn either way.
void Panel::addAngleField(SectionId s, int id, const std::string& label, const std::string& title) {
  PanelRow& row = addRow(s, RowKind::Controls, label);
  ValueFieldOptions o;
  o.label = label;
  o.quantity = Quantity::Angle;
  o.get = [this, id] {
    const TrainObject* obj = store_.doc().find(id);
    return obj ? obj->angle : std::nan("");
  };
  o.set = [this, id](double v, ValueFlags) {
    store_.edit(objectEditKey(id, "angle"), [&](Document& d) {
      if (TrainObject* obj = d.find(id)) obj->angle = wrapAngle(v);
    });
  };
  o.drag = DragRange{-std::numbers::pi, std::numbers::pi, false, kHalfDegree};
  o.title = title;
  row.fields.push_back(makeField(std::move(o)));
}

void Panel::buildDriverRows(int id) {
  addRow(SectionId::Connection, RowKind::Note,
         "This is the driver: it can be changed but not removed.");
  // The axis string is also the field name in the edit key, so x and y edits stay apart.
  for (const char* axis : {"x", "y"}) {
    const bool isX = axis[0] == 'x';
    PanelRow& row =
        addRow(SectionId::Connection, RowKind::Controls, isX ? "X position:" : "Y position:");
    ValueFieldOptions o;
    o.label = row.label;
    o.quantity = Quantity::Length;
    o.get = [this, id, isX] {
      const TrainObject* obj = store_.doc().find(id);
      if (!obj) return std::nan("");
      // Coordinates are optional; an unset one is shown as 0 and is stored only once the user
      // enters a value.
      return (isX ? obj->x : obj->y).value_or(0.0);
    };
    o.set = [this, id, isX, axis](double v, ValueFlags) {
      store_.edit(objectEditKey(id, axis), [&](Document& d) {
        if (TrainObject* obj = d.find(id)) (isX ? obj->x : obj->y) = v;
      });
    };
    o.min = fixedBound(-kMaxMagnitude);
    o.max = fixedBound(kMaxMagnitude);
    row.fields.push_back(makeField(std::move(o)));
  }
  const TrainObject* obj = store_.doc().find(id);
  if (obj && isWheelSet(obj->type()))
    addAngleField(SectionId::Connection, id, "Direction:", "Direction of the second wheel");
}

void Panel::buildChildRows(int id) {
  const Document& doc = store_.doc();
  const TrainObject* obj = doc.find(id);
  const TrainObject* parent = parentOf(doc, id);
  // Without a parent there is nothing to describe, so no rows are added. The pointers are used
  // during the build only; the callbacks below keep ids and copied types.
  if (!obj || !parent) return;
  const int parentId = parent->id;
  const ObjectType parentType = parent->type();
  const ObjectType type = obj->type();

  {
    PanelRow& row = addRow(SectionId::Connection, RowKind::Controls, "Parent:");
    row.buttons = {
        {"Select", "", true, false, true, guard([this, parentId] { store_.select(parentId); })}};
    row.refresh = [this, id](PanelRow& r) {
      const TrainObject* p = parentOf(store_.doc(), id);
      r.text = p ? "#" + std::to_string(p->id) + " " + std::string(typeName(p->type())) : "";
    };
  }
  {
    PanelRow& row = addRow(SectionId::Connection, RowKind::Controls, "Connection:");
    const std::vector<Connection> allowed = allowedConnections(parentType, type);
    // Makes one check per option. The inner lambda copies the list of allowed connections because
    // it is stored in the radio group and runs long after this function's local list is gone.
    auto disabledUnless = [allowed](Connection c) {
      return [allowed, c] {
        const bool ok = std::find(allowed.begin(), allowed.end(), c) != allowed.end();
        return RadioDisabled{!ok, ok ? "" : "Not possible for this pair"};
      };
    };
    RadioGroup group;
    group.label = "Connection:";
    group.options = {
        {"axle", "Axle", "Shares the parent's axle", disabledUnless(Connection::Axle)},
        {"mesh", "Gear", "Meshes with the parent's teeth", disabledUnless(Connection::Mesh)}};
    group.get = [this, id] {
      const TrainObject* o = store_.doc().find(id);
      return o && o->connection ? std::string(keyOf(*o->connection)) : std::string();
    };
    group.set = [this, id](const std::string& value) {
      guarded([&] {
        std::optional<Connection> c = parseKey<Connection>(value);
        if (!c) return;
        // The change goes through setConnection instead of assigning the member, so that whatever
        // else depends on the connection is handled in one place.
        store_.edit(objectEditKey(id, "connection"),
                    [&](Document& d) { setConnection(d, id, *c); });
      });
    };
    row.radio = std::move(group);
  }
  {
    PanelRow& row = addRow(SectionId::Connection, RowKind::Controls, "Load share:");
    ValueFieldOptions o;
    o.label = "Load share:";
    o.quantity = Quantity::Percent;
    // Shows the share in effect, not the stored member, so the field has a value to show even when
    // the share is unset.
    o.get = [this, id] {
      const Document& d = store_.doc();
      return d.find(id) ? effectiveLoadShare(d, id) : std::nan("");
    };
    o.set = [this, id](double v, ValueFlags) {
      store_.edit(objectEditKey(id, "loadShare"), [&](Document& d) {
        if (TrainObject* t = d.find(id)) t->loadShare = v;
      });
    };
    o.min = fixedBound(kLoadShare.min);
    o.max = fixedBound(kLoadShare.max);
    o.drag = DragRange{0, 1, false, 0.01};
    o.buttons = {{"Auto", "Equal split between the branches", guard([this, id] {
                    // Clearing the optional is what Auto means; storing a number, even one equal
                    // to the automatic share, would fix the share at that number.
                    store_.edit(objectEditKey(id, "loadShare"), [&](Document& d) {
                      if (TrainObject* t = d.find(id)) t->loadShare.reset();
                    });
                  })}};
    o.title = "Part of the parent's torque that goes into this branch (Auto = equal split)";
    row.fields.push_back(makeField(std::move(o)));
  }

  // The placement field: what `angle` means depends on the pair.
  const bool mesh = obj->connection == Connection::Mesh;
  // Tested first because under a rack `angle` is a distance, whatever the connection is. The value
  // is therefore stored as typed: wrapAngle would fold a distance of 50 as if it were 50 radians.
  // The edit key is still "angle", since the member is the same.
  if (parentType == ObjectType::Rack) {
    PanelRow& row = addRow(SectionId::Connection, RowKind::Controls, "Contact distance:");
    ValueFieldOptions o;
    o.label = row.label;
    o.quantity = Quantity::Length;
    o.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      return t ? t->angle : std::nan("");
    };
    o.set = [this, id](double v, ValueFlags) {
      store_.edit(objectEditKey(id, "angle"), [&](Document& d) {
        if (TrainObject* t = d.find(id)) t->angle = v;
      });
    };
    o.min = fixedBound(-kMaxMagnitude);
    o.max = fixedBound(kMaxMagnitude);
    o.drag = DragRange{-200, 200, false, std::nullopt};
    o.title =
        "Distance along the rack from the parent gear's contact point (negative: the other side)";
    row.fields.push_back(makeField(std::move(o)));
  } else if (mesh) {
    // Being meshed takes precedence over the object's type: a meshing gear gets this field and not
    // the axle phase, which is left for gears and internal gears that do not mesh.
    addAngleField(SectionId::Connection, id, "Connection angle:", "");
  } else if (isWheelSet(type)) {
    addAngleField(SectionId::Connection, id, "Direction:", "");
  } else if (type == ObjectType::Gear || type == ObjectType::Internal) {
    addAngleField(SectionId::Connection, id,
                  "Axle phase:", "Rotation offset relative to the parent on the shared axle");
  }
}

}  // namespace cw
