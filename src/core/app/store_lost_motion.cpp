// The store's lost-motion state: the memory of phases kept between solves, the takes and
// phases the walk uses, and the drive 1 angle a hand turn through the play sets.
#include "core/app/store.h"

namespace cw {

bool Store::updateLostMotion() {
  handPlaced_ = false;
  if (!hasDoc_ || !hasKin_) return true;
  if (lostMotionActive(doc_)) {
    fitDrives(anim_, doc_.drives.size());
    Slack slack = solveSlack(doc_, kin_, play_, {anim_.thetas, anim_.driveHand, anim_.handPhase});
    play_ = std::move(slack.memory);
    if (slack.theta && !anim_.thetas.empty()) anim_.thetas[0] = *slack.theta;
    takes_ = walkTakes(slack);
    phases_ = std::move(slack.phase);
    slackOn_ = true;
    handPlaced_ = slack.handled;
    kin_ = solveKinematics(doc_, geo_, kinematicsOptions());
    return true;
  }
  if (!slackOn_) return true;
  clearLostMotion();
  kin_ = solveKinematics(doc_, geo_, kinematicsOptions());
  return false;
}

void Store::clearLostMotion() {
  play_.clear();
  takes_.clear();
  phases_.clear();
  slackOn_ = false;
  anim_.handPhase.reset();
}

}  // namespace cw
