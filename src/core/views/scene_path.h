// Typed path geometry of the 2D scene: moves, lines, cubics, arcs, closes and dots in the
// path's own coordinates. Built once when a drawing is (re)built and shared by the painter's
// cache and the hit test; a frame never copies or re-reads it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/geometry/bezier.h"

namespace cw {

struct Box {
  double x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // empty while x1 < x0
  bool empty() const { return x1 < x0 || y1 < y0; }
  void add(Point p);
  // Grown by `margin` on every side.
  Box grown(double margin) const { return {x0 - margin, y0 - margin, x1 + margin, y1 + margin}; }
  bool contains(Point p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

class ScenePath {
 public:
  enum class Op : std::uint8_t { Move, Line, Cubic, Arc, Close, Dot };
  // Cubic: c1, c2, p. Arc (equal radii, no rotation): radius in c1.x, large-arc and sweep
  // flags in c2.x and c2.y (0 or 1), end p. Close returns to the subpath's start, kept in p.
  struct Command {
    Op op = Op::Move;
    Point c1, c2, p;
  };

  ScenePath();

  void moveTo(Point p);
  void lineTo(Point p);
  void curveTo(Point c1, Point c2, Point end);
  // A line to the end when the segment is straight, else a cubic.
  void segment(const Bezier& b);
  void close();
  // A zero-length subpath that round caps draw as a dot.
  void dot(Point p);
  void arcTo(double radius, bool largeArc, bool sweep, Point end);
  // Per loop a move to its start, each Bézier, a close.
  void appendLoop(std::span<const Bezier> loop);
  void appendLoops(const std::vector<std::vector<Bezier>>& loops);
  void appendPolylines(const std::vector<std::vector<Point>>& strokes);
  // Empties the path in place, keeping its storage: a rack's sliding body is rewritten
  // every frame without allocating.
  void clear();

  const std::vector<Command>& commands() const { return commands_; }
  // The same commands with the same points: the same geometry, whichever path holds it.
  bool sameCommands(const ScenePath& other) const;
  // The largest distance from the origin of any point or control point (an arc counts as its
  // end plus its diameter): the curves lie within it.
  double reach() const;
  bool empty() const { return commands_.empty(); }
  // Every point and control point (arcs by their whole circle's box).
  const Box& bounds() const { return bounds_; }
  // Unique per path object, and a count of its changes: together a cache key that an address
  // reused by a later path can never match.
  std::uint64_t serial() const { return serial_; }
  std::uint64_t version() const { return version_; }

  // The path as polylines, each subpath flattened within `tolerance`; dots are single points.
  // Kept between calls while a tolerance between half and twice the kept one is asked for.
  const std::vector<std::vector<Point>>& flattened(double tolerance) const;

 private:
  void push(const Command& c);
  std::vector<Command> commands_;
  Box bounds_;
  Point start_;
  std::uint64_t serial_;
  std::uint64_t version_ = 0;
  mutable std::vector<std::vector<Point>> flat_;
  mutable double flatTolerance_ = 0;
  mutable std::uint64_t flatVersion_ = ~0ull;
};

// The cubic pieces of an arc command from `from` (centre form, at most a quarter turn each).
std::vector<Bezier> arcBeziers(Point from, double radius, bool largeArc, bool sweep, Point to);

}  // namespace cw
