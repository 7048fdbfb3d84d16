// The placement walk: centres, layers, attachment points, rack frames and the drive forms
// of every object reachable from the driver.
#include "core/sim/kinematics.h"

#include <cmath>
#include <utility>

#include "core/common/math.h"
#include "core/model/tree_index.h"

namespace cw {

// Gives null for an object the walk left unplaced; objectRpm accepts that null and answers 0.
const ObjectState* Kinematics::find(int id) const {
  auto it = states.find(id);
  return it == states.end() ? nullptr : &it->second;
}

double objectRpm(const ObjectState* state, const std::vector<double>& driveRpms) {
  if (!state || state->type == ObjectType::Rack) return 0;
  return formRate(state->rot, driveRpms);
}

int flankOf(double lag, double take, double ref) {
  // The tolerance lets a take clamped to the edge of the band count as touching. With lag 0.02 a
  // take of 0.01 floats and gives 0, while -0.02 against a ref of +0.02 gives -1. Without play the
  // product is 0 and the result is 1, so such a mesh counts as loaded.
  if (lag > 1e-9 && std::fabs(take) < lag * (1 - 1e-9)) return 0;
  return take * ref >= 0 ? 1 : -1;
}

PlanetaryForms planetaryForms(const DriveForm& p, const Roles& roles, int Ns, int Np, int Nr,
                              double take, const std::map<Member, DriveForm>& input2Forms,
                              int driveCount) {
  (void)Np;
  PlanetaryForms out;
  std::optional<Member> output;
  std::map<Member, DriveForm> known;
  for (Member m : kMembers) {
    switch (roles.of(m)) {
      case Role::Input:
        known[m] = p;
        break;
      case Role::Fixed:
        known[m] = zeroForm(driveCount);
        break;
      case Role::Input2: {
        auto it = input2Forms.find(m);
        known[m] = it != input2Forms.end() ? it->second : zeroForm(driveCount);
        break;
      }
      case Role::Output:
        // The first output in kMembers order wins. A further output member is not entered in
        // `known`, so it is read as standing still.
        if (!output) output = m;
        break;
    }
  }
  out.output = output.value_or(Member::Ring);
  // The output is solved from the other two members, so a form already stored for it must go; this
  // matters when no role is output and the ring is taken by default.
  known.erase(out.output);
  auto get = [&](Member m) {
    auto it = known.find(m);
    return it != known.end() ? it->second : zeroForm(driveCount);
  };
  const double ns = Ns, nr = Nr;
  // One relation serves all three cases: ring = (1 + ns/nr)·carrier - ns/nr·sun + w, solved for
  // whichever member is the output. With Ns = 20, Nr = 60 and a fixed ring, the carrier makes
  // 20/80 = 1/4 of the sun's turns; with a fixed carrier, the ring makes -1/3. The take enters w
  // as a ring angle, so setTakeGain must keep the same factors as w has here.
  const double w = (Np + 1) * kPi / nr + take;
  DriveForm sun = get(Member::Sun), carrier = get(Member::Carrier), ring = get(Member::Ring);
  switch (out.output) {
    case Member::Ring:
      ring = formSum({{1 + ns / nr, &carrier}, {-ns / nr, &sun}}, w);
      break;
    case Member::Carrier:
      carrier = formSum({{nr / (nr + ns), &ring}, {ns / (nr + ns), &sun}}, -nr * w / (nr + ns));
      break;
    case Member::Sun:
      sun = formSum({{1 + nr / ns, &carrier}, {-nr / ns, &ring}}, nr / ns * w);
      break;
  }
  out.sun = std::move(sun);
  out.carrier = std::move(carrier);
  out.ring = std::move(ring);
  return out;
}

PlanetState planetForms(const PlanetaryForms& set, double phi, int Ns, int Np, double q) {
  PlanetState planet;
  planet.phi = scaled(set.carrier, 1, phi);
  const double ratio = static_cast<double>(Ns) / Np;
  // An external mesh seen from the moving carrier, so it needs planet.phi, which already holds the
  // carrier's motion and the planet's own angle. With Ns = Np and the carrier at rest, the planet
  // turns at minus the sun's rate. The kPi / Np is half a tooth pitch, and q is the planet's part
  // of the set's take.
  planet.rot = formSum({{1 + ratio, &planet.phi}, {-ratio, &set.sun}}, kPi + kPi / Np + q);
  return planet;
}

int wheelsEngaged(const ChainPath& path, int count, double NA, double chainParam) {
  if (count <= 0 || !(NA > 0) || !std::isfinite(chainParam)) return 0;
  // From here on positions are counted in pitches along the loop, starting where wheel A's wrap
  // begins: WA on wheel A, L straight, WB on wheel B, then the other straight run. With count 10,
  // WA = 3, L = 2, WB = 3 and r = 0.5, links at 0.5 to 2.5 and 5.5 to 7.5 are seated, giving 6.
  const double r = chainParam / (2 * kPi / NA);
  int seated = 0;
  for (int i = 0; i < count; ++i) {
    double l = std::fmod(r + i, count);
    // fmod keeps the sign of its first argument, so a chain run backwards needs shifting into the
    // loop's range before the comparison.
    if (l < 0) l += count;
    const double bStart = path.WA + path.L;
    if (l < path.WA || (l >= bStart && l < bStart + path.WB)) ++seated;
  }
  return seated;
}

ChainForms chainForms(const DriveForm& A, double NA, double NB, double psi,
                      const ChainPathAngles& path) {
  ChainForms out;
  out.A = A;
  const double ratio = NA / NB;
  // Both wheels turn the same way. At chain parameter 0, A stands at psi - phiT, the ratio terms
  // cancel, and B is left at psi + phiT plus WA + L of its own pitches, which ties its teeth to
  // the link leaving the straight run.
  out.B = scaled(A, ratio,
                 psi + ratio * (path.phiT - psi) + path.phiT + (path.WA + path.L) * 2 * kPi / NB);
  out.chainParam = scaled(A, -1, psi - path.phiT);
  return out;
}

namespace {

Point polar(double r, double angle) { return {r * std::cos(angle), r * std::sin(angle)}; }

class Walk {
 public:
  // Reads kin.drives, so the drive count must be filled in before the walk is built. An object
  // naming itself as parent is left out of the child lists.
  Walk(const Document& doc, const Solution& sol, const KinematicsOptions& opts, Kinematics& kin)
      : doc_(doc), sol_(sol), opts_(opts), kin_(kin), driveCount_(kin.drives) {
    for (const auto& [id, obj] : doc.objects)
      if (obj.parentId && *obj.parentId != id) children_[*obj.parentId].push_back(id);
  }

  // Depth first with an explicit stack instead of recursion. Children are pushed after their
  // parent is placed, so kin_.order lists parents first, which the lost-motion forward pass
  // depends on. An unplaced object's children are not pushed, so its whole branch stays out.
  void run() {
    const TrainObject* root = doc_.find(doc_.rootId);
    if (!root) return;
    placeRoot(*root);
    std::vector<int> stack;
    pushChildren(root->id, stack);
    while (!stack.empty()) {
      const int id = stack.back();
      stack.pop_back();
      if (kin_.states.count(id)) continue;  // a cycle back into the placed tree
      const TrainObject* obj = doc_.find(id);
      const ObjectState* parent = obj && obj->parentId ? kin_.find(*obj->parentId) : nullptr;
      // A connection its parent cannot take leaves the object unplaced.
      if (!obj || !parent || !hangsFrom(doc_.objects.at(*obj->parentId), *obj)) continue;
      placeChild(*obj, *parent);
      pushChildren(id, stack);
    }
  }

 private:
  void pushChildren(int id, std::vector<int>& stack) {
    // Pushed in reverse so that they pop in list order: children 3, 5, 8 go on as 8, 5, 3 and 3 is
    // placed first.
    auto it = children_.find(id);
    if (it == children_.end()) return;
    for (auto c = it->second.rbegin(); c != it->second.rend(); ++c) stack.push_back(*c);
  }

  ObjectState& add(const TrainObject& obj) {
    // Inserting into a std::map leaves references to other entries valid. placeChild relies on
    // this, since it holds the parent's state while adding the child's.
    ObjectState& s = kin_.states[obj.id];
    s.id = obj.id;
    s.type = obj.type();
    kin_.order.push_back(obj.id);
    return s;
  }

  void placeRoot(const TrainObject& obj) {
    ObjectState& s = add(obj);
    s.x = obj.x.value_or(0);
    s.y = obj.y.value_or(0);
    const DriveForm p = unitForm(driveCount_, 0);
    if (obj.is(ObjectType::Rack)) {
      RackFrame frame;
      frame.O = {s.x, s.y};
      // Matches the frame's default axes: ex is psi + 90° = (1, 0) and ey is psi + 180° = (0, 1).
      // A different psi here would need both axes set as well.
      frame.psi = -kPi / 2;
      s.rack = frame;
    }
    finish(obj, s, p);
  }

  void placeChild(const TrainObject& obj, const ObjectState& parent) {
    ObjectState& s = add(obj);
    s.parentId = parent.id;
    // The attachment point, not the parent's own centre and rotation, is what a child follows: for
    // a chain or belt set with a path it is wheel B, for a planetary set the output member.
    const DriveForm& A = parent.attach.rot;
    s.x = parent.attach.x;
    s.y = parent.attach.y;
    if (obj.connection != Connection::Mesh) {
      s.level = parent.level + 1;
      // For gears and rings on an axle the angle is a mounting offset added to the rotation. Chain
      // and belt sets use it as the direction to wheel B, so it must not turn their form.
      const bool phased = obj.is(ObjectType::Gear) || obj.is(ObjectType::Internal);
      finish(obj, s, phased ? scaled(A, 1, obj.angle) : A);
      return;
    }
    s.level = parent.level;
    const MeshPair* pair = sol_.pair(obj.id);
    const ObjectGeometry* pg = sol_.find(parent.id);
    const ObjectGeometry* cg = sol_.find(obj.id);
    // Without mesh data the object is kept at the parent's attachment point with the form
    // unchanged, so its own children can still be placed.
    if (!pair || !pg || !cg) {
      finish(obj, s, A);
      return;
    }
    s.pairKind = pair->kind;
    const double k = obj.angle;
    switch (pair->kind) {
      case MeshKind::External: {
        const double r12 = static_cast<double>(pg->gear->N) / cg->gear->N;
        const double take = takeOf(s, A, pair->lag, 1);
        moveAlong(s, pair->a, k);
        // When the parent stands at angle k the r12 terms cancel and the child is at k + 180° plus
        // half a tooth pitch, so a gap faces the parent's tooth. For 20 teeth driving 40 the child
        // turns at -1/2 of the parent's rate and the half pitch is 4.5°.
        finish(obj, s, scaled(A, -r12, k + kPi + kPi / cg->gear->N + r12 * k + take));
        return;
      }
      case MeshKind::RingChild: {
        const double ratio = static_cast<double>(pg->gear->N) / cg->ring->N;
        const double take = takeOf(s, A, pair->lag, -1);
        moveAlong(s, pair->a, k);
        // The ring's centre is moved along k, so contact lies at k + 180°. Both wheels reach that
        // angle together: with A = k + kPi the ring is also at k + kPi. The RingParent case is the
        // same with contact at k.
        finish(obj, s, scaled(A, ratio, (k + kPi) - ratio * (k + kPi) + take));
        return;
      }
      case MeshKind::RingParent: {
        const double ratio = static_cast<double>(pg->ring->N) / cg->gear->N;
        const double take = takeOf(s, A, pair->lag, -1);
        moveAlong(s, pair->a, k);
        finish(obj, s, scaled(A, ratio, k - ratio * k + take));
        return;
      }
      case MeshKind::RackChild: {
        RackFrame frame;
        frame.psi = k;
        frame.O = Point{parent.attach.x, parent.attach.y} + polar(pair->a, k);
        frame.ex = polar(1, k + kPi / 2);
        frame.ey = polar(1, k + kPi);
        s.x = frame.O.x;
        s.y = frame.O.y;
        s.rack = frame;
        const double r = pg->r;
        // Turns rotation into millimetres: one radian of the gear moves the rack by r, and travel
        // is 0 when the gear stands at k. The frame must be stored in s.rack before this call,
        // because finish fills in its window.
        finish(obj, s, scaled(A, r, -r * k));
        return;
      }
      case MeshKind::RackParent: {
        const RackFrame& frame = *parent.rack;
        // Here k is a distance along the rack in millimetres, not an angle. The gear's centre lies
        // pair->a off the reference line on the ey side.
        const Point c = frame.O + frame.ex * k + frame.ey * pair->a;
        s.x = c.x;
        s.y = c.y;
        s.psi = frame.psi;
        const double r = cg->r;
        const DriveForm T = parent.travel ? *parent.travel : zeroForm(driveCount_);
        // The gear reaches frame.psi when the travel equals k. With r = 20 and k = 40 the offset
        // is -2 rad, which 40 mm of travel cancels. A radius of 0 gives a gear at rest instead of
        // a division by zero.
        finish(obj, s, scaled(T, r > 0 ? 1 / r : 0, frame.psi - (r > 0 ? k / r : 0)));
        return;
      }
    }
  }

  // Must run before finish, which copies s.x and s.y into the attachment point that children hang
  // from.
  static void moveAlong(ObjectState& s, double a, double angle) {
    s.x += a * std::cos(angle);
    s.y += a * std::sin(angle);
  }

  // The take-up added to a mesh child's rotation: the lost-motion state's, else the one
  // that turns the child back by its backlash so the loaded flanks touch. `turn` is -1
  // where the child turns the same way as its parent (ring meshes), so the take still
  // holds it back against its motion.
  double takeOf(ObjectState& s, const DriveForm& A, double lag, double turn) const {
    // Uses dirs, so a direction override decides the loaded flank; a rate of 0 counts as forward.
    // For a parent turning forward in an external mesh with lag 0.01, the child turns backward and
    // the ref is +0.01, holding it back. On the path up from a hand-turned object the child drives
    // its parent, so the sign flips.
    const double rate = formRate(A, kin_.dirs);
    const double sign = rate < 0 ? -1 : 1;
    const double back = kin_.back.count(s.id) ? -1 : 1;
    s.meshLag = lag;
    s.meshRef = turn * back * sign * lag;
    auto supplied = opts_.takes.find(s.id);
    s.meshTake = supplied != opts_.takes.end() ? supplied->second : s.meshRef;
    s.flank = flankOf(lag, s.meshTake, s.meshRef);
    return s.meshTake;
  }

  // Sets the rotation, the attachment point and the type's own records from the arriving
  // form p.
  void finish(const TrainObject& obj, ObjectState& s, const DriveForm& p) {
    s.inForm = p;
    if (auto phase = opts_.phases.find(obj.id); phase != opts_.phases.end())
      s.phase = phase->second;
    s.attach.x = s.x;
    s.attach.y = s.y;
    switch (obj.type()) {
      case ObjectType::Rack:
        // A rack's arriving form is its travel, and its rotation is zero, so an object on its axle
        // does not turn. Gears meshing with it read travel instead.
        s.travel = p;
        s.rot = zeroForm(driveCount_);
        s.attach.rot = s.rot;
        if (s.rack) s.rack->window = windowOf(obj);
        break;
      case ObjectType::Planetary:
        finishPlanetary(obj, s, p);
        break;
      default:
        s.rot = p;
        s.attach.rot = p;
        if (obj.is(ObjectType::Chain) || obj.is(ObjectType::Belt)) finishWheelSet(obj, s, p);
        break;
    }
  }

  // Wheel A turns with the arriving form; wheel B sits d along the set's angle and carries
  // the children.
  void finishWheelSet(const TrainObject& obj, ObjectState& s, const DriveForm& p) {
    s.psi = obj.angle;
    s.A = p;
    const ObjectGeometry* g = sol_.find(obj.id);
    const ChainPath* path = nullptr;
    double NA = 0, NB = 0;
    if (g && g->chain) {
      path = &g->chain->path;
      NA = g->chain->NA;
      NB = g->chain->NB;
    } else if (g && g->belt) {
      path = &g->belt->path;
      NA = g->belt->NA;
      NB = g->belt->NB;
    }
    // Without a path the attachment point set by finish stays, so children hang from wheel A.
    if (!path) return;
    const ChainForms forms =
        chainForms(p, NA, NB, obj.angle, {path->phiT, path->WA, path->WB, path->L});
    s.B = forms.B;
    s.chainParam = forms.chainParam;
    s.bx = s.x + path->d * std::cos(obj.angle);
    s.by = s.y + path->d * std::sin(obj.angle);
    s.attach = {s.bx, s.by, forms.B};
  }

  void finishPlanetary(const TrainObject& obj, ObjectState& s, const DriveForm& p) {
    const PlanetaryRecord& set = obj.planetary();
    std::map<Member, DriveForm> input2;
    for (std::size_t i = 0; i < doc_.drives.size(); ++i) {
      const DriveTarget& t = doc_.drives[i].target;
      // Drive 1 is skipped because its motion already arrives as p.
      if (i > 0 && t.objectId == obj.id && t.member)
        input2[*t.member] = unitForm(driveCount_, static_cast<int>(i));
    }
    const int Ns = set.sunN, Np = set.planetN, Nr = set.ringN;
    const ObjectGeometry* g = sol_.find(obj.id);
    const double lagPlanet = g && g->set ? g->set->lagPlanet : 0;
    const double lagRing = g && g->set ? g->set->lagRing : 0;
    // The planet's play is converted to a ring angle and added to the ring mesh's. With Np = 20,
    // Nr = 60, lagPlanet = 0.03 and lagRing = 0.01, z is 0.02. A take of 0.01 then gives the
    // planets q = 0.015, half of lagPlanet.
    const double z = Nr > 0 ? double(Np) / Nr * lagPlanet + lagRing : 0;
    // Solved first without a take, because the load direction needs the members' rates and the
    // take's sign needs the load direction. A take shifts only the constant part of the forms, so
    // the rates and the output member hold for the second solve.
    const PlanetaryForms loose = planetaryForms(p, set.roles, Ns, Np, Nr, 0, input2, driveCount_);
    s.loadDir = loadDirection(obj, set.roles, loose);
    s.setLag = z;
    s.setRef = s.loadDir * z;
    auto supplied = opts_.takes.find(obj.id);
    const double take = supplied != opts_.takes.end() ? supplied->second : s.setRef;
    s.setTake = take;
    s.flankSet = flankOf(z, take, s.setRef);
    s.setGain = setTakeGain(loose.output, Ns, Nr);
    const PlanetaryForms forms =
        take == 0 ? loose : planetaryForms(p, set.roles, Ns, Np, Nr, take, input2, driveCount_);
    s.sun = forms.sun;
    s.carrier = forms.carrier;
    s.ring = forms.ring;
    s.outputMember = forms.output;
    s.rot = forms.output == Member::Sun       ? forms.sun
            : forms.output == Member::Carrier ? forms.carrier
                                              : forms.ring;
    s.attach.rot = s.rot;
    if (!g || Np <= 0) return;
    // A set without play has no band to share out (z = 0 would divide by zero).
    const double q = z > 1e-12 ? take * lagPlanet / z : 0;
    for (double phi : g->angles) s.planets.push_back(planetForms(forms, phi, Ns, Np, q));
  }

  // How a take of the ring angle moves the output member, from the member relation.
  static double setTakeGain(Member output, int Ns, int Nr) {
    // The factors of w in planetaryForms: for Ns = 20 and Nr = 60 they are 1 for the ring, -0.75
    // for the carrier and 3 for the sun. Lost motion divides by this gain and ends the branch at a
    // set where it is 0.
    if (Ns <= 0 || Nr <= 0) return 0;
    switch (output) {
      case Member::Ring:
        return 1;
      case Member::Carrier:
        return -double(Nr) / (Nr + Ns);
      case Member::Sun:
        return double(Nr) / Ns;
    }
    return 0;
  }

  // Which flanks carry the load, as the sign of the set's take-up: judged from the member
  // that drives the set, through the ring when the carrier drives against a fixed ring.
  int loadDirection(const TrainObject& obj, const Roles& roles, const PlanetaryForms& f) const {
    Member source = Member::Sun;
    bool found = false;
    if (opts_.hand && opts_.hand->id == obj.id) {
      const std::string& m = opts_.hand->member;
      const std::optional<Member> grabbed = m == "sun"       ? std::optional(Member::Sun)
                                            : m == "ring"    ? std::optional(Member::Ring)
                                            : m == "carrier" ? std::optional(Member::Carrier)
                                                             : std::nullopt;
      // A grab on a fixed member, or a name that is not a member of the set, falls through to the
      // next test. The hand-turned object is itself in kin_.back unless it is the driver, so such
      // a set is then judged from its output.
      if (grabbed && roles.of(*grabbed) != Role::Fixed) {
        source = *grabbed;
        found = true;
      }
    }
    if (!found && kin_.back.count(obj.id)) {
      source = f.output;
      found = true;
    }
    if (!found)
      for (Member m : kMembers)
        if (roles.of(m) == Role::Input) {
          source = m;
          break;
        }
    Member reference = source;
    if (source == Member::Carrier)
      reference = roles.of(Member::Ring) == Role::Fixed ? Member::Ring : Member::Sun;
    // Relative to the carrier, sun and ring turn opposite ways, so a ring reference flips the
    // sign. With a fixed ring, sun rate 4 and carrier rate 1, a driving sun gives +1 and a driving
    // carrier, judged through the ring, gives -1.
    const double rate = formRate(f.sun, kin_.dirs) - formRate(f.carrier, kin_.dirs);
    return (reference == Member::Ring ? -1 : 1) * (rate < 0 ? -1 : 1);
  }

  // Runs while the rack is being placed, before its children have states, so it reads their
  // contacts and tip radii from the document and the solution. Children on an axle do not touch
  // the teeth and are skipped.
  RackWindow windowOf(const TrainObject& rack) const {
    const ObjectGeometry* g = sol_.find(rack.id);
    RackWindowInput in;
    in.pitch = g ? g->pitch : kPi * rack.rack().module;
    in.teeth = rack.rack().teeth;
    in.display = rack.rack().display;
    in.endMargin = rack.rack().endMargin;
    if (rack.parentId)
      if (const ObjectGeometry* pg = sol_.find(*rack.parentId)) in.tipRadii.push_back(pg->ra);
    auto it = children_.find(rack.id);
    if (it != children_.end())
      for (int id : it->second) {
        const TrainObject* child = doc_.find(id);
        if (!child || child->connection != Connection::Mesh) continue;
        in.contacts.push_back(child->angle);
        if (const ObjectGeometry* cg = sol_.find(id)) in.tipRadii.push_back(cg->ra);
      }
    return rackWindow(in);
  }

  const Document& doc_;
  const Solution& sol_;
  const KinematicsOptions& opts_;
  Kinematics& kin_;
  int driveCount_;
  std::map<int, std::vector<int>> children_;
};

}  // namespace

Kinematics solveKinematics(const Document& doc, const Solution& solution,
                           const KinematicsOptions& options) {
  Kinematics kin;
  kin.drives = static_cast<int>(doc.drives.size());
  for (std::size_t i = 0; i < doc.drives.size(); ++i) {
    // A rate that is not finite counts as standstill, so it cannot spread through every rate
    // computed from it.
    const double rpm = std::isfinite(doc.drives[i].rpm) ? doc.drives[i].rpm : 0;
    kin.rpms.push_back(rpm);
    const bool overridden = i < options.driveDirs.size() && options.driveDirs[i];
    kin.dirs.push_back(overridden ? *options.driveDirs[i] : rpm);
  }
  if (options.hand) {
    int id = options.hand->id;
    // Climbs from the hand-turned object towards the driver. Stopping at an id already collected
    // ends the loop when parents form a cycle.
    while (id != doc.rootId && !kin.back.count(id)) {
      const TrainObject* obj = doc.find(id);
      if (!obj) break;
      kin.back.insert(id);
      if (!obj->parentId) break;
      id = *obj->parentId;
    }
  }
  // The walk reads drives, dirs and back while placing objects, so all three must be complete by
  // now.
  Walk(doc, solution, options, kin).run();
  return kin;
}

}  // namespace cw
