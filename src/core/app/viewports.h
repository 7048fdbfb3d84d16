// What the store needs of the 2D stage and the 3D view to keep and restore the view.
#pragma once

#include "core/geometry/bezier.h"
#include "core/model/view_state.h"

namespace cw {

struct PixelSize {
  double width = 0;
  double height = 0;
};

// A rectangle of the world in millimetres, y up: (x, y) is its lower left corner.
struct WorldRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

class StageViewport {
 public:
  virtual ~StageViewport() = default;
  virtual PixelSize sizePx() const = 0;
  // The centre of the visible world rectangle and the millimetres per screen pixel.
  virtual Point center() const = 0;
  virtual double mmPerPx() const = 0;
  // Shows exactly this rectangle, at once and without margin.
  virtual void showWorldRect(const WorldRect& rect) = 0;
  // Fits everything, without animation.
  virtual void fitAll() = 0;
};

class OrbitViewport {
 public:
  virtual ~OrbitViewport() = default;
  // False when the platform offers no GPU context for the 3D view.
  virtual bool available() const = 0;
  virtual OrbitView camera() const = 0;
  // At once; orthographic unless `perspective`.
  virtual void setCamera(const OrbitView& camera, bool perspective) = 0;
};

}  // namespace cw
