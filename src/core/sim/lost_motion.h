// Lost motion: each mesh with play is a dead band, and every object's position is a clamp
// of its remembered phase to a band around its parent's, so reversals never drift.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/model/document.h"
#include "core/sim/kinematics.h"

namespace cw {

// Phases of the last solve: the object id for an object's (input) phase, the id followed by
// ":set" for a planetary set's output phase.
using LostMotionMemory = std::map<std::string, double>;

struct SlackInput {
  std::vector<double> thetas;
  std::optional<HandRef> hand;
  std::optional<double> handPhase;
};

struct Slack {
  std::map<int, double> pairs;  // take per mesh child, radians of the child
  std::map<int, double> sets;   // take per planetary set, as a ring angle
  std::map<int, double> phase;  // per object
  std::optional<double> theta;  // the new drive 1 angle after a hand turn
  bool handled = false;         // whether a hand turn was placed
  LostMotionMemory memory;      // the memory to keep for the next solve
};

// True when the setting is on and some gear, internal gear or planetary set has backlash.
bool lostMotionActive(const Document& doc);

Slack solveSlack(const Document& doc, const Kinematics& kin, const LostMotionMemory& memory,
                 const SlackInput& input);

// The takes of a solve as the walk reads them: per mesh child and per planetary set.
std::map<int, double> walkTakes(const Slack& slack);

}  // namespace cw
