// The 2D stage controller: view box over the world, pan with glide, zoom about the pointer,
// animated fits, the adaptive grid, the scale display, clicks and drags routed to their
// handlers. Time comes in with every call that needs it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/geometry/bezier.h"
#include "core/model/enums.h"
#include "core/views/grid_pattern.h"
#include "core/views/scene_2d.h"
#include "core/views/scene_tree.h"
#include "core/views/stroke_font.h"

namespace cw {

// The scene's own coordinates: y down, the negative of world y.
struct ViewBox {
  double x = -100, y = -100, w = 200, h = 200;
  bool operator==(const ViewBox&) const = default;
};

// A world box, y up.
struct WorldBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// 100 % shows 1 mm as 96/25.4 pixels.
inline constexpr double kPxPerMm = 96.0 / 25.4;
inline constexpr double kZoomMs = 420;
// Bounds the view box stays within so that nothing downstream meets a zero, an infinity or
// a grid of billions of lines: the world length of a pixel and the distance from the origin.
inline constexpr double kMinMmPerPx = 1e-6;
inline constexpr double kMaxMmPerPx = 1e6;
inline constexpr double kMaxCoordinate = 1e12;

struct StageHandlers {
  std::function<void(const WorldBox& visible, double q)> onView;
  std::function<void(const SceneNode* element)> onClick;
  std::function<void()> onDblClick;
  std::function<bool(const SceneNode* element, Point world)> onDragStart;
  std::function<void(Point world)> onDragMove;
  std::function<void()> onDragEnd;
};

enum class PointerButton { Primary, Middle, Secondary };

// A drag that has moved past the click distance: panning the view or turning the train.
enum class StageDrag { None, Panning, Turning };

// "SCALE 100%" for q = 25.4/96: integer from 10 %, 1 decimal from 1 %, else 2 significant
// digits.
std::string scaleText(double q);
inline constexpr const char* kScaleTooltip =
    "Zoom as real size: 100 % shows 1 mm as 1 mm (at 96 px per inch)";

class StageView {
 public:
  // The host's root takes the view box, its grid rect the grid pattern kept in its defs.
  StageView(const SceneHost& host, StageHandlers handlers);

  // The stage's size in pixels; a change applies.
  void setSize(double widthPx, double heightPx);
  void apply();
  void step(double nowMs);
  void setView(const WorldBox& box, bool animate, double margin = 1.12);
  void setScale(double q, bool animate);
  WorldBox visibleWorld() const;
  double pxPerUnit() const;  // q: the world length of one pixel
  Point clientToWorld(double sx, double sy) const;
  // The pixel position of a world point (the inverse of clientToWorld).
  Point worldToClient(Point world) const;
  void setFitArea(std::optional<std::pair<double, double>> size) { fitArea_ = size; }
  void setLocked(bool locked);
  void setUnitSystem(UnitSystem units);
  bool animating() const { return zoom_.has_value(); }
  bool gliding() const { return panTarget_.has_value(); }
  bool locked() const { return locked_; }

  // Pointer input in stage pixels; `element` is what the pointer pressed (hit test).
  void wheel(double deltaY, bool ctrl, double sx, double sy);
  void pointerDown(PointerButton button, double sx, double sy, const SceneNode* element);
  void pointerMove(double sx, double sy);
  void pointerUp(double sx, double sy);
  void pointerCancel();
  void doubleClick();

  const ViewBox& viewBox() const { return box_; }
  // What a moved drag is doing, for the cursor and the frame loop.
  StageDrag dragKind() const { return dragKind_; }
  const GridSpacing& grid() const { return grid_; }
  int gridBuilds() const { return gridBuilds_; }
  const std::string& scale() const { return scaleText_; }
  const ScreenTextImage& scaleImage() const { return scaleImage_; }
  int scaleWrites() const { return scaleWrites_; }

 private:
  struct Zoom {
    ViewBox from, to;
    std::optional<double> start;  // set by the first step after it began
  };
  struct Drag {
    ViewBox startBox;
    double startQ = 1;
    Point startView;  // the press in view coordinates
    double sx = 0, sy = 0;
    const SceneNode* element = nullptr;
    bool moved = false;
    bool turn = false;
  };
  double qOf(const ViewBox& b) const;
  Point toView(const ViewBox& b, double sx, double sy) const;
  void setBox(const ViewBox& b);
  void startOrSet(const ViewBox& target, bool animate);
  void refreshGrid();
  void refreshScale(double q);

  SceneNode& root_;
  SceneNode* gridRect_ = nullptr;
  SceneNode* defs_ = nullptr;
  SceneNode* pattern_ = nullptr;
  StageHandlers handlers_;
  double W_ = 0, H_ = 0;
  ViewBox box_;
  std::optional<ViewBox> panTarget_;
  std::optional<Zoom> zoom_;
  std::optional<Drag> drag_;
  std::optional<double> lastNow_;
  std::optional<std::pair<double, double>> fitArea_;
  bool locked_ = false;
  UnitSystem units_ = UnitSystem::Metric;
  GridSpacing grid_;
  bool gridValid_ = false;
  int gridBuilds_ = 0;
  StageDrag dragKind_ = StageDrag::None;
  std::string scaleText_;
  ScreenTextImage scaleImage_;
  int scaleWrites_ = 0;
};

}  // namespace cw
