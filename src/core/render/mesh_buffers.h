// What the renderer puts in its vertex buffers, worked out on the CPU: a mesh's expanded
// face triangles with their flat normals and its feature lines as segments, and the
// decorations' triangles and dashed lines.
#pragma once

#include <vector>

#include "core/render/render_math.h"
#include "core/solids/solid_mesh.h"

namespace cw {

// Floats per vertex in each buffer.
inline constexpr int kFaceStride = 6;   // x, y, z, nx, ny, nz
inline constexpr int kLineStride = 3;   // x, y, z
inline constexpr int kDecorStride = 4;  // x, y, z, length along the line

// The unit normal of a counter-clockwise triangle; the zero vector for a degenerate one.
Vec3 triangleNormal(const Vec3& a, const Vec3& b, const Vec3& c);

// Three vertices per triangle, each carrying its triangle's normal, so faces shade flat and
// hard edges stay hard. Triangles naming a vertex the mesh does not have are left out.
std::vector<float> faceVertices(const SolidMesh& mesh);
// A segment between consecutive vertices of every feature edge, and the closing segment of
// a closed one.
std::vector<float> lineVertices(const SolidMesh& mesh);

// Decoration geometry in its own frame: `lines` as segment pairs with the running length
// along their polyline at each end (`lens`, for the screen-space dashes), and filled
// `tris` (markers, dots) as vertex triples.
struct DecorGeometry {
  std::vector<Vec3> lines;
  std::vector<double> lens;
  std::vector<Vec3> tris;
};

// Adds a polyline as segments, its length counted from its first point.
void addPolyline(DecorGeometry& decor, const std::vector<Vec3>& points, bool closed);

// The decoration's buffers: triangles at length 0, and the segments with their lengths.
std::vector<float> decorTriangleVertices(const DecorGeometry& decor);
std::vector<float> decorLineVertices(const DecorGeometry& decor);

}  // namespace cw
