// The lost-motion solver: a hand pass up from a hand-turned object, then a forward pass
// down from the driver, each clamping remembered phases to the bands of their meshes.
#include "core/sim/lost_motion.h"

#include <algorithm>
#include <cmath>

namespace cw {

bool lostMotionActive(const Document& doc) {
  if (!doc.settings.view.lostMotion) return false;
  for (const auto& [id, obj] : doc.objects) {
    if (obj.is(ObjectType::Gear) && obj.gear().backlash > 0) return true;
    if (obj.is(ObjectType::Internal) && obj.internal().backlash > 0) return true;
    if (obj.is(ObjectType::Planetary) && obj.planetary().backlash > 0) return true;
  }
  return false;
}

namespace {

PhaseKey keyOf(int id) { return {id, false}; }
PhaseKey setKeyOf(int id) { return {id, true}; }

bool isGearMesh(const ObjectState& s) {
  return s.pairKind && (*s.pairKind == MeshKind::External || *s.pairKind == MeshKind::RingChild ||
                        *s.pairKind == MeshKind::RingParent);
}

// How an object follows drive 1: its gain and how far its phase may stray from its parent's.
struct Part {
  bool takes = false;
  double k = 0;
  double limit = 0;
};

// The gain of a form that depends on drive 1 only.
std::optional<double> drive1Gain(const DriveForm& form) {
  if (form.k.empty()) return std::nullopt;
  for (std::size_t i = 1; i < form.k.size(); ++i)
    if (std::fabs(form.k[i]) > 1e-12) return std::nullopt;
  if (std::fabs(form.k[0]) < 1e-12) return std::nullopt;
  return form.k[0];
}

Part partOf(const ObjectState& s) {
  Part p;
  const std::optional<double> k = drive1Gain(s.inForm);
  if (!k) return p;
  p.takes = true;
  p.k = *k;
  // Racks, axles, chains and belts have no dead band: the child follows its parent exactly.
  p.limit = isGearMesh(s) ? s.meshLag / std::fabs(*k) : 0;
  return p;
}

// How a planetary set's output phase follows its input phase: its gain, how far it may stray
// (the set's band as output phase) and where the full take-up puts it. A set whose output
// also follows a second drive takes no part and ends the branch.
struct SetPart {
  bool takes = false;
  double kOut = 0;
  double limit = 0;
  double seed = 0;
};

SetPart setPartOf(const ObjectState& s) {
  SetPart p;
  const std::optional<double> k = drive1Gain(s.rot);
  if (!k || std::fabs(s.setGain) < 1e-12) return p;
  p.takes = true;
  p.kOut = *k;
  p.limit = std::fabs(s.setGain * s.setLag / *k);
  p.seed = s.setGain * s.setRef / *k;
  return p;
}

class Solver {
 public:
  Solver(const Document& doc, const Kinematics& kin, const LostMotionMemory& memory)
      : doc_(doc), kin_(kin), memory_(memory) {}

  Slack run(const SlackInput& input) {
    if (input.thetas.empty() || !kin_.find(doc_.rootId)) return std::move(out_);
    if (input.handPhase && input.hand) handPass(input.hand->id, *input.handPhase);
    if (!out_.phase.count(doc_.rootId)) place(doc_.rootId, input.thetas[0]);
    forwardPass();
    return std::move(out_);
  }

 private:
  std::optional<double> remembered(const PhaseKey& key) const {
    auto it = memory_.find(key);
    if (it == memory_.end() || !std::isfinite(it->second)) return std::nullopt;
    return it->second;
  }

  void place(int id, double phase) {
    out_.phase[id] = phase;
    out_.memory[keyOf(id)] = phase;
  }

  // The output phase of a planetary set from its input phase; false when it takes no part.
  bool placeSetOutput(int id, const ObjectState& s) {
    const SetPart part = setPartOf(s);
    if (!part.takes) return false;
    const double input = out_.phase.at(id);
    const double stay = remembered(setKeyOf(id)).value_or(input + part.seed);
    setOutput(id, s, part, input, input + std::clamp(stay - input, -part.limit, part.limit));
    return true;
  }

  void setOutput(int id, const ObjectState& s, const SetPart& part, double input, double output) {
    out_.memory[setKeyOf(id)] = output;
    out_.sets[id] = part.kOut * (output - input) / s.setGain;
  }

  // The phase a child hangs from: its parent's, or a planetary parent's output phase.
  std::optional<double> parentPhase(int parentId, const ObjectState& parent) const {
    if (parent.type == ObjectType::Planetary) {
      auto it = out_.memory.find(setKeyOf(parentId));
      if (it == out_.memory.end()) return std::nullopt;
      return it->second;
    }
    auto it = out_.phase.find(parentId);
    if (it == out_.phase.end()) return std::nullopt;
    return it->second;
  }

  void recordTake(int id, const ObjectState& s, double take) {
    if (isGearMesh(s)) out_.pairs[id] = take;
  }

  // Up from the hand-turned object: each parent stays put unless its child has moved
  // further than the gap allows, and is then dragged along.
  void handPass(int handId, double handPhase) {
    const ObjectState* hand = kin_.find(handId);
    if (!hand || hand->type == ObjectType::Planetary) return;
    place(handId, handPhase);
    int o = handId;
    while (o != doc_.rootId) {
      const TrainObject* obj = doc_.find(o);
      const ObjectState* os = kin_.find(o);
      const ObjectState* ps = obj && obj->parentId ? kin_.find(*obj->parentId) : nullptr;
      const Part part = os ? partOf(*os) : Part{};
      if (!ps || !part.takes || out_.phase.count(ps->id)) return abandon();
      const int parentId = ps->id;
      const bool planetary = ps->type == ObjectType::Planetary;
      const double n = out_.phase.at(o);
      const double stay = remembered(planetary ? setKeyOf(parentId) : keyOf(parentId)).value_or(n);
      const double offset = std::clamp(stay - n, -part.limit, part.limit);
      recordTake(o, *os, -part.k * offset);
      const double x = n + offset;
      if (planetary) {
        // Into the set's output: its input stays put unless the output has moved further
        // than the set's band allows.
        const SetPart set = setPartOf(*ps);
        if (!set.takes) return abandon();
        const double input = x + std::clamp(remembered(keyOf(parentId)).value_or(x - set.seed) - x,
                                            -set.limit, set.limit);
        place(parentId, input);
        setOutput(parentId, *ps, set, input, x);
      } else {
        place(parentId, x);
      }
      o = parentId;
    }
    out_.theta = out_.phase.at(doc_.rootId);
    out_.handled = true;
  }

  void abandon() { out_ = Slack{}; }

  // Down from the driver, depth first with children in ascending id order: the walk's own
  // order. A child whose parent has no phase (its branch was cut) gets none either.
  void forwardPass() {
    const ObjectState* root = kin_.find(doc_.rootId);
    if (root->type == ObjectType::Planetary && !out_.memory.count(setKeyOf(doc_.rootId)) &&
        !placeSetOutput(doc_.rootId, *root))
      return;
    for (const int id : kin_.order) {
      const ObjectState& child = *kin_.find(id);
      if (id == doc_.rootId || !child.parentId) continue;
      const ObjectState* parent = kin_.find(*child.parentId);
      const std::optional<double> y = parent ? parentPhase(parent->id, *parent) : std::nullopt;
      if (!y) continue;
      if (!out_.phase.count(id) && !placeChild(id, child, *y)) continue;
      if (child.type == ObjectType::Planetary && !out_.memory.count(setKeyOf(id)))
        placeSetOutput(id, child);
    }
  }

  bool placeChild(int id, const ObjectState& s, double y) {
    const Part part = partOf(s);
    if (!part.takes) return false;
    const double full = y + s.meshRef / part.k;
    const double offset =
        std::clamp(remembered(keyOf(id)).value_or(full) - y, -part.limit, part.limit);
    place(id, y + offset);
    recordTake(id, s, part.k * offset);
    return true;
  }

  const Document& doc_;
  const Kinematics& kin_;
  const LostMotionMemory& memory_;
  Slack out_;
};

}  // namespace

Slack solveSlack(const Document& doc, const Kinematics& kin, const LostMotionMemory& memory,
                 const SlackInput& input) {
  return Solver(doc, kin, memory).run(input);
}

std::map<int, double> walkTakes(const Slack& slack) {
  std::map<int, double> takes = slack.pairs;
  for (const auto& [id, take] : slack.sets) takes[id] = take;
  return takes;
}

}  // namespace cw
