// The animation clock, hand turns and throws.
#include "core/sim/animation.h"

#include <algorithm>
#include <cmath>

#include "core/common/math.h"

namespace cw {

// Advances the drive angles frame by frame, eases playback in and out, and lets a grabbed member
// or a throw move one drive. The functions share AnimationState, while the host supplies the
// document, the current walk and the callbacks that refresh it. A hand turn begins in startTurn,
// moveTurn only stores a new goal, stepAnimation closes the gap through follow, and endTurn either
// leaves a Throw for later frames or settles on the goal at once. Direction overrides outlive the
// turn until playback starts again or the state is reset. fitDrives must size the lists before
// they are indexed by drive.
void fitDrives(AnimationState& s, std::size_t driveCount) {
  s.thetas.resize(driveCount, 0.0);
  s.driveDirs.resize(driveCount);
  s.backForthClocks.resize(driveCount, 0.0);
}

// A fade-out still counts as running: targetSpeed drops to 0 at once, but speed follows over later
// frames.
bool isStopped(const AnimationState& s) { return s.speed == 0 && s.targetSpeed == 0; }

namespace {
bool clearOverrides(AnimationState& s) {
  bool had = s.driveHand.has_value();
  for (auto& d : s.driveDirs) {
    had = had || d.has_value();
    d.reset();
  }
  s.driveHand.reset();
  s.handPhase.reset();
  return had;
}

int signOf(double v) { return v < 0 ? -1 : 1; }

struct MemberForm {
  const DriveForm* form = nullptr;
  Point pivot;
};

// The result points into `st`, so it lives no longer than that state. An absent part or a planet
// gives a null form; other names mean the whole object.
MemberForm memberForm(const ObjectState& st, const std::string& member) {
  if (member == "A" && st.A) return {&*st.A, {st.x, st.y}};
  if (member == "B" && st.B) return {&*st.B, {st.bx, st.by}};
  if (member == "sun" && st.sun) return {&*st.sun, {st.x, st.y}};
  if (member == "ring" && st.ring) return {&*st.ring, {st.x, st.y}};
  if (member.rfind("planet:", 0) == 0 || member == "A" || member == "B" || member == "sun" ||
      member == "ring")
    return {};
  return {&st.rot, {st.x, st.y}};
}

double drivesDirection(const AnimationState& s, const Document& doc, int i) {
  if (i < static_cast<int>(s.driveDirs.size()) && s.driveDirs[i]) return *s.driveDirs[i];
  const double rpm = i < static_cast<int>(doc.drives.size()) ? doc.drives[i].rpm : 0;
  return rpm < 0 ? -1 : 1;
}

// Moves a drive by `a`, or, while lost motion follows a hand, the hand phase.
void moveDrive(AnimationState& s, const AnimationHost& host, int drive, double a) {
  // Only drive 0 can be held in lost motion. If the hand cannot be placed, the phase is dropped
  // and the same `a` turns the drive, so no movement is lost.
  if (s.handPhase && drive == 0) {
    *s.handPhase += a;
    if (host.placeHand && host.placeHand()) return;
    s.handPhase.reset();
  }
  s.thetas[drive] += a;
}

// Moves the grabbed member towards the pointer by `fraction` of the way.
void follow(AnimationState& s, const AnimationHost& host, double fraction, double dt) {
  if (!s.turn) return;
  HandTurn& turn = *s.turn;
  const ObjectState* st = host.kinematics().find(turn.target.id);
  if (!st) return;
  const MemberForm mf = memberForm(*st, turn.target.member);
  if (!mf.form || turn.drive >= static_cast<int>(mf.form->k.size())) return;
  const double k = mf.form->k[turn.drive];
  if (std::fabs(k) <= 1e-9) return;
  const double wanted =
      std::atan2(turn.goal.y - mf.pivot.y, turn.goal.x - mf.pivot.x) - turn.offset;
  const double d = wrapAngle(wanted - formValue(*mf.form, s.thetas));
  if (std::fabs(d) <= 1e-9) return;
  // The member turns k radians per drive radian: with d = 0.2, fraction = 0.5 and k = -0.25 the
  // drive moves -0.4.
  const double a = d * fraction / k;
  const int drive = turn.drive;
  if (setDriveDir(s, drive, signOf(a)) && host.rewalk) host.rewalk();
  moveDrive(s, host, drive, a);
  // Halfway to each new reading: a steady 10 rad/s gives 5, then 7.5. endTurn passes dt = 0, which
  // must not reach the division.
  if (dt > 0 && s.turn) s.turn->velocity += (a / dt - s.turn->velocity) / 2;
}
}  // namespace

bool togglePlay(AnimationState& s) {
  s.throwing.reset();
  if (s.targetSpeed > 0) {
    s.targetSpeed = 0;
    return false;
  }
  s.targetSpeed = 1;
  return clearOverrides(s);
}

void freeze(AnimationState& s) {
  s.speed = 0;
  s.targetSpeed = 0;
  s.throwing.reset();
}

bool resetAnimation(AnimationState& s) {
  freeze(s);
  std::fill(s.thetas.begin(), s.thetas.end(), 0.0);
  std::fill(s.backForthClocks.begin(), s.backForthClocks.end(), 0.0);
  s.turn.reset();
  return clearOverrides(s);
}

bool setDriveDir(AnimationState& s, int drive, int dir) {
  if (drive < 0) return false;
  if (drive >= static_cast<int>(s.driveDirs.size())) s.driveDirs.resize(drive + 1);
  // An empty override differs from both directions, so the first setting reports a change even if
  // it matches the sign of the rpm.
  if (s.driveDirs[drive] == dir) return false;
  s.driveDirs[drive] = dir;
  return true;
}

double backForthFactor(double interval, double ease, double t) {
  const double n = std::max(0.05, interval);
  // With interval 2, ease 0.5 and t = 2.25, run is 1, o is 0.25 and span is 0.5; the magnitude is
  // 0.5 and the odd run makes it -0.5.
  const double run = std::floor(t / n);
  const double o = t - run * n;
  // Each ramp takes at most half the run, so easing in and easing out cannot overlap.
  const double span = std::clamp(ease, 0.0, 1.0) * n / 2;
  double magnitude = 1;
  if (span > 1e-9) {
    if (o < span)
      magnitude = (1 - std::cos(kPi * o / span)) / 2;
    else if (o > n - span)
      magnitude = (1 - std::cos(kPi * (n - o) / span)) / 2;
  }
  const bool odd = std::fmod(std::fabs(run), 2.0) == 1.0;
  return odd ? -magnitude : magnitude;
}

void stepAnimation(AnimationState& s, const AnimationHost& host, double seconds, double now) {
  const Document& doc = *host.doc;
  fitDrives(s, doc.drives.size());
  // A long gap between frames counts as 0.1 s at most, so the train does not leap after a stall.
  const double dt = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, 0.1);

  s.speed += (s.targetSpeed - s.speed) * (1 - std::exp(-dt / 0.35));
  // The exponential only approaches its target; without this snap isStopped would stay false long
  // after a pause and block startTurn.
  if (std::fabs(s.targetSpeed - s.speed) < 0.001) s.speed = s.targetSpeed;

  bool rewalk = false;
  for (std::size_t i = 0; i < doc.drives.size(); ++i) {
    const Drive& drive = doc.drives[i];
    double f = 1;
    if (drive.backForth && drive.backForth->isOn()) {
      s.backForthClocks[i] += dt * s.speed;
      f = backForthFactor(drive.backForth->intervalOr(), drive.backForth->easeOr(),
                          s.backForthClocks[i]);
      const int wanted = signOf(f * drive.rpm);
      // At a reversal the product can be 0, which has no direction, so the previous one stands.
      if (f * drive.rpm != 0 && wanted != drivesDirection(s, doc, static_cast<int>(i)))
        rewalk = setDriveDir(s, static_cast<int>(i), wanted) || rewalk;
    }
    s.thetas[i] += drive.rpm * 2 * kPi / 60 * dt * s.speed * f;
  }
  if (rewalk && host.rewalk) host.rewalk();

  // Half the remaining way per 1/60 s whatever the frame rate: a frame of 1/30 s covers three
  // quarters.
  if (s.turn) follow(s, host, 1 - std::pow(0.5, 60 * dt), dt);

  if (s.throwing) {
    Throw& t = *s.throwing;
    if (t.drive < static_cast<int>(s.thetas.size())) moveDrive(s, host, t.drive, t.velocity * dt);
    t.velocity *= std::exp(-dt / 0.7);
    if (std::fabs(t.velocity) < 0.05) {
      s.throwing.reset();
      s.handPhase.reset();
    }
  }
  (void)now;
}

bool startTurn(AnimationState& s, const AnimationHost& host, const HandRef& target, Point point,
               double now) {
  if (!isStopped(s)) return false;
  s.throwing.reset();
  const ObjectState* st = host.kinematics().find(target.id);
  if (!st) return false;
  const MemberForm mf = memberForm(*st, target.member);
  if (!mf.form) return false;
  int drive = -1;
  double best = 1e-9;
  // The drive with the strongest effect wins, and a tie keeps the lower index: k = {0.5, -2} picks
  // drive 1.
  for (std::size_t i = 0; i < mf.form->k.size(); ++i)
    if (std::fabs(mf.form->k[i]) > best) {
      best = std::fabs(mf.form->k[i]);
      drive = static_cast<int>(i);
    }
  if (drive < 0) return false;
  fitDrives(s, host.doc->drives.size());
  if (s.driveHand != target) {
    s.driveHand = target;
    if (host.rewalk) host.rewalk();
  }
  // The walk may have moved the member (its take-up changed sides): read it again.
  const ObjectState* fresh = host.kinematics().find(target.id);
  const MemberForm now_ = fresh ? memberForm(*fresh, target.member) : mf;
  const DriveForm& form = now_.form ? *now_.form : *mf.form;
  s.handPhase.reset();
  if (drive == 0 && fresh && fresh->type != ObjectType::Planetary && fresh->phase)
    s.handPhase = fresh->phase;
  HandTurn turn;
  turn.target = target;
  turn.drive = drive;
  // Subtracting the member's angle keeps it from jumping on the grab: pointer 1.2 and member 0.5
  // give 0.7, so follow wants 0.5 again.
  turn.offset =
      std::atan2(point.y - now_.pivot.y, point.x - now_.pivot.x) - formValue(form, s.thetas);
  turn.goal = point;
  turn.lastMove = now;
  s.turn = turn;
  return true;
}

void moveTurn(AnimationState& s, Point point, double now) {
  if (!s.turn) return;
  s.turn->goal = point;
  s.turn->lastMove = now;
}

void endTurn(AnimationState& s, const AnimationHost& host, double now) {
  if (!s.turn) return;
  // A pointer that rested for more than 0.08 s before release throws nothing, whatever velocity
  // was estimated earlier.
  const double release =
      now - s.turn->lastMove > 0.08 ? 0 : std::clamp(s.turn->velocity, -40.0, 40.0);
  if (std::fabs(release) > 0.05) {
    s.throwing = Throw{s.turn->drive, release};
  } else {
    follow(s, host, 1, 0);
    s.handPhase.reset();
  }
  s.turn.reset();
}

}  // namespace cw
