// The QPainter walk over the scene tree: typed transforms, group opacity, clip paths, symbol
// instances and paint servers (the grid pattern, the rack's fade gradients).
#include "desktop/scene_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/views/theme_colours.h"
#include "desktop/qt_convert.h"

namespace cw::desktop {

namespace {

QTransform toQt(const Transform& t) { return QTransform(t.a, t.c, t.b, t.d, t.tx, t.ty); }

// How far the filled chords may stray from a path's curves, in pixels. At a hundredth of a
// pixel a filled wheel body differs from the same body filled as curves by at most a few
// levels in 255 along its edge.
constexpr double kChordTolerancePx = 0.01;
// How much of a far-out wheel's tooth band the outlines of its teeth would cover.
constexpr double kToothBandCover = 0.5;

// A path with each cubic replaced by chords at most `tolerance` from it: as many equal steps
// as its second differences need. With `keep`, a cubic whose control points all lie outside
// it under `t` becomes one line to its end: curve and line both lie in the control points'
// hull, so the filled area changes only outside `keep`.
void chordsOf(const QPainterPath& path, double tolerance, QPainterPath& out,
              const QTransform* t = nullptr, const QRectF* keep = nullptr) {
  out.clear();
  out.setFillRule(path.fillRule());
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        out.moveTo(e.x, e.y);
        break;
      case QPainterPath::LineToElement:
        out.lineTo(e.x, e.y);
        break;
      case QPainterPath::CurveToElement: {
        if (i + 2 >= path.elementCount()) break;
        const QPointF p0 = out.currentPosition(), p1(e.x, e.y);
        const QPointF p2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
        const QPointF p3(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
        i += 2;
        if (keep) {
          const QPointF q[] = {t->map(p0), t->map(p1), t->map(p2), t->map(p3)};
          const auto [x0, x1] = std::minmax({q[0].x(), q[1].x(), q[2].x(), q[3].x()});
          const auto [y0, y1] = std::minmax({q[0].y(), q[1].y(), q[2].y(), q[3].y()});
          if (x1 < keep->left() || x0 > keep->right() || y1 < keep->top() || y0 > keep->bottom()) {
            out.lineTo(p3);
            break;
          }
        }
        // n equal steps stay within 3/4 · max|second difference| / n² of the curve.
        const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
        const double dd =
            std::sqrt(std::max(QPointF::dotProduct(d1, d1), QPointF::dotProduct(d2, d2)));
        const double steps = std::ceil(std::sqrt(0.75 * dd / tolerance));
        const int n = std::isfinite(steps) ? static_cast<int>(std::clamp(steps, 1.0, 1000.0)) : 1;
        for (int k = 1; k <= n; ++k) {
          const double t = static_cast<double>(k) / n, u = 1 - t;
          out.lineTo(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
        }
        break;
      }
      default:
        break;
    }
  }
}

// Drops the entries no paint used and clears the mark of the others.
template <typename Map>
void pruneUnused(Map& map) {
  for (auto it = map.begin(); it != map.end();) {
    if (!it->second.used) {
      it = map.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace

QTransform viewToPixels(const SceneNode& svgRoot, QSizeF size) {
  double box[4] = {-100, -100, 200, 200};
  if (svgRoot.hasViewBox() && svgRoot.shape()[2] > 0 && svgRoot.shape()[3] > 0)
    std::copy(svgRoot.shape(), svgRoot.shape() + 4, box);
  const double scale = std::min(size.width() / box[2], size.height() / box[3]);
  QTransform t;
  t.translate(size.width() / 2, size.height() / 2);
  t.scale(scale, scale);
  t.translate(-(box[0] + box[2] / 2), -(box[1] + box[3] / 2));
  return t;
}

ScenePainter::ScenePainter() = default;

ScenePainter::Tools& ScenePainter::tools(Theme theme, StyleRole role, StyleVariant variant) {
  std::vector<Tools>& table = tools_[static_cast<std::size_t>(theme) % 3];
  constexpr std::size_t kVariants = 3;
  if (table.empty()) {
    const std::size_t roles = static_cast<std::size_t>(StyleRole::Count);
    table.resize(roles * kVariants);
    for (std::size_t r = 0; r < roles; ++r)
      for (std::size_t v = 0; v < kVariants; ++v) {
        const PaintStyle& s =
            resolvedStyle(theme, static_cast<StyleRole>(r), static_cast<StyleVariant>(v));
        Tools& t = table[r * kVariants + v];
        t.fill = s.fill.has_value();
        if (t.fill) t.brush = QBrush(toQColor(*s.fill));
        t.stroke = s.stroke.has_value() && (s.strokePx > 0 || s.strokeWorld > 0);
        t.strokePx = s.strokePx;
        t.strokeWorld = s.strokeWorld;
        if (t.stroke) {
          QPen pen(QBrush(toQColor(*s.stroke)), s.strokePx);
          // Widths in screen pixels: a cosmetic pen keeps them under any scale, and Qt draws
          // it with its fast line stroker (dashes included) instead of outlining each dash.
          pen.setCosmetic(s.strokeWorld == 0);
          pen.setCapStyle(s.cap == LineCap::Round    ? Qt::RoundCap
                          : s.cap == LineCap::Square ? Qt::SquareCap
                                                     : Qt::FlatCap);
          pen.setJoinStyle(s.join == LineJoin::Round ? Qt::RoundJoin : Qt::MiterJoin);
          QVector<qreal> dashes;
          // Dash lengths are in units of the pen's width, which is strokePx screen pixels.
          for (double d : s.dashPx) dashes << d / s.strokePx;
          if (dashes.size() % 2 == 1) dashes << dashes;
          if (!dashes.isEmpty()) pen.setDashPattern(dashes);
          t.pen = pen;
        }
      }
  }
  return table[static_cast<std::size_t>(role) * kVariants + static_cast<std::size_t>(variant)];
}

ScenePainter::CachedPath& ScenePainter::pathOf(const ScenePath& path) {
  CachedPath& entry = cache_[&path];
  entry.used = true;
  // The serial is part of the version check: a path freed and another made at its address
  // starts again from version 1.
  const std::uint64_t version = path.serial() * 0x9e3779b97f4a7c15ULL ^ path.version();
  if (entry.version != version) {
    toPainterPath(path, entry.path, entry.dots);
    entry.box = entry.path.controlPointRect();
    entry.version = version;
    entry.hasChords = false;
    ++built_;
  }
  return entry;
}

const QPainterPath& ScenePainter::fillOf(CachedPath& entry, const QTransform& t,
                                         Qt::FillRule rule) {
  // Qt flattens every curve it fills or strokes, every time; cut once into chords, a path
  // costs its lines only. Half-octave bands: the chords are cut for the band's highest scale, so
  // they stay within the tolerance anywhere in it, and a zoom glide cuts them again only a few
  // times.
  const double scale = std::sqrt(std::abs(t.determinant()));
  const int band = static_cast<int>(std::floor(2 * std::log2(scale)));
  const double tolerance = kChordTolerancePx / std::exp2((band + 1) / 2.0);
  // A path many times the stage's size (a large wheel seen close up) would be cut into
  // millions of chords, nearly all off the stage. Its curves off the stage (with a margin
  // wider than any edge's smoothing) are cut as single lines instead, afresh for each paint.
  const QRectF box = t.mapRect(entry.box);
  if (box.width() * box.height() > 16 * view_.width() * view_.height()) {
    const QRectF keep = view_.adjusted(-4, -4, 4, 4);
    chordsOf(entry.path, tolerance, onScreen_, &t, &keep);
    onScreen_.setFillRule(rule);
    return onScreen_;
  }
  if (!entry.hasChords || entry.chordsBand != band) {
    chordsOf(entry.path, tolerance, entry.chords);
    entry.chordsBand = band;
    entry.hasChords = true;
  }
  if (entry.chords.fillRule() != rule) entry.chords.setFillRule(rule);
  return entry.chords;
}

// One pass over the tree.
class ScenePainter::Walk {
 public:
  Walk(ScenePainter& owner, QPainter& painter, const PaintOptions& options, QColor screen)
      : owner_(owner),
        painter_(painter),
        options_(options),
        theme_(options.style.theme),
        switches_(options.hidden),
        screen_(screen) {}

  // The stage's background, unless the grid layer (which carries it) already covered it.
  void background() {
    if (backgroundDone_) return;
    backgroundDone_ = true;
    painter_.setClipping(false);
    painter_.setTransform(QTransform());
    painter_.setOpacity(1);
    const QPaintDevice* device = painter_.device();
    painter_.fillRect(QRectF(0, 0, device->width(), device->height()), screen_);
  }

  // What the nodes below an object group share.
  struct Context {
    StyleVariant variant = StyleVariant::Normal;
    bool related = false;
    bool farOut = false;  // teeth too small to draw: bodies simplified, fine lines left out
    bool inObject = false;
    bool markOnly = false;  // a hidden wheel: only its centre mark is drawn
    // Per child of the object group about to be visited, whether it is a hidden wheel.
    const std::uint8_t* hiddenChildren = nullptr;
    const QPainterPath* clip = nullptr;
  };

  void visit(const SceneNode& node, const QTransform& parent, double opacity, Context ctx) {
    switch (node.kind()) {
      case NodeKind::Defs:
      case NodeKind::Pattern:
      case NodeKind::LinearGradient:
      case NodeKind::Stop:
      case NodeKind::ClipPath:
        return;  // definitions are painted only where they are referenced
      default:
        break;
    }
    if (node.role() == StyleRole::ObjectGroup) {
      ctx.variant = variantOf(&node, options_.style.hoveredId);
      ctx.related = node.related();
      ctx.inObject = true;
      if (node.dimmed()) opacity *= 0.3;
    }
    if (ctx.markOnly && node.kind() != NodeKind::Group && node.role() != StyleRole::CenterMark)
      return;
    if (ctx.markOnly && node.kind() == NodeKind::Group && node.role() != StyleRole::ObjectGroup &&
        !node.wheelCover())
      return;
    DisplaySwitches switches = switches_;
    if (ctx.farOut) switches |= kHideLabels | kHideCurves | kHideNodes;
    if (!shownBySwitches(node, switches, ctx.related)) return;
    const PaintStyle& style = resolvedStyle(theme_, node.role(), ctx.variant);
    if (!style.drawn) return;
    const QTransform t = node.transform().form == NodeTransform::Form::None
                             ? parent
                             : toQt(node.transform().matrix) * parent;
    if (node.clipRef()) ctx.clip = clipOf(*node.clipRef(), t);
    if (node.kind() == NodeKind::Use) {
      const QTransform at = QTransform::fromTranslate(node.shape()[0], node.shape()[1]) * t;
      if (const SceneNode* symbol = node.href())
        visitSymbol(*symbol, at, opacity * style.opacity, ctx);
      return;
    }
    if (node.kind() == NodeKind::Svg || node.kind() == NodeKind::Group) {
      if (node.toothPitch() > 0)
        ctx.farOut = node.toothPitch() * std::sqrt(std::abs(t.determinant())) < kToothLodPx;
      const std::uint8_t* hidden = nullptr;
      if (!ctx.inObject && options_.leaveOutHidden)
        hidden = hiddenWheels(node, t, opacity * style.opacity);
      const auto& children = node.children();
      std::size_t wheel = 0;
      for (std::size_t i = 0; i < children.size(); ++i) {
        Context inner = ctx;
        inner.markOnly = ctx.markOnly || (ctx.hiddenChildren && ctx.hiddenChildren[i]);
        inner.hiddenChildren = nullptr;
        if (hidden) {
          // The flags of this object's wheels, one per child of its group.
          inner.inObject = true;
          if (children[i]->role() == StyleRole::ObjectGroup) {
            inner.hiddenChildren = hidden + wheel;
            wheel += children[i]->children().size();
          }
        }
        visit(*children[i], t, opacity * style.opacity, inner);
      }
      return;
    }
    drawShape(node, style, t, opacity * style.opacity, ctx);
  }

 private:
  // Per child of each object group of `layer` in turn (a gear's one wheel, a planetary set's
  // ring, sun and planets), whether the wheels drawn after it hide it; null when the layer
  // holds fewer than two wheels.
  const std::uint8_t* hiddenWheels(const SceneNode& layer, const QTransform& t, double opacity) {
    std::vector<WheelOnScreen>& wheels = owner_.wheels_;
    wheels.clear();
    int covered = 0;
    for (const auto& child : layer.children()) {
      const SceneNode& group = *child;
      if (group.role() != StyleRole::ObjectGroup) continue;
      for (const auto& member : group.children()) {
        wheels.emplace_back();
        if (!describeWheel(group, *member, t, opacity, wheels.back())) wheels.back() = {};
        covered += wheels.back().cover != nullptr;
      }
    }
    if (covered < 2) return nullptr;
    // The stage in the units the wheels were placed in.
    const std::vector<std::uint8_t>& hidden =
        owner_.hidden_.find(wheels, owner_.view_.width(), owner_.view_.height());
    owner_.leftOut_ += static_cast<std::size_t>(std::count(hidden.begin(), hidden.end(), 1));
    return hidden.data();
  }

  // A wheel's place and cover as drawn now; false when it is not a wheel that can be judged.
  bool describeWheel(const SceneNode& group, const SceneNode& pos, const QTransform& t,
                     double opacity, WheelOnScreen& w) {
    const WheelCover* cover = pos.wheelCover();
    if (!cover || !cover->spin) return false;
    const QTransform at =
        toQt(cover->spin->transform().matrix) * toQt(pos.transform().matrix) *
        (group.transform().form == NodeTransform::Form::None ? t
                                                             : toQt(group.transform().matrix) * t);
    // Only maps that keep circles circles: a scale, a turn, a mirror, a move.
    const double ex = at.m11() * at.m11() + at.m12() * at.m12();
    const double ey = at.m21() * at.m21() + at.m22() * at.m22();
    const double dot = at.m11() * at.m21() + at.m12() * at.m22();
    if (!(ex > 0) || std::abs(ex - ey) > 1e-9 * ex || std::abs(dot) > 1e-9 * ex) return false;
    w.cover = cover;
    w.spin = {at.m11(), at.m21(), at.m12(), at.m22(), at.dx(), at.dy()};
    w.scale = std::sqrt(std::abs(at.determinant()));
    const StyleVariant variant = variantOf(&group, options_.style.hoveredId);
    const PaintStyle& groupStyle = resolvedStyle(theme_, group.role(), variant);
    const PaintStyle& bodyStyle = resolvedStyle(theme_, StyleRole::Body, variant);
    const Tools& body = owner_.tools(theme_, StyleRole::Body, variant);
    if (groupStyle.drawn && bodyStyle.drawn && body.fill &&
        shownBySwitches(group, switches_, group.related()))
      w.strength =
          opacity * groupStyle.opacity * (group.dimmed() ? 0.3 : 1) * body.brush.color().alphaF();
    return true;
  }

  // A symbol drawn by a "use": the symbol keeps its own style.
  void visitSymbol(const SceneNode& symbol, const QTransform& t, double opacity,
                   const Context& ctx) {
    if (symbol.kind() == NodeKind::Group) {
      const QTransform inner = symbol.transform().form == NodeTransform::Form::None
                                   ? t
                                   : toQt(symbol.transform().matrix) * t;
      const double own = resolvedStyle(theme_, symbol.role(), ctx.variant).opacity;
      for (const auto& child : symbol.children()) visit(*child, inner, opacity * own, ctx);
    } else {
      visit(symbol, t, opacity, ctx);
    }
  }

  // The clip path in device coordinates, cut again only when its placement moves.
  const QPainterPath* clipOf(const SceneNode& clip, const QTransform& t) {
    Clip& entry = owner_.clips_[&clip];
    entry.used = true;
    if (entry.serial != clip.serial() || entry.at != t) {
      entry.serial = clip.serial();
      entry.at = t;
      entry.device.clear();
      for (const auto& child : clip.children()) {
        if (child->kind() != NodeKind::Rect) continue;
        const double* v = child->shape();
        QPainterPath rect;
        rect.addRect(v[0], v[1], v[2], v[3]);
        entry.device.addPath(t.map(rect));
      }
    }
    return &entry.device;
  }

  // A linear gradient in user space whose stops name colours of the object's state.
  const QBrush& gradientBrush(const SceneNode& grad, StyleVariant variant) {
    Gradient& entry = owner_.gradients_[&grad];
    entry.used = true;
    if (entry.serial != grad.serial() || entry.theme != theme_ || entry.variant != variant ||
        entry.brush.style() == Qt::NoBrush) {
      const double* v = grad.shape();
      QLinearGradient g(v[0], v[1], v[2], v[3]);
      for (const auto& stop : grad.children()) {
        if (stop->kind() != NodeKind::Stop) continue;
        const Rgba colour = stopColour(theme_, stop->stopColour(), variant);
        g.setColorAt(std::clamp(stop->shape()[0], 0.0, 1.0), toQColor(colour, stop->shape()[1]));
      }
      entry.serial = grad.serial();
      entry.theme = theme_;
      entry.variant = variant;
      entry.brush = QBrush(g);
    }
    return entry.brush;
  }

  void place(const QTransform& t, double opacity, const Context& ctx) {
    if (ctx.clip) {
      painter_.setTransform(QTransform());
      painter_.setClipPath(*ctx.clip);
    } else if (painter_.hasClipping()) {
      painter_.setClipping(false);
    }
    painter_.setTransform(t);
    painter_.setOpacity(opacity);
  }

  void drawShape(const SceneNode& node, const PaintStyle& style, const QTransform& t,
                 double opacity, const Context& ctx) {
    if (opacity <= 0) return;
    const double scale = std::sqrt(std::abs(t.determinant()));
    if (!(scale > 0) || !std::isfinite(scale)) return;
    Tools& tools = owner_.tools(theme_, node.role(), ctx.variant);
    const SceneNode* pattern = node.fillRef();
    if (!(pattern && pattern->kind() == NodeKind::Pattern)) background();
    if (node.kind() == NodeKind::Rect) {
      if (pattern && pattern->kind() == NodeKind::Pattern) {
        const double* v = node.shape();
        paintGrid(*pattern, QRectF(v[0], v[1], v[2], v[3]), t, opacity);
      } else if (tools.fill) {
        const double* v = node.shape();
        place(t, opacity, ctx);
        painter_.fillRect(QRectF(v[0], v[1], v[2], v[3]), tools.brush);
      }
      return;
    }
    if (node.kind() == NodeKind::Circle) {
      const double* v = node.shape();
      if (!(v[2] > 0)) return;
      place(t, opacity, ctx);
      if (tools.stroke)
        painter_.setPen(penAt(tools, scale));
      else
        painter_.setPen(Qt::NoPen);
      if (tools.fill)
        painter_.setBrush(tools.brush);
      else
        painter_.setBrush(Qt::NoBrush);
      painter_.drawEllipse(QPointF(v[0], v[1]), v[2], v[2]);
      return;
    }
    if (node.kind() != NodeKind::Path || !node.path()) return;
    if (ctx.farOut && node.lodBody()) {
      drawFarOutBody(node, t, opacity, ctx, tools);
      return;
    }
    CachedPath& entry = owner_.pathOf(*node.path());
    const Qt::FillRule rule = style.evenOdd || node.evenOdd() ? Qt::OddEvenFill : Qt::WindingFill;
    place(t, opacity, ctx);
    if (node.fillRef() && node.fillRef()->kind() == NodeKind::LinearGradient)
      painter_.fillPath(owner_.fillOf(entry, t, rule), gradientBrush(*node.fillRef(), ctx.variant));
    else if (tools.fill)
      painter_.fillPath(owner_.fillOf(entry, t, rule), tools.brush);

    // Strokes keep the curves: Qt's stroker outlines them with fewer joins than their chords
    // would need, and so draws exactly what it drew from the path data before.
    const bool gradientStroke =
        node.strokeRef() && node.strokeRef()->kind() == NodeKind::LinearGradient;
    if (!tools.stroke && !gradientStroke) return;
    if (gradientStroke) {
      QPen pen = tools.stroke ? penAt(tools, scale) : QPen(QBrush(), 1);
      pen.setCosmetic(true);
      pen.setBrush(gradientBrush(*node.strokeRef(), ctx.variant));
      painter_.strokePath(entry.path, pen);
    } else {
      painter_.strokePath(entry.path, penAt(tools, scale));
    }
    if (!entry.dots.empty() && style.cap != LineCap::Butt) {
      // Zero-length subpaths: Qt's stroker leaves them out, so each is drawn as its cap.
      const double r = (tools.pen.isCosmetic() ? tools.strokePx / scale : tools.pen.widthF()) / 2;
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(tools.pen.brush());
      for (const QPointF& p : entry.dots) {
        if (style.cap == LineCap::Round)
          painter_.drawEllipse(p, r, r);
        else
          painter_.drawRect(QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r));
      }
    }
  }

  // The role's pen for the scale of `t`. Pens sized in screen pixels are cosmetic and fixed;
  // those with a part in world units (belts) take their width in the shape's units, set in
  // place so that a frame allocates nothing for it.
  static const QPen& penAt(Tools& tools, double scale) {
    if (tools.pen.isCosmetic()) return tools.pen;
    const double width = tools.strokePx / scale + tools.strokeWorld;
    if (tools.pen.widthF() != width) tools.pen.setWidthF(width);
    return tools.pen;
  }

  // A wheel too small to show its teeth: the solid part in the body's fill, the tooth band in
  // the fill under the colour of the outlines that would crowd it.
  void drawFarOutBody(const SceneNode& node, const QTransform& t, double opacity,
                      const Context& ctx, Tools& tools) {
    const double scale = std::sqrt(std::abs(t.determinant()));
    CachedPath& solid = owner_.pathOf(*node.lodBody());
    CachedPath& band = owner_.pathOf(*node.lodBand());
    place(t, opacity, ctx);
    if (tools.fill) {
      painter_.fillPath(owner_.fillOf(solid, t, Qt::OddEvenFill), tools.brush);
      painter_.fillPath(owner_.fillOf(band, t, Qt::OddEvenFill), tools.brush);
    }
    if (tools.stroke) {
      const QPainterPath& chords = owner_.fillOf(band, t, Qt::OddEvenFill);
      painter_.strokePath(chords, penAt(tools, scale));
      painter_.setOpacity(opacity * kToothBandCover);
      painter_.fillPath(chords, tools.pen.brush());
    }
  }

  // The grid pattern over `area` (world units under `t`, a scale and a translation).
  void paintGrid(const SceneNode& pattern, const QRectF& area, const QTransform& t,
                 double opacity) {
    const double period = pattern.shape()[0];
    const double scale = t.m11();
    if (pattern.children().empty() || !(period > 0) || !(std::abs(scale) > 0) ||
        std::abs(t.m12()) > 1e-12 || std::abs(t.m21()) > 1e-12) {
      background();
      return;
    }
    const QPaintDevice* device = painter_.device();
    if (!device) return;
    const QSize stage(device->width(), device->height());
    GridLayer& g = owner_.grid_;
    const double periodPx = period * std::abs(scale);
    const QPointF origin = t.map(QPointF(0, 0));
    const std::uint64_t lines = pattern.children().front()->serial();
    const bool sameLook = g.valid && g.pattern == lines && g.scale == scale && g.theme == theme_ &&
                          g.opacity == opacity && g.stage == stage;
    // Where the lines stand now relative to where the layer has them, within one period.
    double dx = 0, dy = 0;
    if (sameLook) {
      dx = std::fmod(origin.x() - g.origin.x(), periodPx);
      dy = std::fmod(origin.y() - g.origin.y(), periodPx);
      if (dx < 0) dx += periodPx;
      if (dy < 0) dy += periodPx;
    }
    const bool exact = std::abs(dx - std::round(dx)) < 1e-3 && std::abs(dy - std::round(dy)) < 1e-3;
    const bool moving = origin != owner_.lastGridOrigin_;
    owner_.lastGridOrigin_ = origin;
    // Moving, the layer follows by whole pixels; at rest it is drawn again exactly.
    if (!sameLook || (!exact && !moving)) {
      drawGridLayer(pattern, area, t, opacity, stage, periodPx, origin);
      dx = dy = 0;
    }
    owner_.settled_ = owner_.settled_ && (exact || !sameLook || !moving);
    painter_.setClipping(false);
    painter_.setTransform(QTransform());
    painter_.setOpacity(1);
    // The image starts `margin` pixels before the stage on both axes; shifted by up to a
    // period (in whole device pixels) it still covers the stage. It is opaque, background
    // and lines in one: copied, not blended, when it is the first thing painted.
    const double ratio = g.image.devicePixelRatio();
    if (!backgroundDone_) painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.drawImage(QPointF(std::round(dx * ratio) / ratio - g.margin,
                               std::round(dy * ratio) / ratio - g.margin),
                       g.image);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    backgroundDone_ = true;
  }

  void drawGridLayer(const SceneNode& pattern, const QRectF&, const QTransform& t, double opacity,
                     QSize stage, double periodPx, QPointF origin) {
    GridLayer& g = owner_.grid_;
    const int margin = static_cast<int>(std::min(std::ceil(periodPx), 4096.0));
    const QSize logical(stage.width() + margin, stage.height() + margin);
    const qreal ratio = painter_.device()->devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(logical.width() * ratio)),
                       static_cast<int>(std::ceil(logical.height() * ratio)));
    if (g.image.size() != pixels) g.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    g.image.setDevicePixelRatio(ratio);
    g.image.fill(screen_);
    g.pattern = pattern.children().front()->serial();
    g.scale = t.m11();
    g.theme = theme_;
    g.opacity = opacity;
    g.stage = stage;
    g.periodPx = periodPx;
    g.origin = origin;
    g.margin = margin;
    g.valid = true;
    // The layer's pixel (0, 0) is the stage's (−margin, −margin).
    const QTransform layerT = t * QTransform::fromTranslate(margin, margin);
    bool invertible = false;
    const QTransform back = layerT.inverted(&invertible);
    if (!invertible) return;
    const QRectF area = back.mapRect(QRectF(0, 0, logical.width(), logical.height()));
    QPainter target(&g.image);
    target.setRenderHints(painter_.renderHints());
    target.setTransform(layerT);
    drawPatternLines(target, pattern, area, opacity);
  }

  // Rows and columns of lines that run through whole tiles are drawn as one line across the
  // area, so a fine grid costs lines, not tiles.
  void drawPatternLines(QPainter& target, const SceneNode& pattern, const QRectF& area,
                        double opacity) {
    const double w = pattern.shape()[0], h = pattern.shape()[1];
    if (!(w > 0) || !(h > 0) || area.isEmpty()) return;
    const long long i0 = static_cast<long long>(std::floor(area.left() / w));
    const long long i1 = static_cast<long long>(std::ceil(area.right() / w));
    const long long j0 = static_cast<long long>(std::floor(area.top() / h));
    const long long j1 = static_cast<long long>(std::ceil(area.bottom() / h));
    if (i1 - i0 > 100000 || j1 - j0 > 100000) return;
    const double eps = 1e-9 * std::max(w, h);
    for (const auto& child : pattern.children()) {
      if (child->kind() != NodeKind::Path || !child->path()) continue;
      Tools& tools = owner_.tools(theme_, child->role(), StyleVariant::Normal);
      const PaintStyle& style = resolvedStyle(theme_, child->role(), StyleVariant::Normal);
      if (!tools.stroke) continue;
      QPainterPath lines;
      Point at;
      for (const ScenePath::Command& c : child->path()->commands()) {
        if (c.op != ScenePath::Op::Line) {
          at = c.p;
          continue;
        }
        const Point a = at, b = c.p;
        at = b;
        const bool rowLine = std::abs(a.y - b.y) < eps && std::abs(std::abs(a.x - b.x) - w) < eps;
        const bool columnLine =
            std::abs(a.x - b.x) < eps && std::abs(std::abs(a.y - b.y) - h) < eps;
        if (rowLine) {
          for (long long j = j0; j <= j1; ++j) {
            lines.moveTo(area.left(), j * h + a.y);
            lines.lineTo(area.right(), j * h + a.y);
          }
        } else if (columnLine) {
          for (long long i = i0; i <= i1; ++i) {
            lines.moveTo(i * w + a.x, area.top());
            lines.lineTo(i * w + a.x, area.bottom());
          }
        }
      }
      target.setOpacity(opacity * style.opacity);
      target.strokePath(lines, penAt(tools, std::abs(target.transform().m11())));
    }
  }

  ScenePainter& owner_;
  QPainter& painter_;
  const PaintOptions& options_;
  Theme theme_;
  DisplaySwitches switches_;
  QColor screen_;
  bool backgroundDone_ = false;
};

void ScenePainter::prune() {
  // Entries of paths that were not drawn may belong to paths freed since; the version check
  // guards against a reused address, pruning only bounds the memory.
  pruneUnused(cache_);
  pruneUnused(gradients_);
  pruneUnused(clips_);
}

void ScenePainter::paint(QPainter& painter, const SceneTree& tree, QSizeF size,
                         const PaintOptions& options) {
  settled_ = true;
  leftOut_ = 0;
  view_ = QRectF(QPointF(0, 0), size);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const Theme theme = options.style.theme;
  QColor& screen = screens_[static_cast<std::size_t>(theme) % 3];
  if (!screen.isValid()) screen = toQColor(themeColours(theme).screen);
  Walk walk(*this, painter, options, screen);
  walk.visit(tree.root(), viewToPixels(tree.root(), size), 1, {});
  walk.background();
  // Reset rather than saved and restored: a save allocates, and the stage keeps one painter
  // open for every frame.
  painter.setClipping(false);
  painter.setTransform(QTransform());
  painter.setOpacity(1);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::NoBrush);
  prune();
}

}  // namespace cw::desktop
