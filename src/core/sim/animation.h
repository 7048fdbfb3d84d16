// The animation clock and the drive angles: play, stop, freeze, reset, back and forth,
// turning the train by hand and throwing it. Time is always passed in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/bezier.h"
#include "core/model/document.h"
#include "core/sim/kinematics.h"

namespace cw {

struct HandTurn {
  HandRef target;
  int drive = 0;        // index of the drive the turn moves
  double offset = 0;    // pointer angle about the pivot minus the member's angle
  Point goal;           // the pointer, world coordinates
  double velocity = 0;  // estimated drive speed, rad/s
  double lastMove = 0;  // seconds
};

struct Throw {
  int drive = 0;
  double velocity = 0;  // drive radians per second
};

struct AnimationState {
  std::vector<double> thetas;  // one angle per drive
  double speed = 1;
  double targetSpeed = 1;
  std::vector<std::optional<int>> driveDirs;
  std::optional<HandRef> driveHand;
  // The lost-motion phase of the hand-turned object while a hand turn moves it through
  // the play of the train; none otherwise.
  std::optional<double> handPhase;
  std::optional<HandTurn> turn;
  std::optional<Throw> throwing;
  std::vector<double> backForthClocks;  // seconds run, scaled by the speed
};

// What the clock needs from its owner: the document, the current walk, and a way to walk
// again after the direction overrides or the hand changed.
struct AnimationHost {
  const Document* doc = nullptr;
  std::function<const Kinematics&()> kinematics;
  std::function<void()> rewalk;
  // Brings lost motion up to date with the hand phase; false when it could not place the
  // hand (the hand then turns the drive instead).
  std::function<bool()> placeHand;
};

// Brings the per-drive lists to the document's drive count (new drives start at 0).
void fitDrives(AnimationState& s, std::size_t driveCount);

bool isStopped(const AnimationState& s);
// Returns true when starting cleared overrides or a hand, so the document must be
// recomputed.
bool togglePlay(AnimationState& s);
void freeze(AnimationState& s);
// Returns true when overrides or a hand were cleared.
bool resetAnimation(AnimationState& s);
// Records an override; true when it changed (the owner then walks again).
bool setDriveDir(AnimationState& s, int drive, int dir);

// The back-and-forth factor at clock t for a run `interval` long eased over `ease`.
double backForthFactor(double interval, double ease, double t);

// One frame: `seconds` since the previous frame, `now` the frame time in seconds.
void stepAnimation(AnimationState& s, const AnimationHost& host, double seconds, double now);

bool startTurn(AnimationState& s, const AnimationHost& host, const HandRef& target, Point point,
               double now);
void moveTurn(AnimationState& s, Point point, double now);
void endTurn(AnimationState& s, const AnimationHost& host, double now);

}  // namespace cw
