// A small supersampling rasteriser for stroked screen text images: every segment a
// rectangle, every stroke end a square cap, every corner a miter or bevel wedge, and a
// pixel's coverage the share of its sample points inside any of them.
#include "stroke_font_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cw::raster {

namespace {

constexpr int kSamples = 16;  // per pixel and axis
constexpr double kMiterLimit = 2;

using Polygon = std::vector<Point>;

// Convex polygons of either winding; points on an edge count as inside.
bool inside(const Polygon& polygon, Point p) {
  bool negative = false;
  bool positive = false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point a = polygon[i];
    const Point b = polygon[(i + 1) % polygon.size()];
    const double side = cross(b - a, p - a);
    negative = negative || side < 0;
    positive = positive || side > 0;
  }
  return !(negative && positive);
}

Point unit(Point v) {
  const double length = std::hypot(v.x, v.y);
  return {v.x / length, v.y / length};
}

// The outline of one stroke (a polyline) as convex pieces.
void strokePieces(const std::vector<Point>& points, double width, std::vector<Polygon>& out) {
  std::vector<Point> line;
  for (const Point& p : points)
    if (line.empty() || p.x != line.back().x || p.y != line.back().y) line.push_back(p);
  const double half = width / 2;
  if (line.size() == 1) {  // a zero-length stroke: its square caps make a square
    const Point c = line[0];
    out.push_back({{c.x - half, c.y - half},
                   {c.x + half, c.y - half},
                   {c.x + half, c.y + half},
                   {c.x - half, c.y + half}});
    return;
  }
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const Point a = line[i];
    const Point b = line[i + 1];
    const Point d = unit(b - a);
    const Point n{-d.y, d.x};
    const Point start = a - d * (i == 0 ? half : 0);
    const Point end = b + d * (i + 2 == line.size() ? half : 0);
    out.push_back({start + n * half, end + n * half, end - n * half, start - n * half});
  }
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    const Point v = line[i];
    const Point d1 = unit(v - line[i - 1]);
    const Point d2 = unit(line[i + 1] - v);
    const double turn = cross(d1, d2);
    if (std::fabs(turn) < 1e-12) continue;  // straight on, or straight back
    // The outer side of the corner is the one the path turns away from.
    const double side = turn > 0 ? -1 : 1;
    const Point o1 = v + Point{-d1.y, d1.x} * (half * side);
    const Point o2 = v + Point{-d2.y, d2.x} * (half * side);
    // The miter tip lies where the two outer edges meet, 1 / cos(turn / 2) half widths out.
    const double cosHalf = std::sqrt((1 + (d1.x * d2.x + d1.y * d2.y)) / 2);
    if (cosHalf > 0 && 1 / cosHalf <= kMiterLimit) {
      const Point tip = v + unit(o1 + o2 - v * 2) * (half / cosHalf);
      out.push_back({v, o1, tip, o2});
    } else {
      out.push_back({v, o1, o2});
    }
  }
}

}  // namespace

double Coverage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return cells[static_cast<std::size_t>(y) * width + x];
}

Coverage rasterise(const ScreenTextImage& image) {
  std::vector<Polygon> pieces;
  std::vector<Point> stroke;
  for (const ScenePath::Command& command : image.path.commands()) {
    if (command.op == ScenePath::Op::Move) {
      if (!stroke.empty()) strokePieces(stroke, image.lineWidth, pieces);
      stroke.assign(1, command.p);
    } else if (command.op == ScenePath::Op::Line) {
      stroke.push_back(command.p);
    }
  }
  if (!stroke.empty()) strokePieces(stroke, image.lineWidth, pieces);

  Coverage coverage{image.width, image.height,
                    std::vector<double>(static_cast<std::size_t>(image.width) * image.height)};
  // Each sample counts once, however many pieces hold it.
  std::vector<unsigned char> hit(coverage.cells.size() * kSamples * kSamples);
  const int across = image.width * kSamples;
  for (const Polygon& piece : pieces) {
    double x0 = piece[0].x, x1 = piece[0].x, y0 = piece[0].y, y1 = piece[0].y;
    for (const Point& p : piece) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    const int sx0 = std::max(0, static_cast<int>(std::floor(x0 * kSamples)));
    const int sx1 = std::min(across - 1, static_cast<int>(std::ceil(x1 * kSamples)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(y0 * kSamples)));
    const int sy1 =
        std::min(image.height * kSamples - 1, static_cast<int>(std::ceil(y1 * kSamples)));
    for (int sy = sy0; sy <= sy1; ++sy)
      for (int sx = sx0; sx <= sx1; ++sx) {
        const Point sample{(sx + 0.5) / kSamples, (sy + 0.5) / kSamples};
        if (inside(piece, sample)) hit[static_cast<std::size_t>(sy) * across + sx] = 1;
      }
  }
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      int count = 0;
      for (int sy = y * kSamples; sy < (y + 1) * kSamples; ++sy)
        for (int sx = x * kSamples; sx < (x + 1) * kSamples; ++sx)
          count += hit[static_cast<std::size_t>(sy) * across + sx];
      coverage.cells[static_cast<std::size_t>(y) * image.width + x] =
          static_cast<double>(count) / (kSamples * kSamples);
    }
  return coverage;
}

int differingPixels(const Coverage& a, const Coverage& b, double by) {
  int count = 0;
  for (int y = 0; y < std::max(a.height, b.height); ++y)
    for (int x = 0; x < std::max(a.width, b.width); ++x)
      count += std::fabs(a.at(x, y) - b.at(x, y)) > by;
  return count;
}

}  // namespace cw::raster
