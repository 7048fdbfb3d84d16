// The store's animation operations: the clock of the drive angles with the walks they need.
#include "core/app/store.h"

namespace cw {

// Connects the free animation functions to the store. `animationHost` lends them the document, the
// current walk and two ways to renew it, and `placeHand` reports true only when the play itself
// took up the hand's turn. Commands change `anim_`, solve again where needed and then wake the
// listeners; `moveTurn` and `stepAnimation` do not notify.
AnimationHost Store::animationHost() {
  AnimationHost host;
  host.doc = &doc_;
  host.kinematics = [this]() -> const Kinematics& { return kin_; };
  host.rewalk = [this] { rewalk(); };
  host.placeHand = [this] { return updateLostMotion() && handPlaced_; };
  return host;
}

void Store::onAnimationChange(std::function<void()> listener) {
  animationListeners_.push_back(std::move(listener));
}

void Store::notifyAnimation() {
  const std::size_t n = animationListeners_.size();
  for (std::size_t i = 0; i < n; ++i) animationListeners_[i]();
}

bool Store::togglePlay() {
  if (cw::togglePlay(anim_)) {
    // Starting lets the drives' own directions load the flanks again.
    for (auto& f : hooks_.lostMotionReset) f(true);
    refresh();
  }
  notifyAnimation();
  return anim_.targetSpeed > 0;
}

void Store::freeze() {
  cw::freeze(anim_);
  notifyAnimation();
}

void Store::resetAnimation() {
  // Read before the takes are cleared, since it decides below whether a walk is needed when the
  // animation itself had nothing to reset.
  const bool hadTakes = !takes_.empty();
  const bool cleared = cw::resetAnimation(anim_);
  takes_.clear();
  for (auto& f : hooks_.lostMotionReset) f(false);
  if (cleared)
    refresh();
  else if (hadTakes)
    rewalk();
  notifyAnimation();
}

bool Store::isStopped() const { return cw::isStopped(anim_); }

void Store::setDriveDir(int drive, int dir) {
  // Directions other than +1 and -1 are ignored without a notification.
  if (!hasDoc_ || (dir != 1 && dir != -1)) return;
  if (cw::setDriveDir(anim_, drive, dir)) rewalk();
  notifyAnimation();
}

bool Store::startTurn(int id, const std::string& member, Point point) {
  if (!hasDoc_ || !hasKin_) return false;
  const bool started =
      cw::startTurn(anim_, animationHost(), HandRef{id, member}, point, nowMs() / 1000);
  if (started) notifyAnimation();
  return started;
}

void Store::moveTurn(Point point) { cw::moveTurn(anim_, point, nowMs() / 1000); }

void Store::endTurn() {
  if (!hasDoc_ || !hasKin_) return;
  cw::endTurn(anim_, animationHost(), nowMs() / 1000);
  // Solves the play again now that the hand has let go, before listeners look at the result.
  for (auto& f : hooks_.lostMotion) f();
  notifyAnimation();
}

void Store::stepAnimation(double seconds, double nowSeconds) {
  if (!hasDoc_ || !hasKin_) return;
  cw::stepAnimation(anim_, animationHost(), seconds, nowSeconds);
  for (auto& f : hooks_.lostMotion) f();
}

}  // namespace cw
