// Path data and transform texts of the scene: writing with the scene's number rules and
// reading back the same subset.
#include "core/views/path_data.h"

#include <cctype>
#include <cmath>

#include "core/common/numbers.h"
#include "core/views/scene_path.h"

namespace cw {

// The cutoff 0.00005 is half of the last kept decimal, so a tiny value such as -0.00003 becomes a
// plain "0" here and cannot bring a sign with it. NaN and infinities take the same way out before
// formatFixed sees them.
std::string sceneNumber(double value) {
  if (!std::isfinite(value) || std::fabs(value) < 0.00005) return "0";
  return formatFixed(value, 4);
}

// There is no cutoff for small values as in sceneNumber: 0.00001 goes on to formatFixed with its
// digits intact.
std::string preciseNumber(double value) { return formatFixed(value, 12); }

// Works in whole ten-thousandths of a degree, so the four decimals come from integer division. For
// example -372.5 becomes -12.5 by fmod, then -125000 units, which splits into 12 and 5000 and
// gives "-12.5000".
std::string sceneAngle(double degrees) {
  if (!std::isfinite(degrees)) degrees = 0;
  // Angles come from drive forms that may have run for days; keep them in one turn so the
  // text stays short and the integer arithmetic below cannot overflow.
  degrees = std::fmod(degrees, 360.0);
  // Rounding comes after the reduction to one turn, so 359.99999 still comes out as "360.0000" and
  // not as zero.
  const double units = roundHalfUp(degrees * 10000);
  // The sign is taken from the rounded units: an angle of -0.00001 rounds to zero and gets no
  // minus.
  const bool negative = units < 0;
  const long long n = static_cast<long long>(std::fabs(units));
  std::string frac = std::to_string(n % 10000);
  // Restores the leading zeros that to_string drops: 5 units must read "0005", or 0.0005 degrees
  // would turn into 0.5.
  frac.insert(0, 4 - frac.size(), '0');
  std::string text = std::to_string(n / 10000) + "." + frac;
  return negative ? "-" + text : text;
}

void PathWriter::command(char c) { text_ += c; }

// No separator is written before or after the pair. The next command's letter ends the number, and
// callers that write several pairs after one letter put the space between them.
void PathWriter::point(Point p) {
  text_ += sceneNumber(p.x);
  text_ += ',';
  text_ += sceneNumber(p.y);
}

void PathWriter::moveTo(Point p) {
  command('M');
  point(p);
}

void PathWriter::lineTo(Point p) {
  command('L');
  point(p);
}

void PathWriter::curveTo(Point c1, Point c2, Point end) {
  command('C');
  point(c1);
  text_ += ' ';
  point(c2);
  text_ += ' ';
  point(end);
}

// The segment's own start p0 is not written, so the writer must already stand on it; otherwise the
// drawn shape differs from the Bézier.
void PathWriter::segment(const Bezier& b) {
  if (isStraight(b))
    lineTo(b.p3);
  else
    curveTo(b.p1, b.p2, b.p3);
}

void PathWriter::close() { command('Z'); }

void PathWriter::dot(Point p) {
  moveTo(p);
  text_ += "h0";
}

// With equal radii a rotation of the ellipse changes nothing, so it is always written as 0. The
// flags are set apart by spaces because the reader here takes each as an ordinary number.
void PathWriter::arcTo(double radius, bool largeArc, bool sweep, Point end) {
  command('A');
  text_ += sceneNumber(radius) + ',' + sceneNumber(radius) + " 0 " + (largeArc ? "1" : "0") + ' ' +
           (sweep ? "1" : "0") + ' ';
  point(end);
}

// Only the first segment's p0 is written, so the segments must join end to end. An empty loop adds
// nothing to the text.
void appendLoop(PathWriter& w, std::span<const Bezier> loop) {
  if (loop.empty()) return;
  w.moveTo(loop.front().p0);
  for (const Bezier& b : loop) w.segment(b);
  w.close();
}

void appendLoops(PathWriter& w, const std::vector<std::vector<Bezier>>& loops) {
  for (const std::vector<Bezier>& loop : loops) appendLoop(w, loop);
}

std::string loopsPathData(const std::vector<std::vector<Bezier>>& loops) {
  PathWriter w;
  appendLoops(w, loops);
  return w.take();
}

// cubicArc knows only a radius and two angles, so the arc is made about the origin and each Bézier
// is then moved to the centre.
std::string circlePathData(Point centre, double radius) {
  std::vector<Bezier> arc = cubicArc(radius, 0, 2 * kPi);
  for (Bezier& b : arc) b = transformed(b, Transform::translation(centre.x, centre.y));
  return loopsPathData({arc});
}

std::string polylinePathData(const std::vector<std::vector<Point>>& strokes) {
  PathWriter w;
  for (const std::vector<Point>& s : strokes) {
    // An empty stroke has no first point to move to. A stroke of one point leaves a lone "M".
    if (s.empty()) continue;
    w.moveTo(s.front());
    for (std::size_t i = 1; i < s.size(); ++i) w.lineTo(s[i]);
  }
  return w.take();
}

namespace {

// A cursor over a text of numbers and letters, used for path data and for the arguments of a
// transform. It keeps a reference, so the string must outlive it.
class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}
  void skip() {
    // The cast matters: isspace and isalpha are undefined for negative char values, which bytes
    // above 127 can be.
    while (i_ < s_.size() && (std::isspace(static_cast<unsigned char>(s_[i_])) || s_[i_] == ','))
      ++i_;
  }
  bool atEnd() {
    skip();
    return i_ >= s_.size();
  }
  bool atCommand() {
    skip();
    return i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]));
  }
  // Neither skips separators nor checks the end, so it may be called only right after atCommand
  // returned true.
  char command() { return s_[i_++]; }
  bool number(double& out) {
    skip();
    if (i_ >= s_.size()) return false;
    // A count of zero means that no number starts here. The cursor then stays at that text, and
    // the callers stop reading.
    const std::size_t read = readNumberPrefix(std::string_view(s_).substr(i_), out);
    i_ += read;
    return read > 0;
  }
  bool point(Point& p) { return number(p.x) && number(p.y); }

 private:
  const std::string& s_;
  std::size_t i_ = 0;
};

}  // namespace

std::vector<PathCommand> parsePathData(const std::string& d) {
  std::vector<PathCommand> out;
  Reader r(d);
  Point cur, start;
  char op = 0;
  while (!r.atEnd()) {
    // Without a new letter the previous command repeats, so "L1,2 3,4" gives two lines. Text that
    // starts with a number meets op 0 and ends the reading.
    if (r.atCommand()) op = r.command();
    PathCommand c;
    bool ok = true;
    switch (op) {
      case 'M':
      case 'm':
      case 'L':
      case 'l': {
        Point p;
        ok = r.point(p);
        if (!ok) break;
        if (op == 'm' || op == 'l') p = p + cur;
        c.op = (op == 'M' || op == 'm') ? 'M' : 'L';
        c.p = p;
        if (c.op == 'M') {
          start = p;
          op = (op == 'M') ? 'L' : 'l';  // further pairs are lines
        }
        cur = p;
        out.push_back(c);
        break;
      }
      case 'H':
      case 'h':
      case 'V':
      case 'v': {
        double v = 0;
        ok = r.number(v);
        if (!ok) break;
        Point p = cur;
        if (op == 'H') p.x = v;
        if (op == 'h') p.x += v;
        if (op == 'V') p.y = v;
        if (op == 'v') p.y += v;
        // Horizontal and vertical moves become full lines. The "h0" written by dot thus comes back
        // as a line of zero length on the same point.
        out.push_back({'L', {}, {}, p});
        cur = p;
        break;
      }
      case 'C':
      case 'c': {
        // All three points of a relative curve count from the segment's start, so cur may change
        // only after they have been converted.
        ok = r.point(c.c1) && r.point(c.c2) && r.point(c.p);
        if (!ok) break;
        if (op == 'c') {
          c.c1 = c.c1 + cur;
          c.c2 = c.c2 + cur;
          c.p = c.p + cur;
        }
        c.op = 'C';
        cur = c.p;
        out.push_back(c);
        break;
      }
      case 'A':
      case 'a': {
        double rx = 0, ry = 0, rot = 0, large = 0, sweep = 0;
        Point p;
        // ry and rot are read to step past them; the curve is built from rx alone, which fits the
        // equal radii and zero rotation that arcTo writes.
        ok = r.number(rx) && r.number(ry) && r.number(rot) && r.number(large) && r.number(sweep) &&
             r.point(p);
        if (!ok) break;
        if (op == 'a') p = p + cur;
        for (const Bezier& b : arcBeziers(cur, rx, large != 0, sweep != 0, p))
          out.push_back({'C', b.p1, b.p2, b.p3});
        cur = p;
        break;
      }
      case 'Z':
      case 'z':
        // The close carries the subpath's start, so flattening can add the closing edge without
        // looking back.
        out.push_back({'Z', {}, {}, start});
        cur = start;
        // A close takes no numbers, so it must not repeat: with op left at 'Z', a stray number
        // after it would never be consumed and the loop would not end.
        op = 0;
        break;
      default:
        ok = false;
    }
    // What was read before the bad spot is kept; a half-read command is dropped.
    if (!ok) break;
  }
  return out;
}

std::vector<std::vector<Point>> flattenPathData(const std::string& d, double tolerance) {
  std::vector<std::vector<Point>> out;
  Point cur;
  for (const PathCommand& c : parsePathData(d)) {
    if (c.op == 'M') {
      // Each move opens a new polyline. A later 'Z' appends the start again, so a closed triangle
      // comes back as four points with the last equal to the first.
      out.push_back({c.p});
    } else if (out.empty()) {
      out.push_back({cur});
    }
    if (c.op == 'L' || c.op == 'Z') {
      out.back().push_back(c.p);
    } else if (c.op == 'C') {
      const Bezier b{cur, c.c1, c.c2, c.p};
      // The length of the control polygon is never less than the curve's, so it is a cheap upper
      // bound for choosing the step count.
      const double hull = distance(cur, c.c1) + distance(c.c1, c.c2) + distance(c.c2, c.p);
      const double tol = tolerance > 0 ? tolerance : 1e-3;
      // The gap between a curve and its chords shrinks with the square of the number of pieces,
      // hence the root: a hull of 10 at tolerance 0.1 gives 10 pieces.
      int n = static_cast<int>(std::ceil(std::sqrt(hull / tol)));
      // At least one piece, so a curve shrunk to a point still adds its end. The cap of 64 wins
      // over the tolerance: a hull of 1000 at 0.1 would ask for 100.
      n = std::max(1, std::min(n, 64));
      // Starts at 1 because the polyline already ends on the curve's start.
      for (int i = 1; i <= n; ++i) out.back().push_back(bezierPoint(b, double(i) / n));
    }
    cur = c.p;
  }
  return out;
}

Transform parseTransform(const std::string& text) {
  // Starts as the identity, which is what an empty text returns. With "translate(10,0) rotate(90)"
  // the point (1,0) is first turned to (0,1) and then moved to (10,1).
  Transform total;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('(', i);
    if (open == std::string::npos) break;
    const std::size_t close = text.find(')', open);
    if (close == std::string::npos) break;
    std::string name = text.substr(i, open - i);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())))
      name.erase(0, 1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    const std::string args = text.substr(open + 1, close - open - 1);
    Reader r(args);
    std::vector<double> v;
    double x = 0;
    while (r.number(x)) v.push_back(x);
    // Stays the identity for an unknown name or too few arguments, so such an entry is passed over
    // and the rest of the list still counts.
    Transform t;
    if (name == "translate" && !v.empty()) {
      t = Transform::translation(v[0], v.size() > 1 ? v[1] : 0);
    } else if (name == "rotate" && !v.empty()) {
      t = Transform::rotation(v[0] * kPi / 180);
      // A turn about a given point: move that point to the origin, turn, move back.
      if (v.size() >= 3)
        t = Transform::translation(v[1], v[2]).after(t.after(Transform::translation(-v[1], -v[2])));
    } else if (name == "scale" && !v.empty()) {
      t.a = v[0];
      t.d = v.size() > 1 ? v[1] : v[0];
    } else if (name == "matrix" && v.size() == 6) {
      // SVG lists the matrix column by column, while Transform takes the x row before the y row,
      // so the second and third values change places.
      t = {v[0], v[2], v[1], v[3], v[4], v[5]};
    }
    // SVG lists apply right to left: the leftmost is outermost.
    total = total.after(t);
    i = close + 1;
  }
  return total;
}

std::string translateRotate(Point at, double degrees) {
  return "translate(" + sceneNumber(at.x) + "," + sceneNumber(at.y) + ") rotate(" +
         sceneAngle(degrees) + ")";
}

// ex and ey are where the map sends the unit vectors, without the origin's shift. A quarter turn
// moved to (5,6) has ex (0,1) and ey (-1,0) and gives "matrix(0,1,-1,0,5,6)".
std::string matrixText(Point ex, Point ey, Point origin) {
  return "matrix(" + sceneNumber(ex.x) + "," + sceneNumber(ex.y) + "," + sceneNumber(ey.x) + "," +
         sceneNumber(ey.y) + "," + sceneNumber(origin.x) + "," + sceneNumber(origin.y) + ")";
}

}  // namespace cw
