// Path data and transform texts of the scene: the number rules, a writer for loops and
// segments, and a reader that turns the texts back into geometry for hit tests and painters.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/geometry/bezier.h"

namespace cw {

// 4 decimals in the shortest form; magnitudes below 0.00005 (and non-finite values) are "0".
std::string sceneNumber(double value);
// 12 decimals in the shortest form, for the stage's view box, `--px` and grid, which must
// stay exact at any zoom; non-finite values are "0".
std::string preciseNumber(double value);
// Degrees with exactly 4 decimals, zeros kept ("90.0000", "-12.5000").
std::string sceneAngle(double degrees);

// Builds one path's data text command by command.
class PathWriter {
 public:
  void moveTo(Point p);
  void lineTo(Point p);
  void curveTo(Point c1, Point c2, Point end);
  // "L" to the end when the segment is straight, else "C".
  void segment(const Bezier& b);
  void close();
  // A zero-length subpath drawn with round caps: "M" to the point, then "h0".
  void dot(Point p);
  // An elliptical arc command with equal radii (used for the centre mark's circle).
  void arcTo(double radius, bool largeArc, bool sweep, Point end);
  const std::string& text() const { return text_; }
  std::string take() { return std::move(text_); }

 private:
  void command(char c);
  void point(Point p);
  std::string text_;
};

// Per loop "M" start, "L"/"C" per Bézier, "Z".
void appendLoop(PathWriter& w, std::span<const Bezier> loop);
void appendLoops(PathWriter& w, const std::vector<std::vector<Bezier>>& loops);
std::string loopsPathData(const std::vector<std::vector<Bezier>>& loops);
// A full circle about `centre` as four quarter Béziers, closed.
std::string circlePathData(Point centre, double radius);
// A polyline per stroke: "M" to the first point, "L" to each further one.
std::string polylinePathData(const std::vector<std::vector<Point>>& strokes);

// One drawing command as read back: a move, a line, a cubic or a close. Arcs and "h"/"v"
// are turned into these on reading.
struct PathCommand {
  char op = 'M';  // 'M', 'L', 'C', 'Z'
  Point c1, c2, p;
};
// Reads the subset of path data the scene writes (M L C Z H V h v A, absolute and
// relative where written). Unknown text ends the reading at that point.
std::vector<PathCommand> parsePathData(const std::string& d);

// The path as closed polylines (each subpath flattened with `tolerance` in its units);
// open subpaths are kept as they are, the caller decides whether to close them.
std::vector<std::vector<Point>> flattenPathData(const std::string& d, double tolerance);

// An SVG transform list ("translate(x,y)", "rotate(a)", "scale(sx,sy)", "matrix(a,b,c,d,e,f)")
// as one affine map from the element's coordinates to its parent's.
Transform parseTransform(const std::string& text);
// "translate(x,y) rotate(deg)" with the scene's number rules; parts that do nothing are
// still written so that a frame compares texts of one shape.
std::string translateRotate(Point at, double degrees);
// "matrix(a,b,c,d,e,f)" of the map p -> (a·x + c·y + e, b·x + d·y + f).
std::string matrixText(Point ex, Point ey, Point origin);

}  // namespace cw
