// Sprockets: the chamfer cone, side wall, hub and holes; chain links: plates, rollers and
// pins as separate prisms.
#include "core/solids/sprocket_solid.h"

#include <algorithm>
#include <cmath>

#include "core/solids/mesh_builder.h"

namespace cw {
namespace {

// mm: every chamfered point keeps a band this high, and a hub stands out at least this far
constexpr double kMinDepth = 0.001;

struct HoleRun {
  std::vector<Point> pts;  // clockwise
  bool throughHub = false;
  VertexIds lower, upper;
};

}  // namespace

SolidMesh sprocketSolid(const SprocketSource& src, double tol) {
  const double eps = solidTolerance(tol);
  const double b = std::max(1e-6, std::isfinite(src.body) ? src.body : 0);
  const std::vector<Point> outline = flatLoop(src.outline, eps, true);
  if (outline.empty()) return {};
  const double gamma = std::clamp(std::isfinite(src.chamfer) ? src.chamfer : 0, 0.0, 1.4);
  const double tanG = std::tan(gamma);

  // The chamfer cone: each point's depth below the face, and where it meets the face.
  std::vector<double> depth(outline.size(), 0);
  std::vector<Point> facePts = outline;
  double innermost = 1e300;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const double rho = norm(outline[i]);
    if (gamma > 0) {
      const double d = std::min(0.45 * b, std::max(0.0, rho - src.rStart) * tanG);
      depth[i] = std::max(kMinDepth, d);
      if (d > kMinDepth) facePts[i] = outline[i] * ((rho - d / tanG) / rho);
    }
    innermost = std::min(innermost, norm(facePts[i]));
  }

  // The hub, when it stands out of the body and fits inside the face.
  bool hub = false;
  double hubR = 0, hubBottom = -b / 2, hubTop = b / 2;
  if (src.hub && src.hub->r > 0 && src.hub->side != HubSide::None && src.hub->width > b + 1e-9 &&
      src.hub->r < innermost && std::isfinite(src.hub->width)) {
    hub = true;
    hubR = src.hub->r;
    const bool both = src.hub->side == HubSide::Both;
    hubBottom = both ? -src.hub->width / 2 : -b / 2;
    hubTop = both ? src.hub->width / 2 : -b / 2 + src.hub->width;
    // A side the hub stands out of by less than the thinnest band would get a wall with no
    // height: that side is the body's face, and the hub stays only where it stands out.
    if (hubBottom > -b / 2 - kMinDepth) hubBottom = -b / 2;
    if (hubTop < b / 2 + kMinDepth) hubTop = b / 2;
    hub = hubBottom < -b / 2 || hubTop > b / 2;
    if (!hub) hubR = 0;
  }
  const bool below = hub && hubBottom < -b / 2;
  const bool above = hub && hubTop > b / 2;

  std::vector<HoleRun> holes;
  for (const auto& loop : src.holes) {
    HoleRun h;
    h.pts = flatLoop(loop, eps, false);
    if (h.pts.empty()) continue;
    bool inside = hub, outside = true;
    for (const Point& p : h.pts) {
      const double r = norm(p);
      inside = inside && r < hubR - 1e-9;
      outside = outside && r > hubR + 1e-9;
    }
    if (hub && !inside && !outside) continue;  // straddles the hub circle
    h.throughHub = inside;
    holes.push_back(std::move(h));
  }

  MeshBuilder m;
  // Side wall, and with a chamfer the two cone bands up to the faces.
  std::vector<double> zLow(outline.size()), zHigh(outline.size());
  for (std::size_t i = 0; i < outline.size(); ++i) {
    zLow[i] = -b / 2 + depth[i];
    zHigh[i] = b / 2 - depth[i];
  }
  const VertexIds wallLow = m.ring(outline, zLow), wallHigh = m.ring(outline, zHigh);
  m.band(wallLow, wallHigh);
  VertexIds faceLow = wallLow, faceHigh = wallHigh;
  if (gamma > 0) {
    faceLow = m.ring(facePts, -b / 2);
    faceHigh = m.ring(facePts, b / 2);
    m.band(faceLow, wallLow);
    m.band(wallHigh, faceHigh);
    m.edge(wallLow, true);
    m.edge(wallHigh, true);
  }
  m.edge(faceLow, true);
  m.edge(faceHigh, true);
  for (const std::size_t i : cornerIndices(outline)) {
    if (gamma > 0)
      m.edge({faceLow[i], wallLow[i], wallHigh[i], faceHigh[i]}, false);
    else
      m.edge({wallLow[i], wallHigh[i]}, false);
  }

  // Hub bands, clockwise circles seen as holes of the faces they leave.
  std::vector<Point> hubCircle;
  VertexIds hubBottomRing, hubTopRing, hubAtLow, hubAtHigh;
  if (hub) {
    hubCircle = circlePoints(hubR, circlePointCount(hubR, eps, 24, 360));
    if (below) {
      hubBottomRing = m.ring(hubCircle, hubBottom);
      hubAtLow = m.ring(hubCircle, -b / 2);
      m.band(hubBottomRing, hubAtLow);
      m.edge(hubBottomRing, true);
      m.edge(hubAtLow, true);
    }
    if (above) {
      hubAtHigh = m.ring(hubCircle, b / 2);
      hubTopRing = m.ring(hubCircle, hubTop);
      m.band(hubAtHigh, hubTopRing);
      m.edge(hubAtHigh, true);
      m.edge(hubTopRing, true);
    }
  }

  for (HoleRun& h : holes) {
    const double z0 = h.throughHub ? hubBottom : -b / 2, z1 = h.throughHub ? hubTop : b / 2;
    h.lower = m.ring(h.pts, z0);
    h.upper = m.ring(h.pts, z1);
    m.band(h.lower, h.upper);
    m.edge(h.lower, true);
    m.edge(h.upper, true);
    for (const std::size_t i : cornerIndices(h.pts)) m.edge({h.lower[i], h.upper[i]}, false);
  }

  auto reversed = [](VertexIds ids) {
    std::reverse(ids.begin(), ids.end());
    return ids;
  };
  std::vector<VertexIds> lowFace{faceLow}, highFace{faceHigh}, hubLow, hubHigh;
  if (below) {
    lowFace.push_back(reversed(hubAtLow));
    hubLow.push_back(hubBottomRing);
  }
  if (above) {
    highFace.push_back(reversed(hubAtHigh));
    hubHigh.push_back(hubTopRing);
  }
  for (const HoleRun& h : holes) {
    if (!h.throughHub || !below) lowFace.push_back(h.lower);
    if (!h.throughHub || !above) highFace.push_back(h.upper);
    if (h.throughHub && below) hubLow.push_back(h.lower);
    if (h.throughHub && above) hubHigh.push_back(h.upper);
  }
  m.face(lowFace, false);
  m.face(highFace, true);
  if (below) m.face(hubLow, false);
  if (above) m.face(hubHigh, true);
  m.mesh.z0 = below ? hubBottom : -b / 2;
  m.mesh.z1 = above ? hubTop : b / 2;
  return std::move(m.mesh);
}

// The same decisions as sprocketSolid (whether the cone, the hub's sides, where each hole
// runs), taken on the loops' Bézier end points instead of their flattened points.
double sprocketTriangleEstimate(const SprocketSource& src, double tol) {
  const double eps = solidTolerance(tol);
  const double b = std::max(1e-6, std::isfinite(src.body) ? src.body : 0);
  const double n = loopPointEstimate(src.outline, eps);
  if (n < 3) return 0;
  const double gamma = std::clamp(std::isfinite(src.chamfer) ? src.chamfer : 0, 0.0, 1.4);
  const RadiusRange outline = endPointRadii(src.outline);
  const double innermost =
      gamma > 0 && outline.hi > src.rStart ? std::min(outline.lo, src.rStart) : outline.lo;
  bool below = false, above = false;
  double hubR = 0;
  if (src.hub && src.hub->r > 0 && src.hub->side != HubSide::None && src.hub->width > b + 1e-9 &&
      src.hub->r < innermost && std::isfinite(src.hub->width)) {
    const bool both = src.hub->side == HubSide::Both;
    below = both && src.hub->width / 2 > b / 2 + kMinDepth;
    above = (both ? src.hub->width / 2 : -b / 2 + src.hub->width) > b / 2 + kMinDepth;
    if (below || above) hubR = src.hub->r;
  }
  const bool hub = below || above;
  const double c = hub ? circlePointCount(hubR, eps, 24, 360) : 0;

  double walls = 2 * n * (gamma > 0 ? 3 : 1) + 2 * c * ((below ? 1 : 0) + (above ? 1 : 0));
  // Points and holes of the body's low and high faces and of the hub's end faces.
  double lowPoints = n + (below ? c : 0), lowHoles = below ? 1 : 0;
  double highPoints = n + (above ? c : 0), highHoles = above ? 1 : 0;
  double hubPoints = c, hubHoles = 0;
  for (const auto& loop : src.holes) {
    const double h = loopPointEstimate(loop, eps);
    if (h < 3) continue;
    const RadiusRange r = endPointRadii(loop);
    const bool inside = hub && r.hi<hubR - 1e-9, outside = r.lo> hubR + 1e-9;
    if (hub && !inside && !outside) continue;
    walls += 2 * h;
    if (!inside || !below) lowPoints += h, ++lowHoles;
    if (!inside || !above) highPoints += h, ++highHoles;
    if (inside) hubPoints += h, ++hubHoles;
  }
  double faces = faceTriangleCount(lowPoints, lowHoles) + faceTriangleCount(highPoints, highHoles);
  const double hubFaces = (below ? 1 : 0) + (above ? 1 : 0);
  faces += hubFaces * faceTriangleCount(hubPoints, hubHoles);
  return walls + faces;
}

SolidMesh linkSolid(LinkKind kind, const ChainSpec& chain, double tol) {
  const double eps = solidTolerance(tol);
  const double b1 = chain.b1, t = chain.t, p = chain.p;
  if (!(b1 > 0) || !(t > 0) || !(p > 0)) return {};
  const bool outer = kind == LinkKind::Outer;
  const double plateDepth = outer ? chain.hOuter : chain.hInner;
  const std::vector<Point> plate =
      flatLoop(linkPlate(p, plateDepth, outer ? kOuterPlateWaist : kInnerPlateWaist), eps, true);
  if (plate.empty()) return {};
  std::vector<Point> mirrored;
  for (auto it = plate.rbegin(); it != plate.rend(); ++it) mirrored.push_back({it->x, -it->y});

  MeshBuilder m;
  const double inner = outer ? b1 / 2 + t : b1 / 2;  // the plate's face towards the middle
  m.prism(plate, inner, inner + t);
  m.prism(mirrored, -inner - t, -inner);
  const double r = outer ? chain.pin / 2 : chain.d1 / 2;
  const double h = outer ? b1 / 2 + 2.15 * t : b1 / 2 - 0.1 * t;
  const int count = circlePointCount(r, eps, 12, 180);
  for (const double x : {0.0, p}) m.prism(circlePoints(r, count, {x, 0}), -h, h);
  m.mesh.z0 = -(inner + t);
  m.mesh.z1 = inner + t;
  if (outer) {
    m.mesh.z0 = std::min(m.mesh.z0, -h);
    m.mesh.z1 = std::max(m.mesh.z1, h);
  }
  return std::move(m.mesh);
}

// Each prism of n points: 2n wall triangles and n − 2 in each end.
double linkTriangleEstimate(LinkKind kind, const ChainSpec& chain, double tol) {
  const double eps = solidTolerance(tol);
  if (!(chain.b1 > 0) || !(chain.t > 0) || !(chain.p > 0)) return 0;
  const bool outer = kind == LinkKind::Outer;
  const double plate = loopPointEstimate(linkPlate(chain.p, outer ? chain.hOuter : chain.hInner,
                                                   outer ? kOuterPlateWaist : kInnerPlateWaist),
                                         eps);
  if (plate < 3) return 0;
  const double r = outer ? chain.pin / 2 : chain.d1 / 2;
  const double round = circlePointCount(r, eps, 12, 180);
  return 2 * (4 * plate - 4) + 2 * (4 * round - 4);
}

}  // namespace cw
