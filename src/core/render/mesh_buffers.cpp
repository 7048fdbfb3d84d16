// Vertex data of meshes and decorations.
#include "core/render/mesh_buffers.h"

#include <cmath>

namespace cw {

Vec3 triangleNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = cross(subtract(b, a), subtract(c, a));
  const double len = length(n);
  // Written as a negated test so that a NaN length also gives the zero vector; dividing by any of
  // these lengths would put NaN or meaningless values in the buffer.
  if (!(len > 0) || !std::isfinite(len)) return {0, 0, 0};
  return scaled(n, 1 / len);
}

namespace {

void pushVertex(std::vector<float>& out, const Vec3& p) {
  for (double v : p) out.push_back(static_cast<float>(v));
}

}  // namespace

std::vector<float> faceVertices(const SolidMesh& mesh) {
  std::vector<float> out;
  out.reserve(mesh.triangles.size() * 3 * kFaceStride);
  const std::size_t count = mesh.positions.size();
  for (const TriangleIndices& t : mesh.triangles) {
    // Skipped triangles make the reservation above an upper bound, so the vertex count must come
    // from the returned size and not from the mesh's triangle count.
    if (t[0] >= count || t[1] >= count || t[2] >= count) continue;
    const Vec3& a = mesh.positions[t[0]];
    const Vec3& b = mesh.positions[t[1]];
    const Vec3& c = mesh.positions[t[2]];
    const Vec3 n = triangleNormal(a, b, c);
    for (const Vec3* p : {&a, &b, &c}) {
      pushVertex(out, *p);
      pushVertex(out, n);
    }
  }
  return out;
}

std::vector<float> lineVertices(const SolidMesh& mesh) {
  std::vector<float> out;
  const std::size_t count = mesh.positions.size();
  auto segment = [&](std::uint32_t i, std::uint32_t j) {
    if (i >= count || j >= count) return;
    pushVertex(out, mesh.positions[i]);
    pushVertex(out, mesh.positions[j]);
  };
  for (const SolidEdge& edge : mesh.edges) {
    const std::vector<std::uint32_t>& ids = edge.ids;
    // Starting at 1 makes an edge with no vertex or just one produce nothing, without an unsigned
    // size − 1 wrapping round.
    for (std::size_t k = 1; k < ids.size(); ++k) segment(ids[k - 1], ids[k]);
    // A closed edge of two vertices would only draw its single segment again, backwards. Ids 4, 5,
    // 6 closed give 4–5, 5–6 and 6–4.
    if (edge.closed && ids.size() > 2) segment(ids.back(), ids.front());
  }
  return out;
}

// Points and lengths are pushed in pairs, which keeps both arrays index for index. The closed
// triangle (0,0,0), (3,0,0), (3,4,0) gets lengths 0, 3, 3, 7, 7, 12. The count restarts at 0 on
// each call, so every polyline begins its own dash pattern.
void addPolyline(DecorGeometry& decor, const std::vector<Vec3>& points, bool closed) {
  double run = 0;
  auto segment = [&](const Vec3& a, const Vec3& b) {
    const double len = length(subtract(b, a));
    decor.lines.push_back(a);
    decor.lens.push_back(run);
    run += len;
    decor.lines.push_back(b);
    decor.lens.push_back(run);
  };
  for (std::size_t k = 1; k < points.size(); ++k) segment(points[k - 1], points[k]);
  if (closed && points.size() > 2) segment(points.back(), points.front());
}

std::vector<float> decorTriangleVertices(const DecorGeometry& decor) {
  std::vector<float> out;
  // Integer division drops an incomplete last triangle: 7 points give 6.
  const std::size_t whole = decor.tris.size() / 3 * 3;
  out.reserve(whole * kDecorStride);
  for (std::size_t k = 0; k < whole; ++k) {
    pushVertex(out, decor.tris[k]);
    out.push_back(0);
  }
  return out;
}

std::vector<float> decorLineVertices(const DecorGeometry& decor) {
  std::vector<float> out;
  const std::size_t whole = decor.lines.size() / 2 * 2;
  out.reserve(whole * kDecorStride);
  for (std::size_t k = 0; k < whole; ++k) {
    pushVertex(out, decor.lines[k]);
    // Lines added without matching lengths get 0 instead of a read past the end.
    out.push_back(static_cast<float>(k < decor.lens.size() ? decor.lens[k] : 0));
  }
  return out;
}

}  // namespace cw
