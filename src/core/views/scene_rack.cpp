// The rack drawing of the 2D scene: a window onto an endless rack, with fades, or a finite
// piece that travels.
#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"
#include "core/model/enums.h"
#include "core/views/path_data.h"
#include "core/views/scene_parts.h"

namespace cw {

namespace {

// More teeth than any window shows; keeps a hostile window from building a huge path.
constexpr double kMaxWindowTeeth = 20000;

std::vector<Bezier> loopOf(const RackOutline& o) { return o.segs; }

void setGuideLine(SceneNode& path, double x0, double x1, double y) {
  PathWriter w;
  w.moveTo({x0, y});
  w.lineTo({x1, y});
  path.setAttr("d", w.take());
}

SceneNode* guidePath(SceneNode& guides, const char* cls) {
  for (const auto& c : guides.children())
    if (c->hasClass(cls)) return c.get();
  return nullptr;
}

}  // namespace

std::string rackWindowKey(const RackWindow& w) {
  return std::string(keyOf(w.mode)) + "|" + formatFixed(w.x0, 6) + "|" + formatFixed(w.x1, 6) +
         "|" + formatFixed(w.margin, 6) + "|" + std::to_string(w.teeth);
}

double rackFadeFraction(const RackWindow& w, double p) {
  return std::min(w.margin, std::max(2 * p, w.margin / 2)) / std::max(0.000001, w.x1 - w.x0);
}

std::vector<Point> rackWindowPolygon(const RackGeometry& g, double x0, double x1, double o) {
  const double p = g.p;
  const double bottom = -g.hf - g.body;
  std::vector<Point> out;
  if (!(p > 0) || !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(o)) return out;
  const auto height = [&](double x) {
    const double k = std::floor((x - o - p / 2) / p + 0.5);
    const double y = std::fabs(x - (p / 2 + k * p + o));
    if (y <= g.wt) return g.ha;
    if (y >= g.wr) return -g.hf;
    return g.ha - (y - g.wt) / (g.wr - g.wt) * (g.ha + g.hf);
  };
  out.push_back({x0, bottom});
  out.push_back({x0, height(x0)});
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
  return out;
}

RackNodes buildRack(SceneNode& group, int id, std::shared_ptr<const RackGeometry> geo) {
  RackNodes r;
  r.geo = std::move(geo);
  r.defs = &group.append(NodeKind::Defs);
  r.frame = &group.append(NodeKind::Group);
  r.frame->setClass("rackframe", true);
  r.frame->setAttr("transform", "matrix(1,0,0,1,0,0)");
  r.guides = &r.frame->append(NodeKind::Group);
  r.guides->setClass("guides", true);
  for (const char* cls : {"ref", "tip", "root"})
    r.guides->append(NodeKind::Path).setClass(cls, true);
  r.body = &r.frame->append(NodeKind::Path);
  r.body->setClass("body", true);
  r.body->setAttr("data-id", std::to_string(id));
  r.body->setAttr("fill-rule", "evenodd");
  r.slider = &r.frame->append(NodeKind::Group);
  r.slider->setAttr("transform", "translate(0,0)");
  r.rackConstruction = &r.frame->append(NodeKind::Group);
  r.rackConstruction->setClass("rackconstruction", true);
  r.constructionSlider = &r.rackConstruction->append(NodeKind::Group);
  r.constructionSlider->setAttr("transform", "translate(0,0)");
  return r;
}

bool updateRackWindow(RackNodes& r, int id, const RackWindow& w, const std::string& token,
                      bool construction, std::vector<GuideRegistration>& guides) {
  const std::string key = rackWindowKey(w);
  if (r.window && key == r.windowKey) return false;
  r.windowKey = key;
  r.window = w;
  const RackGeometry& g = *r.geo;
  const double p = g.p;
  const std::string base = "rackwin" + std::to_string(id) + "_" + token;

  r.defs->clearChildren();
  r.rackConstruction->removeAttr("clip-path");
  r.body->removeAttr("fill");
  r.body->removeAttr("stroke");
  for (const auto& c : r.guides->children()) c->removeAttr("stroke");

  double x0 = w.x0, x1 = w.x1;
  if (!std::isfinite(x0) || !std::isfinite(x1)) x0 = x1 = 0;
  if (x1 - x0 > kMaxWindowTeeth * p) x1 = x0 + kMaxWindowTeeth * p;

  int k0 = 0, k1 = 0;
  if (w.mode == RackDisplay::Length) {
    r.slider->adoptBefore(*r.guides, nullptr);
    r.slider->adoptBefore(*r.body, nullptr);
    k0 = w.k0;
    k1 = w.k0 + std::max(1, std::min(w.teeth, static_cast<int>(kMaxWindowTeeth))) - 1;
    r.body->setAttr("d", loopsPathData({loopOf(g.outline(k0, k1))}));
  } else {
    r.frame->adoptBefore(*r.guides, r.slider);
    r.frame->adoptBefore(*r.body, r.slider);
    k0 = static_cast<int>(std::max(-1e9, std::floor(x0 / p))) - 2;
    k1 = static_cast<int>(std::min(1e9, std::ceil(x1 / p))) + 1;
  }

  // Guide lines from x0 to x1 at the reference, tip and root heights.
  guides.erase(std::remove_if(guides.begin(), guides.end(),
                              [&](const GuideRegistration& gr) {
                                return gr.path && gr.path->parent() == r.guides;
                              }),
               guides.end());
  const std::pair<const char*, double> lines[] = {{"ref", 0.0}, {"tip", g.ha}, {"root", -g.hf}};
  for (const auto& [cls, y] : lines) {
    SceneNode* path = guidePath(*r.guides, cls);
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
    const std::pair<const char*, const char*> grads[] = {{"f", "--gear-fill"}, {"s", "--stroke"}};
    for (const auto& [suffix, colour] : grads) {
      SceneNode& grad = r.defs->append(NodeKind::LinearGradient);
      grad.setId(base + suffix);
      grad.setClass(std::string(suffix) == "f" ? "rackfade-fill" : "rackfade-line", true);
      grad.setAttr("gradientUnits", "userSpaceOnUse");
      grad.setAttr("x1", sceneNumber(x0));
      grad.setAttr("y1", "0");
      grad.setAttr("x2", sceneNumber(x1));
      grad.setAttr("y2", "0");
      const std::pair<double, double> stops[] = {
          {0, 0}, {std::min(0.5, e), 1}, {std::max(0.5, 1 - e), 1}, {1, 0}};
      for (const auto& [offset, opacity] : stops) {
        SceneNode& stop = grad.append(NodeKind::Stop);
        stop.setAttr("offset", sceneNumber(offset));
        stop.setAttr("stop-color", std::string("var(") + colour + ")");
        stop.setAttr("stop-opacity", sceneNumber(opacity));
      }
    }
    r.body->setAttr("fill", "url(#" + base + "f)");
    r.body->setAttr("stroke", "url(#" + base + "s)");
    for (const auto& c : r.guides->children()) c->setAttr("stroke", "url(#" + base + "s)");
    SceneNode& clip = r.defs->append(NodeKind::ClipPath);
    clip.setId(base + "c");
    SceneNode& rect = clip.append(NodeKind::Rect);
    const double m = g.m;
    const double yLow = -g.hf - g.body - m;
    rect.setAttr("x", sceneNumber(x0));
    rect.setAttr("y", sceneNumber(yLow));
    rect.setAttr("width", sceneNumber(x1 - x0));
    rect.setAttr("height", sceneNumber(g.ha + m - yLow));
    r.rackConstruction->setAttr("clip-path", "url(#" + base + "c)");
  }
  if (w.mode != RackDisplay::Length) {
    // The window at travel 0 until the first frame slides it.
    PathWriter pw;
    const std::vector<Point> poly = rackWindowPolygon(g, x0, x1, 0);
    for (std::size_t i = 0; i < poly.size(); ++i) i == 0 ? pw.moveTo(poly[i]) : pw.lineTo(poly[i]);
    if (!poly.empty()) pw.close();
    r.body->setAttr("d", pw.take());
  }
  return true;
}

void frameRack(RackNodes& r, const RackFrame& f, double travel) {
  r.frame->setAttr("transform", matrixText(f.ex, f.ey, f.O));
  const RackGeometry& g = *r.geo;
  if (!std::isfinite(travel)) travel = 0;
  if (!r.window || r.window->mode == RackDisplay::Length) {
    const double t = r.window ? wrapRackTravel(*r.window, g.p, travel) : travel;
    const std::string text = "translate(" + sceneNumber(t) + ",0)";
    r.slider->setAttr("transform", text);
    r.constructionSlider->setAttr("transform", text);
    return;
  }
  double o = std::fmod(travel, g.p);
  if (o < 0) o += g.p;
  if (o >= g.p) o = 0;
  r.constructionSlider->setAttr("transform", "translate(" + sceneNumber(o) + ",0)");
  double x0 = r.window->x0, x1 = r.window->x1;
  if (!std::isfinite(x0) || !std::isfinite(x1)) x0 = x1 = 0;
  if (x1 - x0 > kMaxWindowTeeth * g.p) x1 = x0 + kMaxWindowTeeth * g.p;
  const std::vector<Point> poly = rackWindowPolygon(g, x0, x1, o);
  PathWriter w;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    if (i == 0)
      w.moveTo(poly[i]);
    else
      w.lineTo(poly[i]);
  }
  if (!poly.empty()) w.close();
  r.body->setAttr("d", w.take());
}

}  // namespace cw
