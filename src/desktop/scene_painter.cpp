// The QPainter walk over the scene tree: transforms, group opacity, clip paths, symbol
// instances and paint servers (the grid pattern, the rack's fade gradients).
#include "desktop/scene_painter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "core/views/path_data.h"
#include "core/views/theme_colours.h"
#include "desktop/qt_convert.h"

namespace cw::desktop {

namespace {

double numberAttr(const SceneNode& node, std::string_view name, double fallback = 0) {
  const std::string* text = node.attr(name);
  if (!text || text->empty()) return fallback;
  char* end = nullptr;
  const double value = std::strtod(text->c_str(), &end);
  return end == text->c_str() || !std::isfinite(value) ? fallback : value;
}

bool hasWord(const std::string& list, std::string_view word) {
  std::istringstream in(list);
  std::string w;
  while (in >> w)
    if (w == word) return true;
  return false;
}

QTransform toQt(const Transform& t) { return QTransform(t.a, t.c, t.b, t.d, t.tx, t.ty); }

QTransform localTransform(const SceneNode& node) {
  const std::string* text = node.attr("transform");
  return text ? toQt(parseTransform(*text)) : QTransform();
}

// "url(#id)" or "#id" → "id".
std::string refId(const std::string& text) {
  if (text.rfind("url(#", 0) == 0 && text.size() > 6) return text.substr(5, text.size() - 6);
  if (text.rfind('#', 0) == 0) return text.substr(1);
  return {};
}

// Zero-length subpaths ("M p h0") are dots; Qt's stroker draws nothing for them, so they
// are collected and drawn as caps of the pen's width.
std::vector<QPointF> dotsOf(const std::vector<PathCommand>& commands) {
  std::vector<QPointF> dots;
  for (std::size_t i = 0; i + 1 < commands.size(); ++i) {
    const PathCommand& m = commands[i];
    const PathCommand& l = commands[i + 1];
    const bool lastOfSubpath = i + 2 >= commands.size() || commands[i + 2].op == 'M';
    if (m.op == 'M' && l.op == 'L' && l.p.x == m.p.x && l.p.y == m.p.y && lastOfSubpath)
      dots.emplace_back(m.p.x, m.p.y);
  }
  return dots;
}

// How far the filled chords may stray from a path's curves, in pixels. At a hundredth of a
// pixel a filled wheel body differs from the same body filled as curves by at most a few
// levels in 255 along its edge.
constexpr double kChordTolerancePx = 0.01;
// The size on screen, in pixels, from which a path is filled as chords.
constexpr double kChordsFromPx = 128;

// A path with each cubic replaced by chords at most `tolerance` from it: as many equal steps
// as its second differences need.
QPainterPath chordsOf(const QPainterPath& path, double tolerance) {
  QPainterPath out;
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
        // n equal steps stay within 3/4 · max|second difference| / n² of the curve.
        const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
        const double dd =
            std::sqrt(std::max(QPointF::dotProduct(d1, d1), QPointF::dotProduct(d2, d2)));
        const int n =
            std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * dd / tolerance))), 1, 1000);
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
  return out;
}

}  // namespace

QTransform viewToPixels(const SceneNode& svgRoot, QSizeF size) {
  double box[4] = {-100, -100, 200, 200};
  if (const std::string* text = svgRoot.attr("viewBox")) {
    std::istringstream in(*text);
    double v[4];
    if (in >> v[0] >> v[1] >> v[2] >> v[3] && v[2] > 0 && v[3] > 0)
      std::copy(std::begin(v), std::end(v), std::begin(box));
  }
  const double scale = std::min(size.width() / box[2], size.height() / box[3]);
  QTransform t;
  t.translate(size.width() / 2, size.height() / 2);
  t.scale(scale, scale);
  t.translate(-(box[0] + box[2] / 2), -(box[1] + box[3] / 2));
  return t;
}

Theme themeOfClasses(const std::string& classes) {
  if (hasWord(classes, "light")) return Theme::Light;
  if (hasWord(classes, "dark")) return Theme::Dark;
  return Theme::Blueprint;
}

// One pass over the tree.
class ScenePainter::Walk {
 public:
  Walk(ScenePainter& owner, const SceneTree& tree, const PaintOptions& options)
      : owner_(owner), options_(options) {
    index(tree.root());
  }

  QPainter* painter = nullptr;

  void visit(const SceneNode& node, const QTransform& parent, double opacity,
             const std::optional<QPainterPath>& clip) {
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
    if (!isDisplayed(node, options_.rootClasses)) return;
    const PaintStyle style = paintStyle(node, options_.style);
    if (!style.drawn) return;
    QTransform t = localTransform(node) * parent;
    if (node.kind() == NodeKind::Use) {
      t = QTransform::fromTranslate(numberAttr(node, "x"), numberAttr(node, "y")) * t;
      const std::string* href = node.attr("href");
      if (!href) href = node.attr("xlink:href");
      if (href) {
        auto it = ids_.find(refId(*href));
        if (it != ids_.end()) visitReferenced(*it->second, t, opacity * style.opacity, clip);
      }
      return;
    }
    const std::optional<QPainterPath> ownClip = clipOf(node, t, clip);
    if (node.kind() == NodeKind::Svg || node.kind() == NodeKind::Group) {
      for (const auto& child : node.children()) visit(*child, t, opacity * style.opacity, ownClip);
      return;
    }
    drawShape(node, style, t, opacity * style.opacity, ownClip);
  }

 private:
  // A symbol drawn by a "use": the symbol keeps its own style.
  void visitReferenced(const SceneNode& symbol, const QTransform& t, double opacity,
                       const std::optional<QPainterPath>& clip) {
    if (symbol.kind() == NodeKind::Group) {
      const QTransform inner = localTransform(symbol) * t;
      for (const auto& child : symbol.children())
        visit(*child, inner, opacity * paintStyle(symbol, options_.style).opacity, clip);
    } else {
      visit(symbol, t, opacity, clip);
    }
  }

  void index(const SceneNode& node) {
    if (!node.id().empty()) ids_.emplace(node.id(), &node);
    for (const auto& child : node.children()) index(*child);
  }

  std::optional<QPainterPath> clipOf(const SceneNode& node, const QTransform& t,
                                     const std::optional<QPainterPath>& outer) {
    const std::string* ref = node.attr("clip-path");
    if (!ref) return outer;
    auto it = ids_.find(refId(*ref));
    if (it == ids_.end()) return outer;
    QPainterPath device;
    for (const auto& child : it->second->children()) {
      const QPainterPath shape = shapeOf(*child);
      device.addPath((localTransform(*child) * t).map(shape));
    }
    return outer ? outer->intersected(device) : device;
  }

  QPainterPath shapeOf(const SceneNode& node) {
    QPainterPath path;
    switch (node.kind()) {
      case NodeKind::Path:
        return owner_.pathOf(node);
      case NodeKind::Circle: {
        const double r = numberAttr(node, "r");
        if (r > 0) path.addEllipse(QPointF(numberAttr(node, "cx"), numberAttr(node, "cy")), r, r);
        return path;
      }
      case NodeKind::Rect:
        path.addRect(numberAttr(node, "x"), numberAttr(node, "y"), numberAttr(node, "width"),
                     numberAttr(node, "height"));
        return path;
      default:
        return path;
    }
  }

  std::vector<QPointF> dotsOfNode(const SceneNode& node) {
    if (node.kind() != NodeKind::Path) return {};
    owner_.pathOf(node);
    return owner_.cache_[&node].dots;
  }

  const SceneNode* server(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }

  // A linear gradient in user space with stops whose colours may name theme variables.
  std::optional<QBrush> gradientBrush(const SceneNode& grad) const {
    if (grad.kind() != NodeKind::LinearGradient) return std::nullopt;
    QLinearGradient g(numberAttr(grad, "x1"), numberAttr(grad, "y1"), numberAttr(grad, "x2"),
                      numberAttr(grad, "y2"));
    for (const auto& stop : grad.children()) {
      if (stop->kind() != NodeKind::Stop) continue;
      std::string colour = stop->attrOr("stop-color", "black");
      Rgba rgba;
      if (colour.rfind("var(", 0) == 0 && colour.size() > 5)
        rgba = themeColour(options_.style.theme, colour.substr(4, colour.size() - 5));
      else
        rgba = parseColour(colour);
      g.setColorAt(std::clamp(numberAttr(*stop, "offset"), 0.0, 1.0),
                   toQColor(rgba, numberAttr(*stop, "stop-opacity", 1)));
    }
    return QBrush(g);
  }

  void drawShape(const SceneNode& node, const PaintStyle& style, const QTransform& t,
                 double opacity, const std::optional<QPainterPath>& clip) {
    const double scale = std::sqrt(std::abs(t.determinant()));
    if (!(scale > 0) || !std::isfinite(scale)) return;
    const Qt::FillRule rule =
        style.evenOdd || node.attrOr("fill-rule") == "evenodd" ? Qt::OddEvenFill : Qt::WindingFill;
    // Path data large on screen is filled as chords: Qt's raster engine fills a path of curves
    // that its transform scales up at several times the cost of the same path as lines (a
    // wheel body at 20 pixels a millimetre: 10 to 17 ms against 2 to 3 ms). Strokes keep the
    // curves, which Qt's stroker handles for less than the many joins of their chords.
    QPainterPath own;
    if (node.kind() != NodeKind::Path) {
      own = shapeOf(node);
      if (own.isEmpty()) return;
      own.setFillRule(rule);
    }
    const bool isPath = node.kind() == NodeKind::Path;
    const QPainterPath& area = isPath ? owner_.fillOf(node, t, rule) : own;
    const QPainterPath& outline = isPath ? owner_.pathOf(node) : own;
    const double width = style.strokePx / scale + style.strokeWorld;

    if (!painter || opacity <= 0) return;
    painter->save();
    if (clip) {
      painter->setTransform(QTransform());
      painter->setClipPath(*clip);
    }
    painter->setTransform(t);
    painter->setOpacity(opacity);

    if (!style.fillRef.empty()) {
      if (const SceneNode* ref = server(style.fillRef)) {
        if (ref->kind() == NodeKind::Pattern)
          paintPattern(*ref, area.boundingRect(), t, opacity);
        else if (auto brush = gradientBrush(*ref))
          painter->fillPath(area, *brush);
      }
    } else if (style.fill) {
      painter->fillPath(area, toQColor(*style.fill));
    }

    if ((style.stroke || !style.strokeRef.empty()) && width > 0) {
      QBrush brush;
      if (!style.strokeRef.empty()) {
        const SceneNode* ref = server(style.strokeRef);
        auto grad = ref ? gradientBrush(*ref) : std::nullopt;
        brush = grad ? *grad : QBrush(Qt::NoBrush);
      } else {
        brush = QBrush(toQColor(*style.stroke));
      }
      QPen pen(brush, width);
      pen.setCapStyle(style.cap == LineCap::Round    ? Qt::RoundCap
                      : style.cap == LineCap::Square ? Qt::SquareCap
                                                     : Qt::FlatCap);
      pen.setJoinStyle(style.join == LineJoin::Round ? Qt::RoundJoin : Qt::MiterJoin);
      QVector<qreal> dashes;
      for (double d : style.dashPx) dashes << d / scale / width;
      for (double d : style.dashWorld) dashes << d / width;
      if (dashes.size() % 2 == 1) dashes << dashes;
      if (!dashes.isEmpty()) pen.setDashPattern(dashes);
      painter->strokePath(outline, pen);
      if (style.cap != LineCap::Butt) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(brush);
        for (const QPointF& p : dotsOfNode(node)) {
          if (style.cap == LineCap::Round)
            painter->drawEllipse(p, width / 2, width / 2);
          else
            painter->drawRect(QRectF(p.x() - width / 2, p.y() - width / 2, width, width));
        }
      }
    }
    painter->restore();
  }

  // A pattern is painted into a layer the size of the device, kept while nothing that shapes
  // it changes: the grid stays put while the train turns, and laying its translucent lines
  // over the whole stage took 1 to 3.5 ms a frame where compositing the layer takes about
  // 0.2 ms. The layer gives the same pixels as painting the lines, up to rounding, since
  // Porter-Duff "over" is associative.
  void paintPattern(const SceneNode& pattern, const QRectF& area, const QTransform& t,
                    double opacity) {
    const QPaintDevice* device = painter->device();
    if (!device) return;
    const qreal ratio = device->devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(device->width() * ratio)),
                       static_cast<int>(std::ceil(device->height() * ratio)));
    if (pixels.isEmpty()) return;
    std::string key = layerKey(pattern, area, t, opacity);
    key += ' ' + std::to_string(ratio);
    PatternLayer& layer = owner_.layers_[&pattern];
    layer.used = true;
    if (layer.key != key || layer.image.size() != pixels) {
      if (layer.image.size() != pixels)
        layer.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      layer.image.setDevicePixelRatio(ratio);
      layer.image.fill(Qt::transparent);
      QPainter target(&layer.image);
      target.setRenderHints(painter->renderHints());
      target.setTransform(t);
      drawPatternLines(target, pattern, area, t, opacity);
      layer.key = std::move(key);
    }
    painter->save();
    painter->setTransform(QTransform());
    painter->setOpacity(1);
    painter->drawImage(QPointF(0, 0), layer.image);
    painter->restore();
  }

  // Everything the pattern's pixels depend on: the placement, the area, the pattern's
  // attributes and lines with their resolved styles.
  std::string layerKey(const SceneNode& pattern, const QRectF& area, const QTransform& t,
                       double opacity) const {
    std::string key;
    char number[32];
    const auto add = [&](double v) {
      std::snprintf(number, sizeof number, "%.17g ", v);
      key += number;
    };
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy(), area.x(), area.y(),
                     area.width(), area.height(), opacity})
      add(v);
    const auto describe = [&key](const SceneNode& node) {
      key += nodeTag(node.kind());
      for (const auto& [name, value] : node.attributes()) key += ' ' + name + '=' + value;
      key += '|';
    };
    describe(pattern);
    for (const auto& child : pattern.children()) {
      describe(*child);
      const PaintStyle style = paintStyle(*child, options_.style);
      if (style.stroke)
        for (double v : {style.stroke->r, style.stroke->g, style.stroke->b, style.stroke->a})
          add(v);
      add(style.strokePx);
      add(style.opacity);
    }
    return key;
  }

  // The grid pattern: rows and columns of lines that run through whole tiles are drawn as
  // one line across the rectangle, so a fine grid costs lines, not tiles.
  void drawPatternLines(QPainter& target, const SceneNode& pattern, const QRectF& area,
                        const QTransform& t, double opacity) {
    const double w = numberAttr(pattern, "width"), h = numberAttr(pattern, "height");
    if (!(w > 0) || !(h > 0) || area.isEmpty()) return;
    const double px = numberAttr(pattern, "x"), py = numberAttr(pattern, "y");
    const long long i0 = static_cast<long long>(std::floor((area.left() - px) / w));
    const long long i1 = static_cast<long long>(std::ceil((area.right() - px) / w));
    const long long j0 = static_cast<long long>(std::floor((area.top() - py) / h));
    const long long j1 = static_cast<long long>(std::ceil((area.bottom() - py) / h));
    if (i1 - i0 > 100000 || j1 - j0 > 100000) return;
    const double scale = std::sqrt(std::abs(t.determinant()));
    target.save();
    QPainterPath areaPath;
    areaPath.addRect(area);
    target.setClipPath(areaPath, Qt::IntersectClip);
    const double eps = 1e-9 * std::max(w, h);
    for (const auto& child : pattern.children()) {
      if (child->kind() != NodeKind::Path) continue;
      const PaintStyle style = paintStyle(*child, options_.style);
      if (!style.stroke) continue;
      QPainterPath lines;
      const std::vector<PathCommand> commands = parsePathData(child->attrOr("d"));
      Point at;
      for (const PathCommand& c : commands) {
        if (c.op != 'L') {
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
            lines.moveTo(area.left(), py + j * h + a.y);
            lines.lineTo(area.right(), py + j * h + a.y);
          }
        } else if (columnLine) {
          for (long long i = i0; i <= i1; ++i) {
            lines.moveTo(px + i * w + a.x, area.top());
            lines.lineTo(px + i * w + a.x, area.bottom());
          }
        } else if ((i1 - i0 + 1) * (j1 - j0 + 1) <= 20000) {
          for (long long j = j0; j <= j1; ++j)
            for (long long i = i0; i <= i1; ++i) {
              lines.moveTo(px + i * w + a.x, py + j * h + a.y);
              lines.lineTo(px + i * w + b.x, py + j * h + b.y);
            }
        }
      }
      QPen pen(toQColor(*style.stroke), style.strokePx / scale);
      target.setOpacity(opacity * style.opacity);
      target.strokePath(lines, pen);
    }
    target.restore();
  }

  ScenePainter& owner_;
  const PaintOptions& options_;
  std::unordered_map<std::string, const SceneNode*> ids_;
};

const QPainterPath& ScenePainter::pathOf(const SceneNode& node) {
  CachedPath& entry = cache_[&node];
  entry.used = true;
  const std::string* d = node.attr("d");
  const std::string& text = d ? *d : std::string();
  if (entry.d != text || (entry.path.isEmpty() && !text.empty() && entry.dots.empty())) {
    const std::vector<PathCommand> commands = parsePathData(text);
    entry.d = text;
    entry.path = toPainterPath(commands);
    entry.dots = dotsOf(commands);
    entry.hasLines = false;
    ++parsed_;
  }
  return entry.path;
}

const QPainterPath& ScenePainter::fillOf(const SceneNode& node, const QTransform& t,
                                         Qt::FillRule rule) {
  pathOf(node);
  CachedPath& entry = cache_[&node];
  // Small on screen, the curves fill as fast as chords would, and cutting them would only
  // add work to the frames after an edit.
  const QRectF box = t.mapRect(entry.path.boundingRect());
  if (std::max(box.width(), box.height()) < kChordsFromPx) {
    // The rule is set on the cached path itself (strokes ignore it): on a copy it would copy
    // the elements every frame.
    if (entry.path.fillRule() != rule) entry.path.setFillRule(rule);
    return entry.path;
  }
  // Half-octave bands: the chords are cut for the band's highest scale, so they stay within
  // the tolerance anywhere in it, and a zoom glide cuts them again only a few times.
  const double scale = std::sqrt(std::abs(t.determinant()));
  const int band = static_cast<int>(std::floor(2 * std::log2(scale)));
  if (!entry.hasLines || entry.linesBand != band) {
    entry.lines = chordsOf(entry.path, kChordTolerancePx / std::exp2((band + 1) / 2.0));
    entry.linesBand = band;
    entry.hasLines = true;
  }
  if (entry.lines.fillRule() != rule) entry.lines.setFillRule(rule);
  return entry.lines;
}

namespace {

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

void ScenePainter::pruneCache() {
  pruneUnused(layers_);
  // Entries of nodes that were not drawn may belong to removed nodes whose address is
  // reused later; the text comparison guards against that, pruning only bounds the memory.
  pruneUnused(cache_);
}

void ScenePainter::paint(QPainter& painter, const SceneTree& tree, QSizeF size,
                         const PaintOptions& options) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const Theme theme = options.style.theme;
  painter.fillRect(QRectF(QPointF(0, 0), size),
                   toQColor(themeColour(theme, "--screen", {0, 0.443, 0.722, 1})));
  Walk walk(*this, tree, options);
  walk.painter = &painter;
  walk.visit(tree.root(), viewToPixels(tree.root(), size), 1, std::nullopt);
  painter.restore();
  pruneCache();
}

}  // namespace cw::desktop
