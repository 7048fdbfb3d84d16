// The status line's texts, read from the walk at the current drive angles.
#include "core/app/status_lines.h"

#include <cmath>

#include "core/common/math.h"
#include "core/editor/format.h"
#include "core/sim/contacts.h"

namespace cw {

namespace {

// Turns the current pose of the train into short texts, one per drive when nothing is selected and
// otherwise a set chosen by the selected object's type. Gears, internals and racks describe
// themselves, then their mesh partners, then the contacts; planetary, chain and belt sets describe
// their members. Rotations pass through `turned`, which removes the starting offset, and
// `revolutions`, which converts radians to turns. The writer keeps only references, so the
// document, solution, kinematics and angles must outlive it and describe the same train;
// `statusLines` builds one for a single call.
class StatusWriter {
 public:
  StatusWriter(const Document& doc, const Solution& geo, const Kinematics& kin,
               const std::vector<double>& thetas)
      : doc_(doc), geo_(geo), kin_(kin), thetas_(thetas) {}

  std::vector<std::string> drives() const {
    std::vector<std::string> out;
    // The angle list may be shorter than the drive list; a drive without an angle counts as 0
    // turns. Labels start at 1, so index 0 is D1.
    for (std::size_t i = 0; i < doc_.drives.size(); ++i)
      out.push_back("D" + std::to_string(i + 1) + " " +
                    revolutions(i < thetas_.size() ? thetas_[i] : 0) + " rev");
    return out;
  }

  std::vector<std::string> selected(const TrainObject& obj, const ObjectState& st) const {
    switch (obj.type()) {
      case ObjectType::Gear:
      case ObjectType::Internal:
      case ObjectType::Rack:
        return meshable(obj, st);
      case ObjectType::Planetary:
        return planetary(st);
      case ObjectType::Chain:
      case ObjectType::Belt:
        return wheelSet(obj, st);
    }
    return {};
  }

 private:
  // What a form has turned: its drive 1 coefficient times the object's lost-motion phase
  // when it has one (so a wheel waiting in its gap stands still), else its value without
  // its constant.
  double turned(const DriveForm& form, const ObjectState& st) const {
    // Other drives' coefficients and the constant play no part here. With `k[0]` at -0.5 and a
    // phase of 6.28 rad the result is -3.14 rad, shown as half a turn backwards. The empty check
    // guards the index.
    if (st.phase && !form.k.empty()) return form.k[0] * *st.phase;
    // Dropping the constant makes the count start at zero: a value of 6.98 with a constant of 0.70
    // leaves 6.28 rad, one turn.
    return formValue(form, thetas_) - form.c;
  }
  static std::string revolutions(double angle) { return formatNumber(angle / (2 * kPi), 2); }
  std::string revs(const DriveForm& form, const ObjectState& st) const {
    return revolutions(turned(form, st));
  }
  std::string revs(const std::optional<DriveForm>& form, const ObjectState& st) const {
    return form ? revs(*form, st) : revolutions(0);
  }

  std::string ownText(const TrainObject& obj, const ObjectState& st) const {
    const std::string id = "#" + std::to_string(obj.id);
    switch (obj.type()) {
      case ObjectType::Gear:
      case ObjectType::Internal:
        return id + " " + std::to_string(obj.teeth().value_or(0)) + "T " + revs(st.rot, st) +
               " rev";
      case ObjectType::Rack: {
        UnitContext ctx;
        ctx.unitSystem = doc_.settings.unitSystem;
        // A rack's form yields a length, so it skips the division by a full turn; a rack without a
        // travel form reads as zero.
        const double travel = st.travel ? turned(*st.travel, st) : 0;
        return id + " rack travel " + formatQuantity(travel, Quantity::Length, ctx, 1);
      }
      case ObjectType::Planetary:
        return id + " " + std::string(memberName(st.outputMember.value_or(Member::Ring))) + " " +
               revs(st.rot, st) + " rev";
      case ObjectType::Chain:
      case ObjectType::Belt:
        return id + " B " + revs(st.B, st) + " rev";
    }
    return id;
  }

  // Contact points of the mesh whose child is `childId` (none while it sits in its gap).
  int contacts(int childId) const {
    // The link to the parent is stored on the child, so the child's id is what identifies a mesh.
    const std::optional<MeshContacts> mesh = meshContacts(doc_, geo_, kin_, childId, thetas_);
    return mesh ? static_cast<int>(mesh->points.size()) : 0;
  }

  std::vector<std::string> meshable(const TrainObject& obj, const ObjectState& st) const {
    std::vector<std::string> out{ownText(obj, st)};
    bool meshes = false;
    int pairs = 0;
    if (obj.parentId && obj.connection == Connection::Mesh) {
      const TrainObject* parent = doc_.find(*obj.parentId);
      const ObjectState* ps = kin_.find(*obj.parentId);
      if (parent && ps) {
        out.push_back(ownText(*parent, *ps));
        meshes = true;
        // In this mesh the selected object is the child, so its own id is passed, not the
        // parent's.
        pairs += contacts(obj.id);
      }
    }
    for (const TrainObject* child : childrenOf(doc_, obj.id)) {
      const ObjectState* cs = kin_.find(child->id);
      // Children joined in another way than by meshing are left out, as are those without a state
      // and an object listed as its own child.
      if (!cs || child->id == obj.id || child->connection != Connection::Mesh) continue;
      out.push_back(ownText(*child, *cs));
      meshes = true;
      pairs += contacts(child->id);
    }
    // The total covers all meshes listed above: 2 pairs with the parent and 1 with a child give "3
    // tooth pairs in contact". Partners that touch nowhere still produce a line with 0.
    if (meshes)
      out.push_back(std::to_string(pairs) + (pairs == 1 ? " tooth pair" : " tooth pairs") +
                    " in contact");
    return out;
  }

  std::vector<std::string> planetary(const ObjectState& st) const {
    std::vector<std::string> out{"sun " + revs(st.sun, st) + " rev",
                                 "carrier " + revs(st.carrier, st) + " rev",
                                 "ring " + revs(st.ring, st) + " rev"};
    const ObjectGeometry* g = geo_.find(st.id);
    const int n = g ? planetaryContacts(*g, st, thetas_, kin_.dirs) : 0;
    out.push_back(std::to_string(n) + " contacts");
    return out;
  }

  std::vector<std::string> wheelSet(const TrainObject& obj, const ObjectState& st) const {
    const ObjectGeometry* g = geo_.find(obj.id);
    // Unlike the turns, this keeps the form's constant, because which rollers or teeth are engaged
    // depends on the actual position along the path.
    const double param = st.chainParam ? formValue(*st.chainParam, thetas_) : 0;
    if (g && g->chain) {
      const ChainSetGeometry& c = *g->chain;
      return {"A " + std::to_string(c.NA) + "T " + revs(st.A, st) + " rev",
              "B " + std::to_string(c.NB) + "T " + revs(st.B, st) + " rev",
              std::to_string(wheelsEngaged(c.path, c.count, c.NA, param)) + " of " +
                  std::to_string(c.count) + " rollers seated"};
    }
    if (g && g->belt && !g->belt->flat) {
      const BeltSetGeometry& b = *g->belt;
      // Rounding comes before the cast, so a count held as 19.9999 prints as 20 where a bare cast
      // would give 19.
      const auto teeth = [](double n) { return std::to_string(static_cast<int>(std::lround(n))); };
      return {"A " + teeth(b.NA) + "T " + revs(st.A, st) + " rev",
              "B " + teeth(b.NB) + "T " + revs(st.B, st) + " rev",
              std::to_string(wheelsEngaged(b.path, b.count, b.NA, param)) + " of " +
                  std::to_string(b.count) + " belt teeth engaged"};
    }
    // Flat belts have no teeth to count and end up here, as does a set without solved geometry.
    return {"A " + revs(st.A, st) + " rev", "B " + revs(st.B, st) + " rev"};
  }

  const Document& doc_;
  const Solution& geo_;
  const Kinematics& kin_;
  const std::vector<double>& thetas_;
};

}  // namespace

std::vector<std::string> statusLines(const Document& doc, const Solution& geo,
                                     const Kinematics& kin, const std::vector<double>& thetas,
                                     std::optional<int> selected) {
  const StatusWriter writer(doc, geo, kin, thetas);
  if (!selected) return writer.drives();
  const TrainObject* obj = doc.find(*selected);
  const ObjectState* st = kin.find(*selected);
  if (!obj || !st) return {};
  return writer.selected(*obj, *st);
}

std::string statusHint(bool view3d) {
  return view3d ? "wheel: zoom \u00B7 drag: rotate \u00B7 shift-drag: pan \u00B7 double-click: fit"
                : "wheel: zoom \u00B7 drag: pan \u00B7 double-click: fit";
}

}  // namespace cw
