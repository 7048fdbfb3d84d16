// The 2D stage controller.
#include "core/views/stage_view.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"

namespace cw {

namespace {

// Digits kept, as a fixed text with its trailing zeros ("2.0", "0.50").
std::string fixedKeepZeros(double v, int decimals) {
  std::string t = formatFixed(v, decimals);
  if (decimals <= 0) return t;
  std::size_t dot = t.find('.');
  // A whole number may arrive without a point: with one decimal, "2" becomes "2." here and "2.0"
  // after the padding loop.
  if (dot == std::string::npos) {
    t += '.';
    dot = t.size() - 1;
  }
  while (static_cast<int>(t.size() - dot - 1) < decimals) t += '0';
  return t;
}

double easeOutCubic(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

std::string scaleText(double q) {
  const double p = 100 / (q * kPxPerMm);
  std::string number;
  // A q of zero makes p infinite and an infinite q makes it zero; both end here, which keeps log10
  // below from meeting them.
  if (!std::isfinite(p) || p <= 0) {
    number = "0";
  } else if (p >= 10) {
    number = formatFixed(roundHalfUp(p), 0);
  } else if (p >= 1) {
    number = fixedKeepZeros(p, 1);
  } else {
    // Two significant digits: the decimals follow the first digit's place, which rounding
    // may move up (0.0999 → 0.10).
    int decimals = 1 - static_cast<int>(std::floor(std::log10(p)));
    const double scale = std::pow(10.0, decimals);
    // For p = 0.0999 the logarithm gives 3 decimals, but 99.9 rounds to 100, a third digit, so one
    // decimal is dropped and the text reads "0.10".
    if (roundHalfUp(p * scale) >= 100) --decimals;
    number = fixedKeepZeros(p, std::min(decimals, 17));
  }
  return "SCALE " + number + "%";
}

StageView::StageView(const SceneHost& host, StageHandlers handlers)
    : root_(*host.root),
      gridRect_(host.gridRect),
      defs_(host.defs),
      handlers_(std::move(handlers)) {}

// The larger ratio wins so that the whole box fits: a 200 by 200 box on a 400 by 200 stage gives
// max(0.5, 1) = 1, and the stage shows extra world on both sides. Without a size the result is 1,
// so callers can divide by it.
double StageView::qOf(const ViewBox& b) const {
  if (!(W_ > 0) || !(H_ > 0)) return 1;
  return std::max(b.w / W_, b.h / H_);
}

double StageView::pxPerUnit() const { return qOf(box_); }

// Box centre and stage centre coincide, so pixels are measured from the middle; measuring from the
// box corner would be off whenever the aspects differ.
Point StageView::toView(const ViewBox& b, double sx, double sy) const {
  const double q = qOf(b);
  return {b.x + b.w / 2 + (sx - W_ / 2) * q, b.y + b.h / 2 + (sy - H_ / 2) * q};
}

Point StageView::clientToWorld(double sx, double sy) const {
  const Point v = toView(box_, sx, sy);
  return {v.x, -v.y};
}

Point StageView::worldToClient(Point world) const {
  const double q = qOf(box_);
  return {W_ / 2 + (world.x - (box_.x + box_.w / 2)) / q,
          H_ / 2 + (-world.y - (box_.y + box_.h / 2)) / q};
}

// Built from the stage size rather than box_.w and box_.h, so it includes the surplus beside the
// box. Negating y swaps the edges: the scene's bottom edge becomes y0.
WorldBox StageView::visibleWorld() const {
  const double q = qOf(box_);
  const double cx = box_.x + box_.w / 2, cy = box_.y + box_.h / 2;
  return {cx - W_ * q / 2, -(cy + H_ * q / 2), cx + W_ * q / 2, -(cy - H_ * q / 2)};
}

void StageView::setBox(const ViewBox& b) {
  // Keep the box finite, its size within the zoom bounds and its centre within reach.
  ViewBox c = b;
  const double w0 = finiteOr(c.w, box_.w), h0 = finiteOr(c.h, box_.h);
  // The centre is taken before the size is corrected, and x and y are rebuilt from it at the end,
  // so clamping the zoom does not shift the view sideways.
  double cx = finiteOr(c.x + c.w / 2, box_.x + box_.w / 2);
  double cy = finiteOr(c.y + c.h / 2, box_.y + box_.h / 2);
  c.w = std::max(w0, 1e-12);
  c.h = std::max(h0, 1e-12);
  if (W_ > 0 && H_ > 0) {
    const double q = qOf(c);
    const double qc = std::clamp(q, kMinMmPerPx, kMaxMmPerPx);
    // Both sides get the same factor, which brings q to the bound and leaves the box's aspect
    // alone.
    if (qc != q) {
      c.w *= qc / q;
      c.h *= qc / q;
    }
  }
  cx = std::clamp(cx, -kMaxCoordinate, kMaxCoordinate);
  cy = std::clamp(cy, -kMaxCoordinate, kMaxCoordinate);
  c.x = cx - c.w / 2;
  c.y = cy - c.h / 2;
  box_ = c;
}

void StageView::setSize(double widthPx, double heightPx) {
  W_ = std::isfinite(widthPx) ? std::max(0.0, widthPx) : 0;
  H_ = std::isfinite(heightPx) ? std::max(0.0, heightPx) : 0;
  apply();
}

void StageView::apply() {
  root_.setViewBox(box_.x, box_.y, box_.w, box_.h);
  // Below two pixels only the view box is passed on; grid, scale text and onView wait until
  // setSize brings a usable size and applies again.
  if (W_ < 2 || H_ < 2) return;
  const double q = qOf(box_);
  root_.setPx(q);
  const WorldBox v = visibleWorld();
  if (gridRect_) gridRect_->setShape(v.x0, v.y0, v.x1 - v.x0, v.y1 - v.y0);
  refreshGrid();
  refreshScale(q);
  if (handlers_.onView) handlers_.onView(v, q);
}

void StageView::refreshGrid() {
  const GridSpacing s = gridSpacing(qOf(box_), units_);
  // step applies the view on each animated frame, so the pattern is rebuilt only when the spacing
  // changes or setUnitSystem has cleared gridValid_.
  if (gridValid_ && s == grid_) return;
  grid_ = s;
  gridValid_ = true;
  if (!defs_) return;
  if (!pattern_) pattern_ = &defs_->append(NodeKind::Pattern);
  if (gridRect_) gridRect_->setFillRef(pattern_);
  buildGridPattern(*pattern_, s);
  ++gridBuilds_;
}

void StageView::refreshScale(double q) {
  const std::string text = scaleText(q);
  // Compares the rounded text, not q, so small zoom changes that read the same do not lay out the
  // strokes again.
  if (text == scaleText_) return;
  scaleText_ = text;
  scaleImage_ = screenText(text);
  ++scaleWrites_;
}

void StageView::setUnitSystem(UnitSystem units) {
  units_ = units;
  gridValid_ = false;
  if (W_ >= 2 && H_ >= 2) refreshGrid();
}

void StageView::setLocked(bool locked) {
  locked_ = locked;
  // Drops a pan glide at once, but an animated zoom already under way still runs to its end in
  // step.
  if (locked) panTarget_.reset();
}

void StageView::startOrSet(const ViewBox& target, bool animate) {
  // A leftover glide would keep pulling the box toward its old target in step, against the new
  // view.
  panTarget_.reset();
  if (animate) {
    // The start time stays empty until the first step, so a delay before that frame does not eat
    // into the animation.
    zoom_ = Zoom{box_, target, std::nullopt};
  } else {
    zoom_.reset();
    setBox(target);
    apply();
  }
}

void StageView::setView(const WorldBox& box, bool animate, double margin) {
  if (!std::isfinite(box.x0) || !std::isfinite(box.x1) || !std::isfinite(box.y0) ||
      !std::isfinite(box.y1))
    return;
  const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
  double w = std::max(1.0, (box.x1 - box.x0) * margin);
  double h = std::max(1.0, (box.y1 - box.y0) * margin);
  // The box has to fit the smaller area while the view box still describes the full stage. With a
  // 1000 by 800 stage, a 600 by 800 area and a box of 120 by 80 after the margin, z is max(0.2,
  // 0.1) = 0.2 and the view becomes 200 by 160, centred on the box.
  if (fitArea_ && fitArea_->first > 0 && fitArea_->second > 0) {
    const double z = std::max(w / fitArea_->first, h / fitArea_->second);
    w = W_ * z;
    h = H_ * z;
  }
  startOrSet({cx - w / 2, -cy - h / 2, w, h}, animate);
}

void StageView::setScale(double q, bool animate) {
  if (!std::isfinite(q)) return;
  q = std::clamp(q, kMinMmPerPx, kMaxMmPerPx);
  const double cx = box_.x + box_.w / 2, cy = box_.y + box_.h / 2;
  const double w = W_ * q, h = H_ * q;
  startOrSet({cx - w / 2, cy - h / 2, w, h}, animate);
}

void StageView::step(double nowMs) {
  double dt = 1.0 / 60;
  // The clamp keeps a long pause from making the glide jump and a clock running backwards from
  // reversing it.
  if (lastNow_) dt = std::clamp((nowMs - *lastNow_) / 1000, 0.0, 0.1);
  if (!std::isfinite(dt)) dt = 0;
  lastNow_ = nowMs;
  if (panTarget_) {
    // Half the remaining distance goes every 1/60 s whatever the frame rate: one step of 1/30 s
    // gives 0.75, the same as two of 1/60 s.
    const double f = 1 - std::pow(0.5, 60 * dt);
    const ViewBox before = box_;
    ViewBox b = box_;
    b.x += (panTarget_->x - b.x) * f;
    b.y += (panTarget_->y - b.y) * f;
    const double rest = std::fabs(panTarget_->x - b.x) + std::fabs(panTarget_->y - b.y);
    // Far from the origin a step may no longer change the position at all: that is as close
    // as doubles get, so the glide ends there too.
    const bool stuck = dt > 0 && b.x == before.x && b.y == before.y;
    // Closer than a hundredth of a pixel the box snaps to the target; the halving alone would
    // leave a remainder and keep gliding() true for much longer.
    if (rest < 0.01 * qOf(box_) || stuck) {
      b.x = panTarget_->x;
      b.y = panTarget_->y;
      panTarget_.reset();
    }
    setBox(b);
    apply();
  }
  if (zoom_) {
    if (!zoom_->start) zoom_->start = nowMs;
    const double t = std::clamp((nowMs - *zoom_->start) / kZoomMs, 0.0, 1.0);
    const double e = easeOutCubic(t);
    const ViewBox& a = zoom_->from;
    const ViewBox& z = zoom_->to;
    ViewBox b{a.x + (z.x - a.x) * e, a.y + (z.y - a.y) * e, a.w + (z.w - a.w) * e,
              a.h + (z.h - a.h) * e};
    // Lands on the target itself, free of interpolation rounding, and ends animating().
    if (t >= 1) {
      b = z;
      zoom_.reset();
    }
    setBox(b);
    apply();
  }
}

void StageView::wheel(double deltaY, bool ctrl, double sx, double sy) {
  if (locked_) return;
  zoom_.reset();
  // Finishes the glide at once, so the zoom works from where the pan was heading and no old target
  // pulls the view back afterwards.
  if (panTarget_) {
    setBox({panTarget_->x, panTarget_->y, box_.w, box_.h});
    panTarget_.reset();
  }
  if (!std::isfinite(deltaY)) return;
  const Point P = toView(box_, sx, sy);
  // The exponential makes equal and opposite wheel turns cancel out. A deltaY of 100 enlarges the
  // box by exp(0.15), about 1.16, and the clamp on the exponent keeps the factor finite.
  double f = std::exp(std::clamp(deltaY * (ctrl ? 0.01 : 0.0015), -50.0, 50.0));
  const double lo = 0.2 / std::min(box_.w, box_.h);
  const double hi = 100000 / std::max(box_.w, box_.h);
  // The limits hold the shorter side at 0.2 or more and the longer at 100000 or less. For a very
  // elongated box lo can exceed hi, and std::clamp needs them ordered, hence the min and max.
  f = std::clamp(f, std::min(lo, hi), std::max(lo, hi));
  // Distances from P to the box edges all scale by f, so the world point under the pointer stays
  // there.
  setBox({P.x - (P.x - box_.x) * f, P.y - (P.y - box_.y) * f, box_.w * f, box_.h * f});
  apply();
  if (drag_ && !drag_->turn) {
    // Re-base the pan on the new view so that it continues from where the pointer is.
    drag_->startBox = box_;
    drag_->startQ = qOf(box_);
    drag_->startView = toView(box_, sx, sy);
    drag_->sx = sx;
    drag_->sy = sy;
  }
}

void StageView::pointerDown(PointerButton button, double sx, double sy, const SceneNode* element) {
  if (button == PointerButton::Secondary) return;
  zoom_.reset();
  Drag d;
  d.startBox = box_;
  d.startQ = qOf(box_);
  d.startView = toView(box_, sx, sy);
  d.sx = sx;
  d.sy = sy;
  d.element = element;
  // Only the primary button can start a turn; the handler's answer decides for the whole drag
  // whether moves turn or pan. The lock is not consulted here, so turns and clicks still work on a
  // locked stage.
  if (button == PointerButton::Primary && handlers_.onDragStart)
    d.turn = handlers_.onDragStart(element, clientToWorld(sx, sy));
  drag_ = d;
}

void StageView::pointerMove(double sx, double sy) {
  if (!drag_) return;
  if (!drag_->moved) {
    // Up to 4 pixels of travel still counts as a click. Once passed, moved stays true, so coming
    // back to the press point does not make the release a click.
    if (std::hypot(sx - drag_->sx, sy - drag_->sy) <= 4) return;
    drag_->moved = true;
    dragKind_ = drag_->turn ? StageDrag::Turning : StageDrag::Panning;
  }
  if (drag_->turn) {
    if (handlers_.onDragMove) handlers_.onDragMove(clientToWorld(sx, sy));
    return;
  }
  if (locked_) return;
  // Measured in the box as it was at the press, because box_ itself moves while gliding and would
  // feed its own motion back into the target.
  const Point now = toView(drag_->startBox, sx, sy);
  ViewBox target = drag_->startBox;
  target.x += drag_->startView.x - now.x;
  target.y += drag_->startView.y - now.y;
  // Only the target is set; step moves the view toward it.
  panTarget_ = target;
}

void StageView::pointerUp(double, double) {
  if (!drag_) return;
  // The drag is copied and cleared first, so the handlers run with the stage already out of the
  // drag. A turn that never moved gets both calls, onDragEnd before onClick.
  const Drag d = *drag_;
  drag_.reset();
  dragKind_ = StageDrag::None;
  if (d.turn && handlers_.onDragEnd) handlers_.onDragEnd();
  if (!d.moved && handlers_.onClick) handlers_.onClick(d.element);
}

void StageView::pointerCancel() {
  if (!drag_) return;
  const bool turn = drag_->turn;
  drag_.reset();
  dragKind_ = StageDrag::None;
  // A cancelled turn must still be ended, but no click is reported.
  if (turn && handlers_.onDragEnd) handlers_.onDragEnd();
}

void StageView::doubleClick() {
  if (handlers_.onDblClick) handlers_.onDblClick();
}

}  // namespace cw
