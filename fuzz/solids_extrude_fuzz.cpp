// Feeds arbitrary outlines, tooth forms, face widths and tolerances to the triangulator and
// the extrusion. Any input: indices in range and every coordinate finite. Star-shaped teeth
// around straight round holes (a wheel that can be built): a closed, outward solid.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "core/solids/extrude_solid.h"
#include "core/solids/triangulate.h"

#include "fuzz_checks.h"

namespace {

using namespace cw;

using cw::fuzz::check;

// Turns the input bytes into a SolidSource and puts it through extrudeSolid in one of two ways,
// picked by the first byte. An even byte builds loops of grid points, which also go to the
// triangulator, and asks only for indices in range and finite coordinates. An odd byte builds a
// toothed outline with round holes and, for a positive thickness, also asks for a closed surface.
// One cursor hands out the bytes in order, giving 0 past the end, so adding, dropping or moving a
// read changes what stored inputs mean.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t next() { return at < size ? data[at++] : 0; }
  bool done() const { return at >= size; }
};

std::vector<Bezier> polygonLoop(const std::vector<Point>& pts) {
  std::vector<Bezier> loop;
  // The modulo joins the last point to the first, so n points give n segments and callers do not
  // repeat the first point.
  for (std::size_t i = 0; i < pts.size(); ++i)
    loop.push_back(straightSegment(pts[i], pts[(i + 1) % pts.size()]));
  return loop;
}

void checkMesh(const SolidMesh& m) {
  for (const Vertex3& v : m.positions)
    for (const double c : v) check(std::isfinite(c));
  for (const TriangleIndices& t : m.triangles)
    for (const std::uint32_t i : t) check(i < m.positions.size());
  for (const SolidEdge& e : m.edges)
    for (const std::uint32_t i : e.ids) check(i < m.positions.size());
}

// An edge may be walked once in each direction: a repeat trips the first check, a missing partner
// the second. The sum of a · (b × c) is six times the signed volume, positive when the triangles
// face outward.
void checkClosed(const SolidMesh& m) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
  double volume = 0;
  for (const TriangleIndices& t : m.triangles) {
    for (int e = 0; e < 3; ++e) check(++directed[{t[e], t[(e + 1) % 3]}] == 1);
    const Vertex3 &a = m.positions[t[0]], &b = m.positions[t[1]], &c = m.positions[t[2]];
    volume += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
              a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  for (const auto& [edge, count] : directed) check(directed.count({edge.second, edge.first}) == 1);
  check(volume > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in{data, size};
  const std::uint8_t mode = in.next();
  SolidSource src;
  src.helix.form = static_cast<HelixForm>(in.next() % 4);
  src.helix.angle = (in.next() % 90) * kPi / 180;
  src.helix.hand = in.next() % 2 ? Hand::Left : Hand::Right;
  if (in.next() % 2) src.helix.gap = (in.next() - 16) * 0.25;
  // Runs from -4 to 123.5, so zero and negative widths are tried too.
  const double thickness = (static_cast<int>(in.next()) - 8) * 0.5;
  const double tol = in.next() * 0.0005;
  src.radius = in.next() * 0.2;

  if (mode % 2 == 0) {
    // Anything: loops of grid points, holes anywhere, the rack flag as it comes.
    src.rack = in.next() % 2;
    const int loops = 1 + in.next() % 4;
    std::vector<double> coords;
    std::vector<std::size_t> holeStarts;
    for (int l = 0; l < loops && !in.done(); ++l) {
      const int n = 3 + in.next() % 40;
      std::vector<Point> pts;
      // Hole starts count points, not numbers, and are taken before the loop's own points go in:
      // after a first loop of 5 points, coords holds 10 numbers and the hole starts at 5.
      if (l > 0) holeStarts.push_back(coords.size() / 2);
      for (int k = 0; k < n; ++k) {
        // Braces fix the order of the two reads, x then y. Each lies on a quarter grid from -32 to
        // 31.75, so repeated and collinear points come up easily.
        const Point p{(in.next() - 128) * 0.25, (in.next() - 128) * 0.25};
        pts.push_back(p);
        coords.push_back(p.x);
        coords.push_back(p.y);
      }
      (l == 0 ? src.teeth : src.plain).push_back(polygonLoop(pts));
    }
    for (const TriangleIndices& t : triangulatePolygon(coords, holeStarts))
      for (const std::uint32_t i : t) check(i < coords.size() / 2);
    checkMesh(extrudeSolid(src, thickness, tol));
    return 0;
  }

  // A wheel that can be built: star-shaped teeth between radii 10 and 20, round holes
  // within radius 9.
  const int n = 3 + in.next() % 60;
  std::vector<Point> teeth;
  for (int k = 0; k < n; ++k) {
    const double r = 10 + in.next() * (10.0 / 255);
    const double a = 2 * kPi * k / n;
    teeth.push_back({r * std::cos(a), r * std::sin(a)});
  }
  src.teeth.push_back(polygonLoop(teeth));
  src.radius = 15;
  src.groove.r = in.next() * (20.0 / 255);
  const int holes = in.next() % 4;
  for (int h = 0; h < holes; ++h) {
    const double r = 0.5 + in.next() * (1.5 / 255);
    const double a = 2 * kPi * h / std::max(1, holes);
    // At most three holes, of radius 2 or less: a single one is centred, more sit 5 from the
    // centre. Three centres are about 8.7 apart, so the holes do not overlap.
    const double c = holes == 1 ? 0 : 5;
    src.plain.push_back(transformedChain(cubicArc(r, 0, 2 * kPi),
                                         Transform::translation(c * std::cos(a), c * std::sin(a))));
  }
  const SolidMesh mesh = extrudeSolid(src, thickness, tol);
  checkMesh(mesh);
  if (thickness > 0) checkClosed(mesh);
  return 0;
}
