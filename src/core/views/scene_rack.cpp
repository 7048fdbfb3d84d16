// The rack drawing of the 2D scene: a window onto an endless rack, with fades, or a finite
// piece that travels.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/views/scene_parts.h"

namespace cw {

namespace {

// More teeth than any window shows; keeps a hostile window from building a huge path.
constexpr double kMaxWindowTeeth = 20000;

// The three guide lines from x0 to x1 at the reference, tip and root heights.
void setGuideLine(SceneNode& path, double x0, double x1, double y) {
  auto line = std::make_shared<ScenePath>();
  line->moveTo({x0, y});
  line->lineTo({x1, y});
  path.setPath(std::move(line));
}

// Looks at direct children only; the caller skips a role that has no path.
SceneNode* guidePath(SceneNode& guides, StyleRole role) {
  for (const auto& c : guides.children())
    if (c->role() == role) return c.get();
  return nullptr;
}

// Bounds are compared exactly, so a window with a NaN bound never equals itself and is rebuilt on
// each update.
bool sameWindow(const RackWindow& a, const RackWindow& b) {
  return a.mode == b.mode && a.x0 == b.x0 && a.x1 == b.x1 && a.margin == b.margin &&
         a.teeth == b.teeth && a.k0 == b.k0;
}

// The body's polygon written into its own path, reusing the path's storage.
void writePolygon(ScenePath& path, const std::vector<Point>& poly) {
  path.clear();
  for (std::size_t i = 0; i < poly.size(); ++i)
    i == 0 ? path.moveTo(poly[i]) : path.lineTo(poly[i]);
  // An empty polygon leaves an empty path, without a close that has no move before it.
  if (!poly.empty()) path.close();
}

}  // namespace

double rackFadeFraction(const RackWindow& w, double p) {
  // The fade is two pitches wide, held between half the margin and the whole of it: margin 10 and
  // p = 3 give 6, which is 0.1 of a window 60 wide. The floor under the width avoids a division by
  // zero, so a tiny window can give more than 1; updateRackWindow limits that.
  return std::min(w.margin, std::max(2 * p, w.margin / 2)) / std::max(0.000001, w.x1 - w.x0);
}

std::vector<Point> rackWindowPolygon(const RackGeometry& g, double x0, double x1, double o) {
  std::vector<Point> out;
  rackWindowPolygon(g, x0, x1, o, out);
  return out;
}

void rackWindowPolygon(const RackGeometry& g, double x0, double x1, double o,
                       std::vector<Point>& out) {
  const double p = g.p;
  const double bottom = -g.hf - g.body;
  out.clear();
  // The negated test also catches a NaN pitch. As `out` is already cleared, the caller gets an
  // empty polygon and not the previous one.
  if (!(p > 0) || !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(o)) return;
  const auto height = [&](double x) {
    // Index of the nearest tooth, whose centre is p/2 + k·p + o: with p = 10, o = 0 and x = 17, k
    // is 1 and the centre 15, so y below is 2.
    const double k = std::floor((x - o - p / 2) / p + 0.5);
    const double y = std::fabs(x - (p / 2 + k * p + o));
    if (y <= g.wt) return g.ha;
    if (y >= g.wr) return -g.hf;
    // Reached only between wt and wr, so the divisor is positive; the flank falls in a straight
    // line from the tip height to the root depth.
    return g.ha - (y - g.wt) / (g.wr - g.wt) * (g.ha + g.hf);
  };
  out.push_back({x0, bottom});
  // The profile is cut at the window's edge, which may fall in the middle of a flank.
  out.push_back({x0, height(x0)});
  // One spare tooth on the left covers a flank that reaches into the window; corners outside are
  // dropped below.
  double kFirst = std::floor((x0 - o) / p) - 1;
  double kLast = std::ceil((x1 - o) / p);
  if (kLast - kFirst > kMaxWindowTeeth) kLast = kFirst + kMaxWindowTeeth;
  for (double k = kFirst; k <= kLast; k += 1) {
    const double c = p / 2 + k * p + o;
    const Point corners[] = {
        {c - g.wr, -g.hf}, {c - g.wt, g.ha}, {c + g.wt, g.ha}, {c + g.wr, -g.hf}};
    for (const Point& q : corners)
      if (q.x > x0 && q.x < x1) out.push_back(q);
  }
  out.push_back({x1, height(x1)});
  out.push_back({x1, bottom});
}

RackNodes buildRack(SceneNode& group, int id, std::shared_ptr<const RackGeometry> geo) {
  RackNodes r;
  r.geo = std::move(geo);
  // The definitions sit beside the frame, not inside it, so placing the rack does not move this
  // node.
  r.defs = &group.append(NodeKind::Defs);
  r.frame = &group.append(NodeKind::Group);
  r.frame->setRole(StyleRole::RackFrame);
  r.frame->setTransform(NodeTransform::affine({1, 0}, {0, 1}, {0, 0}));
  r.guides = &r.frame->append(NodeKind::Group);
  r.guides->setRole(StyleRole::Guides, kHideGuides);
  // The guide paths start empty; updateRackWindow finds them again by role.
  for (StyleRole role : {StyleRole::GuideRef, StyleRole::GuideTip, StyleRole::GuideRoot})
    r.guides->append(NodeKind::Path).setRole(role);
  r.body = &r.frame->append(NodeKind::Path);
  r.body->setRole(StyleRole::Body);
  r.body->setDataId(id);
  r.body->setEvenOdd(true);
  r.slider = &r.frame->append(NodeKind::Group);
  r.slider->setTransform(NodeTransform::translate(0, 0));
  r.rackConstruction = &r.frame->append(NodeKind::Group);
  r.rackConstruction->setRole(StyleRole::RackConstruction);
  r.rackConstruction->setHiddenByCurvesAndNodes(true);
  r.constructionSlider = &r.rackConstruction->append(NodeKind::Group);
  r.constructionSlider->setTransform(NodeTransform::translate(0, 0));
  return r;
}

bool updateRackWindow(RackNodes& r, const RackWindow& w, bool construction,
                      std::vector<GuideRegistration>& guides) {
  // Only the window is compared, so a new `construction` flag takes effect with the next window
  // change.
  if (r.window && sameWindow(*r.window, w)) return false;
  r.window = w;
  // Makes frameRack write the body again even when the offset is unchanged, since the polygon
  // drawn here is for travel 0.
  r.bodyDrawn = false;
  const RackGeometry& g = *r.geo;
  const double p = g.p;

  // References go before their targets do.
  r.rackConstruction->setClipRef(nullptr);
  r.body->setFillRef(nullptr);
  r.body->setStrokeRef(nullptr);
  for (const auto& c : r.guides->children()) c->setStrokeRef(nullptr);
  // Destroys the gradients and the clip path, to which the nodes above held bare pointers.
  r.defs->clearChildren();

  double x0 = w.x0, x1 = w.x1;
  if (!std::isfinite(x0) || !std::isfinite(x1)) x0 = x1 = 0;
  if (x1 - x0 > kMaxWindowTeeth * p) x1 = x0 + kMaxWindowTeeth * p;

  int k0 = 0, k1 = 0;
  if (w.mode == RackDisplay::Length) {
    // Moving the guides and then the body to the end restores that order on every call, whatever
    // it was before. Inside the slider both travel with the finite piece.
    r.slider->adoptBefore(*r.guides, nullptr);
    r.slider->adoptBefore(*r.body, nullptr);
    k0 = w.k0;
    // The last index is inclusive: k0 = -2 with 5 teeth ends at 2. A count below one still draws
    // one tooth.
    k1 = w.k0 + std::max(1, std::min(w.teeth, static_cast<int>(kMaxWindowTeeth))) - 1;
    auto body = std::make_shared<ScenePath>();
    body->appendLoops({g.outline(k0, k1).segs});
    r.body->setPath(std::move(body));
  } else {
    // Out of the slider again, because here the window stands still and the body is rewritten
    // instead.
    r.frame->adoptBefore(*r.guides, r.slider);
    r.frame->adoptBefore(*r.body, r.slider);
    // Spare teeth for the construction, which frameRack shifts right by up to a pitch: x0 = -25
    // with p = 10 starts at -5.
    k0 = static_cast<int>(std::max(-1e9, std::floor(x0 / p))) - 2;
    k1 = static_cast<int>(std::min(1e9, std::ceil(x1 / p))) + 1;
  }

  // Drops this rack's earlier entries before new ones are added, or each window change would leave
  // duplicates; those of other drawings stay.
  guides.erase(std::remove_if(guides.begin(), guides.end(),
                              [&](const GuideRegistration& gr) {
                                return gr.path && gr.path->parent() == r.guides;
                              }),
               guides.end());
  const std::pair<StyleRole, double> lines[] = {
      {StyleRole::GuideRef, 0.0}, {StyleRole::GuideTip, g.ha}, {StyleRole::GuideRoot, -g.hf}};
  for (const auto& [role, y] : lines) {
    SceneNode* path = guidePath(*r.guides, role);
    if (!path) continue;
    setGuideLine(*path, x0, x1, y);
    guides.push_back({path, false, 0, x0, x1, y});
  }

  r.constructionSlider->clearChildren();
  if (construction) {
    const RackOutline o = g.outline(k0, k1);
    buildConstruction(*r.constructionSlider, o.segs, o.types);
  }

  if (w.mode == RackDisplay::Fade) {
    const double e = rackFadeFraction(w, p);
    const StopColour colours[] = {StopColour::BodyFill, StopColour::Stroke};
    const SceneNode* made[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
      const StopColour colour = colours[i];
      SceneNode& grad = r.defs->append(NodeKind::LinearGradient);
      grad.setRole(i == 0 ? StyleRole::RackFadeFill : StyleRole::RackFadeLine);
      // Spans the window and not the teeth, so the fade stays put while they slide.
      grad.setShape(x0, 0, x1, 0);
      // The limits at 0.5 keep the offsets in rising order: e = 0.1 gives 0, 0.1, 0.9, 1 and e =
      // 0.7 gives 0, 0.5, 0.5, 1.
      const std::pair<double, double> stops[] = {
          {0, 0}, {std::min(0.5, e), 1}, {std::max(0.5, 1 - e), 1}, {1, 0}};
      for (const auto& [offset, opacity] : stops) {
        SceneNode& stop = grad.append(NodeKind::Stop);
        stop.setShape(offset, opacity);
        stop.setStopColour(colour);
      }
      made[i] = &grad;
    }
    r.body->setFillRef(made[0]);
    r.body->setStrokeRef(made[1]);
    for (const auto& c : r.guides->children()) c->setStrokeRef(made[1]);
    SceneNode& clip = r.defs->append(NodeKind::ClipPath);

    SceneNode& rect = clip.append(NodeKind::Rect);
    const double m = g.m;
    // The clip leaves one m free below the body and above the tips; its sides are the window's
    // edges.
    const double yLow = -g.hf - g.body - m;
    rect.setShape(x0, yLow, x1 - x0, g.ha + m - yLow);
    r.rackConstruction->setClipRef(&clip);
  }
  if (w.mode != RackDisplay::Length) {
    // The window at travel 0 until the first frame slides it.
    writePolygon(r.body->editPath(), rackWindowPolygon(g, x0, x1, 0));
  }
  return true;
}

void frameRack(RackNodes& r, const RackFrame& f, double travel) {
  r.frame->setTransform(NodeTransform::affine(f.ex, f.ey, f.O));
  const RackGeometry& g = *r.geo;
  if (!std::isfinite(travel)) travel = 0;
  // A finite piece moves as a whole. The construction has a slider of its own outside r.slider, so
  // both need the same shift.
  if (!r.window || r.window->mode == RackDisplay::Length) {
    const double t = r.window ? wrapRackTravel(*r.window, g.p, travel) : travel;
    r.slider->setTransform(NodeTransform::translate(t, 0));
    r.constructionSlider->setTransform(NodeTransform::translate(t, 0));
    return;
  }
  double o = std::fmod(travel, g.p);
  // fmod keeps the sign of the travel: -3 with a pitch of 10 becomes 7. A tiny negative value can
  // round up to the full pitch, which the next line turns into 0.
  if (o < 0) o += g.p;
  if (o >= g.p) o = 0;
  // The teeth slide under a still window: only a new offset rewrites the body.
  if (!r.constructionSlider->setTransform(NodeTransform::translate(o, 0)) && r.bodyDrawn) return;
  double x0 = r.window->x0, x1 = r.window->x1;
  // The stored window holds the raw bounds, so the limits of updateRackWindow are repeated here;
  // if they differed, the body would no longer match its guides and fade.
  if (!std::isfinite(x0) || !std::isfinite(x1)) x0 = x1 = 0;
  if (x1 - x0 > kMaxWindowTeeth * g.p) x1 = x0 + kMaxWindowTeeth * g.p;
  rackWindowPolygon(g, x0, x1, o, r.polygon);
  writePolygon(r.body->editPath(), r.polygon);
  r.bodyDrawn = true;
}

}  // namespace cw
