// Torque propagation and tooth forces. Ideal: power in equals power out, no friction.
#include "core/sim/forces.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/common/math.h"
#include "core/sim/solve_geometry.h"

namespace cw {

namespace {

// The shares of a parent's children (ids ascending), in the same order.
void sharesOf(std::span<const TrainObject* const> children, std::vector<double>& out) {
  out.clear();
  double given = 0;
  int automatic = 0;
  for (const TrainObject* child : children) {
    const std::optional<double>& share = child->loadShare;
    if (share && std::isfinite(*share)) {
      out.push_back(std::max(0.0, *share));
      given += out.back();
    } else {
      out.push_back(-1);  // automatic: every given share is at least 0
      ++automatic;
    }
  }
  // Automatic children split what the given shares leave of 1: 0.5 and two automatic ones become
  // 0.5, 0.25, 0.25. If the given shares already reach 1, they get 0.
  const double rest = automatic ? std::max(0.0, 1 - given) / automatic : 0;
  for (double& share : out)
    if (share < 0) share = rest;
  const double total = given + rest * automatic;
  // Shares above 1 in sum are scaled down, and if none is automatic a smaller sum is scaled up:
  // 0.2 and 0.2 become 0.5 each. All zeros stay zero, which avoids 0 / 0.
  if (total > 1 + 1e-9 || (automatic == 0 && given > 0))
    for (double& share : out) share /= total;
}

}  // namespace

std::map<int, double> loadShares(const Document& doc, int parentId) {
  std::vector<const TrainObject*> children;
  for (const TrainObject* child : childrenOf(doc, parentId))
    if (child->id != parentId) children.push_back(child);
  std::vector<double> shares;
  sharesOf(children, shares);
  std::map<int, double> out;
  for (std::size_t i = 0; i < children.size(); ++i) out.emplace(children[i]->id, shares[i]);
  return out;
}

namespace {

constexpr double kRpmToRad = 2 * kPi / 60;
// Radii are in millimetres; this brings them to metres, so that torque over radius is a force in
// newtons.
constexpr double kMm = 1e-3;

double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

class Propagation {
 public:
  // Every parent's children are found in one sorted list: looking each object's up in the
  // document would make the loads of a long train quadratic in its length.
  Propagation(const Document& doc, const Solution& sol, const Kinematics& kin, Forces& out)
      : doc_(doc), sol_(sol), kin_(kin), out_(out) {
    links_.reserve(doc.objects.size());
    // An object named as its own parent is left out, or it would hand its load back to itself.
    for (const auto& [id, obj] : doc.objects)
      if (obj.parentId && *obj.parentId != id) links_.push_back({*obj.parentId, &obj});
    // By parent; the map gave the ids in ascending order and the sort keeps it.
    std::stable_sort(links_.begin(), links_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  // In the walk's order every parent comes before its children, so each object's incoming
  // torque or force is on its parent link by the time it is reached.
  void run(double inputTorque) {
    for (int id : kin_.order) {
      const TrainObject* obj = doc_.find(id);
      const ObjectState* st = kin_.find(id);
      if (!obj || !st) continue;
      double T = inputTorque, F = 0;
      ObjectLoad* load = nullptr;
      if (id == doc_.rootId) {
        load = &out_.byId[id];
      } else {
        const auto found = out_.byId.find(id);
        // Without a link from its parent an object gets no load, and so its own children get none
        // either.
        if (found == out_.byId.end() || !found->second.parentLink) continue;
        load = &found->second;
        const LoadLink& in = *load->parentLink;
        // A rack meshed with its parent is pushed by a force and has no torque; a rack joined
        // without tooth forces keeps the link's torque.
        const bool rackChild = in.Ft && obj->is(ObjectType::Rack);
        T = rackChild ? 0 : in.T;
        F = rackChild ? *in.Ft : 0;
      }
      visit(*obj, *st, T, F, *load);
      // `load` points into byId while children are added there, so byId must be a container whose
      // references survive insertion.
      for (const LoadLink& link : load->links) out_.byId[link.childId].parentLink = link;
    }
  }

 private:
  // The span views children_, so the next call overwrites it; use it up before asking for another
  // object's children.
  std::span<const TrainObject* const> childList(int id) {
    auto first = std::lower_bound(links_.begin(), links_.end(), id,
                                  [](const auto& link, int parent) { return link.first < parent; });
    children_.clear();
    for (; first != links_.end() && first->first == id; ++first) children_.push_back(first->second);
    return children_;
  }

  double omega(const DriveForm& form) const {
    return finiteOr0(formRate(form, kin_.rpms) * kRpmToRad);
  }

  void visit(const TrainObject& obj, const ObjectState& st, double T, double F, ObjectLoad& load) {
    load.Tin = T;
    load.Fin = F;
    double Tout = T;
    double w = obj.is(ObjectType::Rack) ? 0 : omega(st.rot);
    const ObjectGeometry* g = sol_.find(obj.id);
    if (obj.is(ObjectType::Chain) || obj.is(ObjectType::Belt)) {
      double RA = 0, RB = 0;
      if (g && g->chain && g->chain->wheels[0] && g->chain->wheels[1]) {
        RA = g->chain->wheels[0]->R;
        RB = g->chain->wheels[1]->R;
      } else if (g && g->belt && g->belt->wheels[0] && g->belt->wheels[1]) {
        // A flat belt pulls at the middle of its thickness, half of it outside the wheel's radius.
        const double back = g->belt->flat && g->belt->belt ? g->belt->belt->back / 2 : 0;
        RA = g->belt->wheels[0]->R + back;
        RB = g->belt->wheels[1]->R + back;
      }
      if (RA > 0) {
        // With T = 2 N m, RA = 20 mm and RB = 40 mm the tension is 100 N, the shaft load 200 N and
        // TB 4 N m.
        load.tension = std::fabs(T) / (RA * kMm);
        load.TB = T * RB / RA;
        load.shaftLoad = 2 * *load.tension;
        Tout = *load.TB;
      }
      if (st.A) w = omega(*st.A);
    } else if (obj.is(ObjectType::Planetary)) {
      Tout = planetary(obj, st, T, load, w);
    }
    load.Tout = Tout;
    load.power = T * w;
    const std::span<const TrainObject* const> children = childList(obj.id);
    sharesOf(children, shares_);
    load.links.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
      // The shares were worked out over all children, so the part of one that is not placed is
      // dropped and not spread over the others.
      if (!kin_.find(children[i]->id)) continue;
      load.links.push_back(link(obj, g, *children[i], shares_[i], Tout, F));
    }
  }

  double planetary(const TrainObject& obj, const ObjectState& st, double T, ObjectLoad& load,
                   double& w) {
    const PlanetaryRecord& set = obj.planetary();
    if (set.sunN <= 0) return 0;
    // Torques on sun, ring and carrier stand in this fixed ratio and sum to 0. With 20 and 60
    // teeth it is 1 : 3 : -4, so 2 N m on the sun puts 6 on the ring and -8 on the carrier.
    const double ratio[3] = {1, static_cast<double>(set.ringN) / set.sunN,
                             -(1 + static_cast<double>(set.ringN) / set.sunN)};
    auto indexOf = [](Member m) { return m == Member::Sun ? 0 : m == Member::Ring ? 1 : 2; };
    // The sun stands in as input when no member has that role.
    Member input = Member::Sun;
    for (Member m : kMembers)
      if (set.roles.of(m) == Role::Input) {
        input = m;
        break;
      }
    const double unit = T / ratio[indexOf(input)];
    MemberTorques members{unit * ratio[0], unit * ratio[1], unit * ratio[2]};
    load.members = members;
    load.outputMember = st.outputMember.value_or(Member::Ring);
    const std::optional<DriveForm>* forms[3] = {&st.sun, &st.ring, &st.carrier};
    const std::optional<DriveForm>& inputForm = *forms[indexOf(input)];
    w = inputForm ? omega(*inputForm) : 0;
    // Every planet takes an equal part of the sun's torque at the sun's working radius.
    const ObjectGeometry* g = sol_.find(obj.id);
    if (g && g->set && g->set->n > 0) {
      // The working radius is the base radius over the cosine of the working pressure angle.
      const double rw = g->set->sun.rb / std::cos(g->set->alphaW) * kMm;
      if (rw > 0) load.planetForce = std::fabs(members.sun) / (rw * g->set->n);
    }
    const double torqueOf[3] = {members.sun, members.ring, members.carrier};
    // Drive 0 is the main input, so the search starts at 1. What a second input must supply
    // follows from the torque balance, not from its own load setting.
    for (std::size_t i = 1; i < doc_.drives.size() && i < out_.drives.size(); ++i) {
      const DriveTarget& t = doc_.drives[i].target;
      if (t.objectId != obj.id || !t.member || set.roles.of(*t.member) != Role::Input2) continue;
      const std::optional<DriveForm>& f = *forms[indexOf(*t.member)];
      const double torque = torqueOf[indexOf(*t.member)];
      const DriveRequirement req{torque, torque * (f ? omega(*f) : 0)};
      out_.drives[i] = {req.torque, req.power, req};
    }
    // The next object receives the reaction to the torque on the output member: -8 on the carrier
    // is passed on as 8.
    return -torqueOf[indexOf(*load.outputMember)];
  }

  LoadLink link(const TrainObject& parent, const ObjectGeometry* pg, const TrainObject& child,
                double share, double Tout, double F) const {
    LoadLink l;
    l.childId = child.id;
    l.share = share;
    l.kind = child.connection.value_or(Connection::Axle);
    const MeshPair* pair = child.connection == Connection::Mesh ? sol_.pair(child.id) : nullptr;
    const ObjectGeometry* cg = pair ? sol_.find(child.id) : nullptr;
    // Axle links and meshes without geometry pass on their share of the torque and leave the tooth
    // forces unset.
    if (!pair || !pg || !cg) {
      l.T = share * Tout;
      return l;
    }
    double Ft = 0, alpha = pair->alphaW;
    switch (pair->kind) {
      case MeshKind::RackChild:
        // The parent's torque becomes a force at its pitch radius: 2 N m at 20 mm is 100 N. The
        // rack takes it as Ft, so the link's torque is 0.
        Ft = pg->r > 0 ? share * Tout / (pg->r * kMm) : 0;
        l.T = 0;
        alpha = objectTransverse(parent).alpha;
        break;
      case MeshKind::RackParent:
        // The way back from rack to wheel: the shared force times the child's pitch radius gives
        // its torque.
        Ft = share * F;
        l.T = Ft * cg->r * kMm;
        alpha = objectTransverse(child).alpha;
        break;
      default: {
        if (!std::isfinite(pair->alphaW)) {
          // Shifts that leave the pair no working pressure angle leave it no tooth forces
          // either (none, as for a link without pair data); the torque still goes over in
          // the ratio of the base circles.
          l.T = pg->rb > 0 ? share * Tout * cg->rb / pg->rb : 0;
          return l;
        }
        const double c = std::cos(pair->alphaW);
        // Both radii are divided by the same cosine, so the torque ratio is that of the base
        // circles: 20 mm driving 60 mm triples the torque.
        const double rw1 = pg->rb / c * kMm, rw2 = cg->rb / c * kMm;
        Ft = rw1 > 0 ? share * Tout / rw1 : 0;
        l.T = Ft * rw2;
        break;
      }
    }
    const Helix& helix = parent.helix();
    const double Fa =
        helix.form == HelixForm::Spur ? 0 : Ft * std::tan(objectTransverse(parent).beta);
    l.Ft = Ft;
    l.Fr = Ft * std::tan(alpha);
    // In double and herringbone teeth the axial parts of the two halves cancel, so the shaft sees
    // none and the link is marked balanced. Fn still includes Fa because the flanks carry it.
    l.Fa = helix.form == HelixForm::Helical ? Fa : 0;
    l.balanced = helix.form == HelixForm::Double || helix.form == HelixForm::Herringbone;
    l.Fn = std::sqrt(Ft * Ft + *l.Fr * *l.Fr + Fa * Fa);
    return l;
  }

  const Document& doc_;
  const Solution& sol_;
  const Kinematics& kin_;
  Forces& out_;
  std::vector<std::pair<int, const TrainObject*>> links_;  // (parent id, child), by parent
  // Buffers reused from object to object; each holds only the children of the one being visited.
  std::vector<const TrainObject*> children_;
  std::vector<double> shares_;
};

}  // namespace

Forces computeForces(const Document& doc, const Solution& solution, const Kinematics& kin) {
  Forces out;
  out.drives.resize(doc.drives.size());
  if (doc.drives.empty()) return out;
  const Drive& d1 = doc.drives[0];
  const ObjectState* driver = kin.find(doc.rootId);
  // A driving rack has no angular speed, so w1 stays 0 and a load given as power yields no torque.
  const bool turns = driver && driver->type != ObjectType::Rack;
  const double w1 = turns ? std::fabs(finiteOr0(d1.rpm) * kRpmToRad) : 0;
  const double value = std::isfinite(d1.load.value) ? std::max(0.0, d1.load.value) : 0;
  double torque = value;
  // 100 W at 60 rpm, which is 6.28 rad/s, needs about 15.9 N m. A standing drive gets 0 instead of
  // a division by zero.
  if (d1.load.mode == LoadMode::Power) torque = w1 > 1e-12 ? value / w1 : 0;
  out.drives[0] = {torque, torque * w1, std::nullopt};
  // out.drives must already have its full size here, because planetary sets fill in the entries of
  // second inputs during the run.
  Propagation(doc, solution, kin, out).run(torque);
  return out;
}

}  // namespace cw
