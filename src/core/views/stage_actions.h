// What the application does with the stage's clicks and drags: selection by click, and the
// hand turn of a tooth-0 marker through a small interface to the animation.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/sim/animation.h"
#include "core/views/stage_view.h"

namespace cw {

// The hand turn as the stage sees it; times in milliseconds.
class HandTurns {
 public:
  virtual ~HandTurns() = default;
  virtual bool startTurn(int id, const std::string& member, Point world, double nowMs) = 0;
  virtual void moveTurn(Point world, double nowMs) = 0;
  virtual void endTurn(double nowMs) = 0;
  virtual bool isStopped() const = 0;
};

// The animation clock's own turning by hand behind that interface.
class AnimationTurns : public HandTurns {
 public:
  AnimationTurns(AnimationState& state, AnimationHost host)
      : state_(state), host_(std::move(host)) {}
  bool startTurn(int id, const std::string& member, Point world, double nowMs) override;
  void moveTurn(Point world, double nowMs) override;
  void endTurn(double nowMs) override;
  bool isStopped() const override;

 private:
  AnimationState& state_;
  AnimationHost host_;
};

// The selection after a click on `element`: the object of the nearest enclosing "data-id",
// none when that object already is the selection or when there is no such element.
std::optional<int> selectionAfterClick(const SceneNode* element, std::optional<int> current);

struct StageApp {
  HandTurns* turns = nullptr;
  std::function<std::optional<int>()> selection;
  std::function<void(std::optional<int>)> select;
  std::function<void()> zoomAll;
  std::function<double()> nowMs;
};

// The stage's handlers wired to the application: clicks select, a double click zooms
// "all", a press on a tooth-0 marker turns the train by hand.
StageHandlers stageHandlers(const StageApp& app);

}  // namespace cw
