// The info box's rows, read from the solve, the walk and the loads; nothing is changed.
#include "core/app/info_rows.h"

#include <cmath>
#include <string>

#include "core/common/math.h"
#include "core/editor/format.h"
#include "core/model/mesh_groups.h"
#include "core/sim/contacts.h"
#include "core/sim/solve_geometry.h"

namespace cw {

namespace {

// Builds the info box's rows for one object by running a fixed series of sections, each appending
// headings and label/value texts to one shared list. infoRows looks up the object and its state,
// and a short-lived writer then adds place, geometry by type, 3D form, connections and loads.
// Sections whose data is absent are skipped or show a dash, so a partly solved object still gets
// the rest. Numbers pass through small text helpers that share one unit context, which is set
// before the first row.
const std::string kNone = "\u2014";

std::string handName(Hand hand) { return hand == Hand::Left ? "left" : "right"; }

// Serves a single call: it holds references to the caller's data, so it must not outlive them, and
// write moves the list out, so a second write would start from a moved-from list.
class RowWriter {
 public:
  RowWriter(const Document& doc, const Solution& geo, const Kinematics& kin, const Forces& forces)
      : doc_(doc), geo_(geo), kin_(kin), forces_(forces) {
    ctx_.unitSystem = doc.settings.unitSystem;
    ctx_.pxPerMm = doc.settings.scale;
  }

  InfoList write(const TrainObject& obj, const ObjectState& st) {
    const ObjectGeometry* g = geo_.find(obj.id);
    place(obj, st);
    // Geometry can be missing for an object that has a state; only the type's own section is then
    // left out.
    if (g) byType(obj, st, *g);
    if (!isWheelSet(obj.type())) helix(obj);
    connections(obj, st);
    loads(obj);
    // list_ is a member, so a plain return would copy it; the move hands its rows over.
    return std::move(list_);
  }

 private:
  // --- Texts ---
  std::string quantity(double v, Quantity q, int decimals) const {
    // Stops NaN and infinity before formatting. The length, torque, force and power helpers come
    // through here and need no check of their own.
    if (!std::isfinite(v)) return kNone;
    return formatQuantity(v, q, ctx_, decimals);
  }
  std::string length(double mm, int decimals = 3) const {
    return quantity(mm, Quantity::Length, decimals);
  }
  // Two lengths sharing one unit label: "36.56 / 24.44 mm".
  std::string lengthPair(double a, double b, int decimals) const {
    if (!std::isfinite(a) || !std::isfinite(b)) return kNone;
    // Only the second number carries the unit label, so the first is converted by hand with the
    // same context; otherwise the two could be in different units.
    return formatNumber(toDisplayUnit(a, Quantity::Length, ctx_), decimals) + " / " +
           length(b, decimals);
  }
  // fabs drops the sign but keeps NaN and infinity, so quantity still turns those into the dash.
  std::string torque(double v) const { return quantity(std::fabs(v), Quantity::Torque, 3); }
  std::string force(double v) const { return quantity(std::fabs(v), Quantity::Force, 2); }
  std::string power(double v) const { return quantity(std::fabs(v), Quantity::Power, 2); }
  std::string angle(double radians, int decimals) const {
    if (!std::isfinite(radians)) return kNone;
    return formatNumber(toDegrees(radians), decimals) + "\u00B0";
  }
  static std::string percent(double fraction) {
    if (!std::isfinite(fraction)) return kNone;
    return formatNumber(fraction * 100, 1) + " %";
  }

  void heading(std::string text) { list_.heading(std::move(text)); }
  void row(std::string label, std::string value, bool warn = false) {
    list_.row(std::move(label), std::move(value), warn ? kInfoWarn : "");
  }
  // A ratio of 0.95 is marked with kInfoWarn, while exactly 1 is not.
  void contactRatio(std::string label, double ratio) {
    row(std::move(label), formatNumber(ratio, 3), ratio < 1);
  }

  // --- Sections ---
  void place(const TrainObject& obj, const ObjectState& st) {
    row("Object", "#" + std::to_string(obj.id) + " " + std::string(typeName(obj.type())));
    const bool finite = std::isfinite(st.x) && std::isfinite(st.y);
    row("Center",
        finite ? formatNumber(toDisplayUnit(st.x, Quantity::Length, ctx_), 3) + ", " + length(st.y)
               : kNone);
    // A rack moves in a line, so it has no rpm or ratio here; rack() writes its speed in mm/min.
    if (obj.is(ObjectType::Rack)) return;
    const double rpm = objectRpm(&st, kin_.rpms);
    std::string speed = formatNumber(rpm, 3) + " rpm";
    // The small dead band keeps rounding noise around zero from showing a turning direction: 1e-12
    // rpm gets no arrow. Positive is counter-clockwise.
    if (rpm > 1e-9) speed += " \u21BA CCW";
    if (rpm < -1e-9) speed += " \u21BB CW";
    row("Speed", speed);
    // A ratio to a drive at rest has no value, so the row is left out when there are no drives or
    // the first one has speed 0. The size test must come first, because it guards the index.
    if (!kin_.rpms.empty() && kin_.rpms[0] != 0)
      row("Ratio to drive 1", formatRatio(ratioToDrive1(&st, kin_.rpms).value_or(0)));
  }

  void byType(const TrainObject& obj, const ObjectState& st, const ObjectGeometry& g) {
    switch (obj.type()) {
      case ObjectType::Gear:
      case ObjectType::Internal:
        wheel(g);
        break;
      case ObjectType::Rack:
        rack(obj, st, g);
        break;
      case ObjectType::Planetary:
        planetary(obj, st, g);
        break;
      case ObjectType::Chain:
        chain(g);
        break;
      case ObjectType::Belt:
        belt(g);
        break;
    }
  }

  void wheel(const ObjectGeometry& g) {
    // The cast gives both arms of the conditional one pointer type. An external gear is preferred,
    // then the ring; with neither the result is null and the section is dropped. Past that check,
    // a missing gear means that g.ring is set, which the module line below relies on.
    const Outline* outline = g.gear ? static_cast<const Outline*>(g.gear.get()) : g.ring.get();
    if (!outline) return;
    heading("Geometry");
    row("Reference \u00D8", length(2 * g.r));
    row("Base \u00D8", length(2 * g.rb));
    row("Tip \u00D8", length(2 * g.ra));
    row("Root \u00D8", length(2 * g.rf));
    if (g.gear) row("Involute starts \u00D8", length(2 * g.gear->rStar));
    if (g.ring) row("Outer \u00D8", length(2 * g.rOut));
    const double m = g.gear ? g.gear->m : g.ring->m;
    // For a module of 2 the pitch is 6.283 mm.
    row("Circular pitch", length(kPi * m));
    const OutlineStats& stats = outline->stats;
    row("B\u00E9ziers per tooth", std::to_string(stats.segmentsPerTooth) + " (" +
                                      std::to_string(stats.totalSegments) + " total)");
    // The factor 1000 takes millimetres to micrometres: 0.0012 reads as 1.20.
    row("Max fit error", formatNumber(stats.maxFitError * 1000, 2) + " \u00B5m");
  }

  void rack(const TrainObject& obj, const ObjectState& st, const ObjectGeometry& g) {
    heading("Geometry");
    row("Pitch (\u03C0\u00B7m)", length(g.pitch));
    if (obj.rack().display == RackDisplay::Length) {
      row("Length", length(g.length));
    } else if (st.rack) {
      // The tooth count belongs to the window the rack shows, not to a length set by the user, so
      // this row needs the rack state from the walk.
      const RackWindow& w = st.rack->window;
      row("Shown length", length(w.x1 - w.x0) + " (" + std::to_string(w.teeth) + " teeth)");
    }
    // formRate works on drive speeds in revolutions per minute; 2π turns revolutions into radians,
    // so a rate of 200 reads as 1256.6 mm/min. Without a travel form the rack stands still.
    const double perMinute = st.travel ? formRate(*st.travel, kin_.rpms) * 2 * kPi : 0;
    row("Speed", formatNumber(perMinute, 1) + " mm/min");
  }

  void planetary(const TrainObject& obj, const ObjectState& st, const ObjectGeometry& g) {
    const PlanetaryRecord& set = obj.planetary();
    heading("Members");
    // A member with no drive form counts as standing still, at 0 rpm.
    auto rate = [&](const std::optional<DriveForm>& form) {
      return form ? formRate(*form, kin_.rpms) : 0.0;
    };
    const double rates[3] = {rate(st.sun), rate(st.carrier), rate(st.ring)};
    row("Sun", formatNumber(rates[0], 3) + " rpm");
    row("Carrier", formatNumber(rates[1], 3) + " rpm");
    row("Ring", formatNumber(rates[2], 3) + " rpm");
    // These indices must match the order of rates above: sun, carrier, ring.
    auto indexOf = [](Member m) { return m == Member::Sun ? 0 : m == Member::Carrier ? 1 : 2; };
    Member input = Member::Sun;
    // The first member in kMembers order with the input role is the base of the ratio, even when a
    // second one is also an input. The sun stands in when no member has that role.
    for (Member m : kMembers)
      if (set.roles.of(m) == Role::Input) {
        input = m;
        break;
      }
    const double in = rates[indexOf(input)];
    // An input that hardly turns would make the quotient huge or undefined, so the row is left
    // out. An input of 100 rpm with the output at 25 divides to 0.25.
    if (st.outputMember && std::fabs(in) > 1e-12)
      row("Output / input", formatRatio(rates[indexOf(*st.outputMember)] / in));
    // The speeds above come from the walk and are shown even when the set has no solved geometry;
    // the rows below need it.
    if (!g.set) return;
    heading("Geometry");
    row("Center distance", length(g.a));
    row("Shift sun / planet / ring",
        formatNumber(g.xs, 3) + " / " + formatNumber(g.xp, 3) + " / " + formatNumber(g.xr, 3));
    contactRatio("Contact ratio sun\u2013planet", g.sunPlanet.contactRatio);
    contactRatio("Contact ratio planet\u2013ring", g.planetRing.contactRatio);
    row("Planets equally spaced", g.equal ? "yes" : "no", !g.equal);
  }

  void chain(const ObjectGeometry& g) {
    if (!g.chain || !g.chain->chain) return;
    const ChainSetGeometry& c = *g.chain;
    heading("Chain");
    row("Chain", std::string(c.chain->name));
    row("Links", std::to_string(c.count) + " (even)");
    // Links times pitch: 100 links of 12.7 mm give 1270.0 mm.
    row("Chain length", length(c.count * c.chain->p, 1));
    row("Wheel distance", length(c.d));
    if (c.wheels[0] && c.wheels[1])
      row("Pitch \u00D8 primary / secondary",
          lengthPair(2 * c.wheels[0]->R, 2 * c.wheels[1]->R, 2));
    heading("Sprockets");
    row("Body width (ISO 606)", length(c.body, 2));
    if (c.wheels[0]) {
      // The chamfer's depth follows from the tooth height it covers and its angle: 4 mm at 15°
      // gives 4 · tan 15° = 1.07 mm. Only the primary wheel is measured.
      const double deep = (c.wheels[0]->ra - c.wheels[0]->rFlank) * std::tan(c.chamfer);
      row("Tooth chamfer", angle(c.chamfer, 1) + " (" + length(deep, 2) + " deep)");
    }
    const char* names[2] = {"Primary hub", "Secondary hub"};
    for (int i = 0; i < 2; ++i) {
      const HubFit& fit = c.hubs[i];
      // Without a hub the row shows the largest diameter that would fit, taken from the fit's
      // limits.
      if (fit.hub)
        row(names[i], "\u00D8 " +
                          formatNumber(toDisplayUnit(2 * fit.hub->r, Quantity::Length, ctx_), 2) +
                          " \u00D7 " + length(fit.hub->width, 2) +
                          (fit.hub->side == HubSide::Both ? ", both sides" : ", one side"));
      else
        row(names[i], "none (fits \u00D8 " + length(2 * fit.limits.rMax, 2) + ")");
    }
  }

  void belt(const ObjectGeometry& g) {
    if (!g.belt || !g.belt->belt) return;
    const BeltSetGeometry& b = *g.belt;
    heading("Belt");
    row("Belt", std::string(b.belt->name));
    // A flat belt has no teeth to count, so its tooth rows are skipped and only the wheel distance
    // remains.
    if (!b.flat) {
      row("Belt teeth", std::to_string(b.count));
      row("Pitch length", length(b.count * b.belt->p, 1));
      if (b.wheels[0] && b.wheels[1])
        row("Pitch \u00D8 primary / secondary",
            lengthPair(2 * b.wheels[0]->R, 2 * b.wheels[1]->R, 2));
    }
    row("Wheel distance", length(b.d));
  }

  void helix(const TrainObject& obj) {
    const Helix& h = obj.helix();
    heading("3D");
    row("Tooth form", std::string(helixFormName(h.form)));
    const double face = faceWidth(obj);
    row("Face width", length(face, 2));
    const ObjectTransverse t = objectTransverse(obj);
    if (h.form != HelixForm::Spur) {
      row("Helix angle", angle(h.angle, 2));
      if (obj.is(ObjectType::Planetary))
        row("Hand", "sun " + handName(memberHand(obj, SetWheel::Sun)) + ", planets & ring " +
                        handName(memberHand(obj, SetWheel::Planet)));
      else
        row("Hand", handName(memberHand(obj)));
    }
    // b is the width over which the teeth run in one direction, as the overlap ratio needs. A 20
    // mm face with a 4 mm groove leaves 8 mm per half; a herringbone without groove leaves 10 mm.
    double b = face;
    if (h.form == HelixForm::Double) {
      const double groove = grooveWidth(obj);
      row("Groove width", length(groove, 2));
      b = (face - groove) / 2;
    } else if (h.form == HelixForm::Herringbone) {
      b = face / 2;
    }
    // The form, width and hand rows do not depend on a module; the three below do, so they end
    // here for objects without one.
    const std::optional<double> module = obj.module();
    if (!module) return;
    row("Transverse module", formatNumber(t.m, 4));
    row("Transverse pressure angle", angle(t.alpha, 3));
    // The sine goes with the object's own module; the transverse module t.m would need the
    // tangent. With b = 20, β = 20° and module 2 this is 6.840 / 6.283 = 1.089.
    row("Overlap ratio \u03B5\u03B2", formatNumber(b * std::sin(t.beta) / (kPi * *module), 3));
  }

  // The mesh rows measured from the point the child hangs on.
  void meshRows(const ObjectState& from, const ObjectState& child, int childId) {
    row("Center distance", length(std::hypot(child.x - from.attach.x, child.y - from.attach.y)));
    // Pairs are looked up by the child's id, so the parent's box and the child's box show the same
    // angle and contact ratio for their mesh.
    if (const MeshPair* pair = geo_.pair(childId)) {
      row("Working pressure angle", angle(pair->alphaW, 3));
      contactRatio("Contact ratio", pair->contactRatio);
    }
  }

  void connections(const TrainObject& obj, const ObjectState& st) {
    const std::string id = std::to_string(obj.id);
    if (obj.parentId) {
      const std::string pid = std::to_string(*obj.parentId);
      if (obj.connection == Connection::Mesh) {
        heading("Mesh with parent #" + pid);
        // The heading stays even when the parent has no state in the walk; only the measured rows
        // are missing then.
        if (const ObjectState* parent = kin_.find(*obj.parentId)) meshRows(*parent, st, obj.id);
      } else {
        heading("Axle of parent #" + pid);
      }
    }
    // Names the axle that children sit on: the second wheel's for chains and belts, the output's
    // for a planetary set, the object's own for the rest.
    const char* axle = isWheelSet(obj.type())          ? "secondary wheel"
                       : obj.is(ObjectType::Planetary) ? "output"
                                                       : "same";
    for (const TrainObject* child : childrenOf(doc_, obj.id)) {
      const ObjectState* cs = kin_.find(child->id);
      // Children the walk did not reach have no position to measure from, so they are left out.
      if (!cs || child->id == obj.id) continue;
      const std::string cid = std::to_string(child->id);
      if (child->connection == Connection::Mesh) {
        heading("Mesh with child #" + cid);
        meshRows(st, *cs, child->id);
      } else {
        heading("Child #" + cid + " on the " + axle + " axle");
      }
    }
  }

  // A mesh whose shifts leave it no working pressure angle has no tooth forces; its section
  // stays, with no value in each row, rather than the mesh dropping out of the box.
  bool noWorkingAngle(int childId) const {
    const MeshPair* pair = geo_.pair(childId);
    return pair && !std::isfinite(pair->alphaW);
  }

  void toothForces(const LoadLink& link) {
    // A missing tangential force means none of the others can be shown, so the three rows get
    // dashes and the axial row is dropped.
    if (!link.Ft) {
      for (const char* label : {"Tangential Ft", "Radial Fr", "Normal Fn (bearing)"})
        row(label, kNone);
      return;
    }
    row("Tangential Ft", force(*link.Ft));
    row("Radial Fr", force(link.Fr.value_or(0)));
    // The axial row appears only with a non-zero force, or as "balanced" when the link says the
    // halves cancel; otherwise it is omitted rather than shown as 0.
    const double Fa = link.Fa.value_or(0);
    if (Fa != 0)
      row("Axial Fa", force(Fa));
    else if (link.balanced)
      row("Axial Fa", "balanced");
    row("Normal Fn (bearing)", force(link.Fn.value_or(0)));
  }

  void loads(const TrainObject& obj) {
    heading("Loads");
    // An object without an entry in the forces still gets the Loads heading and one dash row, so
    // the section does not vanish.
    const auto found = forces_.byId.find(obj.id);
    if (found == forces_.byId.end()) {
      row(obj.is(ObjectType::Rack) ? "Force from pinion" : "Torque", kNone);
      return;
    }
    const ObjectLoad& load = found->second;
    if (obj.is(ObjectType::Rack)) {
      row("Force from pinion", force(load.Fin));
    } else {
      row("Torque", torque(load.Tin));
      row("Power", power(load.power));
    }
    // The tension marks a chain or belt load; the two rows after it fall back to 0 when their own
    // values are absent.
    if (load.tension) {
      row(obj.is(ObjectType::Chain) ? "Chain tension" : "Belt tension", force(*load.tension));
      row("Secondary wheel torque", torque(load.TB.value_or(0)));
      row("Shaft load (approx.)", force(load.shaftLoad.value_or(0)));
    }
    if (load.members) {
      row("Sun torque", torque(load.members->sun));
      row("Carrier torque", torque(load.members->carrier));
      row("Ring torque", torque(load.members->ring));
      row("Force per planet mesh", load.planetForce ? force(*load.planetForce) : kNone);
    }
    if (const std::optional<LoadLink>& link = load.parentLink) {
      // The forces section needs a tangential force or a pair with no finite working angle. The
      // load share below stands outside this test, so it is shown for a parent link without tooth
      // forces too.
      if (link->Ft || noWorkingAngle(obj.id)) {
        heading("Tooth forces with parent #" + std::to_string(obj.parentId.value_or(0)));
        toothForces(*link);
      }
      row("Load share", percent(link->share));
    }
    for (const LoadLink& link : load.links) {
      // Unlike the parent link, a child link that fails the test is skipped whole, its share
      // included.
      if (!link.Ft && !noWorkingAngle(link.childId)) continue;
      heading("Tooth forces with child #" + std::to_string(link.childId));
      toothForces(link);
      row("Share of torque", percent(link.share));
    }
  }

  const Document& doc_;
  const Solution& geo_;
  const Kinematics& kin_;
  const Forces& forces_;
  UnitContext ctx_;
  InfoList list_;
};

}  // namespace

InfoList infoRows(const Document& doc, const Solution& geo, const Kinematics& kin,
                  const Forces& forces, int id) {
  const TrainObject* obj = doc.find(id);
  const ObjectState* st = kin.find(id);
  // Both lookups must succeed before the writer runs, because write takes references.
  if (!obj || !st) return {};
  return RowWriter(doc, geo, kin, forces).write(*obj, *st);
}

}  // namespace cw
