// Paints the core's retained 2D scene tree with QPainter, using the core's style table and
// display switches.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QSizeF>
#include <QTransform>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/views/scene_tree.h"
#include "core/views/theme_styles.h"

class QPainter;

namespace cw::desktop {

struct PaintOptions {
  StyleState style;
  std::string rootClasses;  // theme and display switches of the window's root
};

// The map from the svg root's view coordinates to the widget's pixels: the view box fitted
// into the widget with its aspect kept and centred ("xMidYMid meet").
QTransform viewToPixels(const SceneNode& svgRoot, QSizeF size);

// The theme named in a class list ("light", "blueprint", "dark"); blueprint when none is.
Theme themeOfClasses(const std::string& classes);

class ScenePainter {
 public:
  void paint(QPainter& painter, const SceneTree& tree, QSizeF size, const PaintOptions& options);
  // How many path texts were read since the painter was made (paths are read once per text).
  std::size_t pathsParsed() const { return parsed_; }

 private:
  struct CachedPath {
    std::string d;
    QPainterPath path;
    std::vector<QPointF> dots;
    // The path as chords for one band of scales (see fillOf).
    QPainterPath lines;
    int linesBand = 0;
    bool hasLines = false;
    bool used = false;
  };
  // A pattern painted once for as long as its placement, area and styles stay the same.
  struct PatternLayer {
    std::string key;
    QImage image;
    bool used = false;
  };
  class Walk;
  const QPainterPath& pathOf(const SceneNode& node);
  // The path to fill under `t` with `rule`: when it is large on screen, as straight chords
  // within a hundredth of a pixel, kept while the scale stays in the same half octave.
  const QPainterPath& fillOf(const SceneNode& node, const QTransform& t, Qt::FillRule rule);
  void pruneCache();

  std::unordered_map<const SceneNode*, CachedPath> cache_;
  std::unordered_map<const SceneNode*, PatternLayer> layers_;
  std::size_t parsed_ = 0;
};

}  // namespace cw::desktop
