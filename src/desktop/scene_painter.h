// Paints the core's retained 2D scene with QPainter: transforms and geometry as the scene holds
// them, pens and brushes from the style table resolved once per theme, painter paths cached
// per geometry record, and the grid kept as a layer aligned to the world.
#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QSizeF>
#include <QTransform>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/views/hidden_wheels.h"
#include "core/views/scene_tree.h"
#include "core/views/theme_styles.h"

class QPainter;

namespace cw::desktop {

struct PaintOptions {
  StyleState style;
  DisplaySwitches hidden = 0;  // the display switches that are off
  // Wheels hidden under the wheels drawn after them on the same centre are left out (their
  // centre marks, which show through the holes above, are still drawn).
  bool leaveOutHidden = true;
};

// The map from the svg root's view coordinates to the widget's pixels: the view box fitted
// into the widget with its aspect kept and centred ("xMidYMid meet").
QTransform viewToPixels(const SceneNode& svgRoot, QSizeF size);

// Wheels whose teeth stand closer than this on screen (tooth pitch in pixels) are drawn
// without them: at that size the teeth read as a speckled band, which the simplified drawing
// matches in brightness.
inline constexpr double kToothLodPx = 3;

class ScenePainter {
 public:
  ScenePainter();
  // Leaves the painter without clip, transform or opacity; a caller that needs its own
  // state keeps it with save() and restore().
  void paint(QPainter& painter, const SceneTree& tree, QSizeF size, const PaintOptions& options);
  // How many painter paths were made from scene paths since the painter was made.
  std::size_t pathsBuilt() const { return built_; }
  // False when the last paint showed the grid shifted by whole pixels from where it was drawn
  // (while the view pans); one more paint at rest draws it exactly.
  bool settled() const { return settled_; }
  // How many wheels the last paint left out as hidden.
  std::size_t leftOut() const { return leftOut_; }

 private:
  struct CachedPath {
    std::uint64_t version = ~0ull;
    QPainterPath path;
    std::vector<QPointF> dots;
    // The path as chords for one band of scales (see fillOf).
    QPainterPath chords;
    QRectF box;  // the path's control points' bounds
    int chordsBand = 0;
    bool hasChords = false;
    bool used = false;
  };
  // Pens and brushes of one role in one object state, made once per theme.
  struct Tools {
    QPen pen;  // its width follows the scale of each shape drawn with it
    QBrush brush;
    double strokePx = 0, strokeWorld = 0;
    bool stroke = false;
    bool fill = false;
  };
  struct Gradient {
    std::uint64_t serial = 0;
    Theme theme = Theme::Blueprint;
    StyleVariant variant = StyleVariant::Normal;
    QBrush brush;
    bool used = false;
  };
  struct Clip {
    std::uint64_t serial = 0;
    QTransform at;
    QPainterPath device;
    bool used = false;
  };
  // The grid as an image a period larger than the stage, drawn for one scale and theme, then
  // moved by whole pixels as the view pans.
  struct GridLayer {
    QImage image;
    std::uint64_t pattern = 0;  // serial of the pattern's first line
    double scale = 0;
    Theme theme = Theme::Blueprint;
    double opacity = 1;
    QSize stage;
    double periodPx = 0;
    QPointF origin;  // device position of the pattern origin when drawn
    int margin = 0;  // pixels of the image beyond the stage's top left edges
    bool valid = false;
  };
  class Walk;

  CachedPath& pathOf(const ScenePath& path);
  // The path to fill under `t`: when it is large on screen, as straight chords within a
  // hundredth of a pixel, kept while the scale stays in the same half octave.
  const QPainterPath& fillOf(CachedPath& entry, const QTransform& t, Qt::FillRule rule);
  // The stage in its own pixels, for the paint under way.
  QRectF view_;
  // Chords of a path far larger than the stage, cut again for each paint (see fillOf).
  QPainterPath onScreen_;
  Tools& tools(Theme theme, StyleRole role, StyleVariant variant);
  void prune();

  std::unordered_map<const ScenePath*, CachedPath> cache_;
  std::unordered_map<const SceneNode*, Gradient> gradients_;
  std::unordered_map<const SceneNode*, Clip> clips_;
  std::array<std::vector<Tools>, 3> tools_;
  std::array<QColor, 3> screens_;
  GridLayer grid_;
  std::vector<WheelOnScreen> wheels_;
  HiddenWheels hidden_;
  std::size_t leftOut_ = 0;
  QPointF lastGridOrigin_;
  std::size_t built_ = 0;
  bool settled_ = true;
};

}  // namespace cw::desktop
