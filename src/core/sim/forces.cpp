// Torque propagation and tooth forces. Ideal: power in equals power out, no friction.
#include "core/sim/forces.h"

#include <cmath>

#include "core/common/math.h"
#include "core/sim/solve_geometry.h"

namespace cw {

std::map<int, double> loadShares(const Document& doc, int parentId) {
  std::map<int, double> out;
  double given = 0;
  int automatic = 0;
  bool allGiven = true;
  std::vector<int> ids;
  for (const TrainObject* child : childrenOf(doc, parentId)) {
    if (child->id == parentId) continue;
    ids.push_back(child->id);
    const std::optional<double>& share = child->loadShare;
    if (share && std::isfinite(*share)) {
      out[child->id] = std::max(0.0, *share);
      given += out[child->id];
    } else {
      ++automatic;
      allGiven = false;
    }
  }
  const double rest = automatic ? std::max(0.0, 1 - given) / automatic : 0;
  for (int id : ids)
    if (!out.count(id)) out[id] = rest;
  const double total = given + rest * automatic;
  if (total > 1 + 1e-9 || (allGiven && given > 0))
    for (auto& [id, s] : out) s /= total;
  return out;
}

namespace {

constexpr double kRpmToRad = 2 * kPi / 60;
constexpr double kMm = 1e-3;

double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

class Propagation {
 public:
  Propagation(const Document& doc, const Solution& sol, const Kinematics& kin, Forces& out)
      : doc_(doc), sol_(sol), kin_(kin), out_(out) {}

  void run(double inputTorque) {
    if (!kin_.find(doc_.rootId)) return;
    struct Item {
      int id;
      double T, F;
    };
    std::vector<Item> stack{{doc_.rootId, inputTorque, 0}};
    while (!stack.empty()) {
      const Item item = stack.back();
      stack.pop_back();
      if (out_.byId.count(item.id)) continue;
      const TrainObject* obj = doc_.find(item.id);
      const ObjectState* st = kin_.find(item.id);
      if (!obj || !st) continue;
      ObjectLoad& load = out_.byId[item.id];
      visit(*obj, *st, item.T, item.F, load);
      for (auto link = load.links.rbegin(); link != load.links.rend(); ++link) {
        const bool rackChild = link->Ft && childIsRack(link->childId);
        stack.push_back({link->childId, rackChild ? 0 : link->T, rackChild ? *link->Ft : 0});
        pending_[link->childId] = *link;
      }
      if (auto p = pending_.find(item.id); p != pending_.end()) load.parentLink = p->second;
    }
  }

 private:
  bool childIsRack(int id) const {
    const TrainObject* c = doc_.find(id);
    return c && c->is(ObjectType::Rack);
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
        const double back = g->belt->flat && g->belt->belt ? g->belt->belt->back / 2 : 0;
        RA = g->belt->wheels[0]->R + back;
        RB = g->belt->wheels[1]->R + back;
      }
      if (RA > 0) {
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
    const std::map<int, double> shares = loadShares(doc_, obj.id);
    for (const auto& [childId, share] : shares) {
      const TrainObject* child = doc_.find(childId);
      if (!child || !kin_.find(childId)) continue;
      load.links.push_back(link(obj, *child, share, Tout, F));
    }
  }

  double planetary(const TrainObject& obj, const ObjectState& st, double T, ObjectLoad& load,
                   double& w) {
    const PlanetaryRecord& set = obj.planetary();
    if (set.sunN <= 0) return 0;
    const double ratio[3] = {1, static_cast<double>(set.ringN) / set.sunN,
                             -(1 + static_cast<double>(set.ringN) / set.sunN)};
    auto indexOf = [](Member m) { return m == Member::Sun ? 0 : m == Member::Ring ? 1 : 2; };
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
    const double torqueOf[3] = {members.sun, members.ring, members.carrier};
    for (std::size_t i = 1; i < doc_.drives.size() && i < out_.drives.size(); ++i) {
      const DriveTarget& t = doc_.drives[i].target;
      if (t.objectId != obj.id || !t.member || set.roles.of(*t.member) != Role::Input2) continue;
      const std::optional<DriveForm>& f = *forms[indexOf(*t.member)];
      const double torque = torqueOf[indexOf(*t.member)];
      const DriveRequirement req{torque, torque * (f ? omega(*f) : 0)};
      out_.drives[i] = {req.torque, req.power, req};
    }
    return -torqueOf[indexOf(*load.outputMember)];
  }

  LoadLink link(const TrainObject& parent, const TrainObject& child, double share, double Tout,
                double F) const {
    LoadLink l;
    l.childId = child.id;
    l.share = share;
    l.kind = child.connection.value_or(Connection::Axle);
    const MeshPair* pair = child.connection == Connection::Mesh ? sol_.pair(child.id) : nullptr;
    const ObjectGeometry* pg = sol_.find(parent.id);
    const ObjectGeometry* cg = sol_.find(child.id);
    if (!pair || !pg || !cg) {
      l.T = share * Tout;
      return l;
    }
    double Ft = 0, alpha = pair->alphaW;
    switch (pair->kind) {
      case MeshKind::RackChild:
        Ft = pg->r > 0 ? share * Tout / (pg->r * kMm) : 0;
        l.T = 0;
        alpha = objectTransverse(parent).alpha;
        break;
      case MeshKind::RackParent:
        Ft = share * F;
        l.T = Ft * cg->r * kMm;
        alpha = objectTransverse(child).alpha;
        break;
      default: {
        const double c = std::cos(pair->alphaW);
        const double rw1 = pg->rb / c * kMm, rw2 = cg->rb / c * kMm;
        Ft = rw1 > 0 ? share * Tout / rw1 : 0;
        l.T = Ft * rw2;
        break;
      }
    }
    const Helix& helix = parent.helix();
    const double beta = objectTransverse(parent).beta;
    const double Fa = Ft * std::tan(beta);
    l.Ft = Ft;
    l.Fr = Ft * std::tan(alpha);
    l.Fa = helix.form == HelixForm::Helical ? Fa : 0;
    l.balanced = helix.form == HelixForm::Double || helix.form == HelixForm::Herringbone;
    l.Fn = std::sqrt(Ft * Ft + *l.Fr * *l.Fr + Fa * Fa);
    return l;
  }

  const Document& doc_;
  const Solution& sol_;
  const Kinematics& kin_;
  Forces& out_;
  std::map<int, LoadLink> pending_;
};

}  // namespace

Forces computeForces(const Document& doc, const Solution& solution, const Kinematics& kin) {
  Forces out;
  out.drives.resize(doc.drives.size());
  if (doc.drives.empty()) return out;
  const Drive& d1 = doc.drives[0];
  const ObjectState* driver = kin.find(doc.rootId);
  const bool turns = driver && driver->type != ObjectType::Rack;
  const double w1 = turns ? std::fabs(finiteOr0(d1.rpm) * kRpmToRad) : 0;
  const double value = std::isfinite(d1.load.value) ? std::max(0.0, d1.load.value) : 0;
  double torque = value;
  if (d1.load.mode == LoadMode::Power) torque = w1 > 1e-12 ? value / w1 : 0;
  out.drives[0] = {torque, torque * w1, std::nullopt};
  Propagation(doc, solution, kin, out).run(torque);
  return out;
}

}  // namespace cw
