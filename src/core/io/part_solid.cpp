// Solids of export parts, their layout on the build plate, and the STL and OBJ writers.
#include "core/io/part_solid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/common/numbers.h"

namespace cw {
namespace {

constexpr double kPlateGap = 5;          // mm between neighbouring parts
constexpr double kFinestExport = 0.005;  // mm: bounds the triangle count of any file
constexpr const char* kStlHeader = "Cogwright 3 STL";

Vertex3 facetNormal(const SolidMesh& m, const TriangleIndices& t) {
  const Vertex3 &a = m.positions[t[0]], &b = m.positions[t[1]], &c = m.positions[t[2]];
  const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
  const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(len > 0)) return {0, 0, 0};
  return {nx / len, ny / len, nz / len};
}

double unitScale(const ExportOptions& options) {
  return options.unitSystem == UnitSystem::Imperial ? 1 / 25.4 : 1;
}

// Little-endian whatever the host's order.
void putU32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFFu);
}

void putFloat(std::string& out, double v) {
  const float f = static_cast<float>(v);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  putU32(out, bits);
}

// Every run of white space becomes one "_".
std::string objName(const std::string& name) {
  std::string out;
  bool inRun = false;
  for (const char ch : name) {
    const bool space =
        ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
    if (!space) {
      out += ch;
      inRun = false;
    } else if (!inRun) {
      out += '_';
      inRun = true;
    }
  }
  return out;
}

}  // namespace

SolidMesh partSolid(const ExportPart& part, double tol) {
  if (part.sprocket) return sprocketSolid(*part.sprocket, tol);
  if (part.link) return linkSolid(part.link->kind, part.link->chain, tol);
  if (part.belt) return beltStrip(*part.belt, tol);
  if (part.solid) return extrudeSolid(*part.solid, part.thickness, tol);
  SolidSource plain;
  plain.teeth = part.localLoops;
  return extrudeSolid(plain, part.thickness, tol);
}

std::size_t estimateTriangles(const ExportPart& part, double tol) {
  double n = 0;
  if (part.sprocket) {
    n = sprocketTriangleEstimate(*part.sprocket, tol);
  } else if (part.link) {
    n = linkTriangleEstimate(part.link->kind, part.link->chain, tol);
  } else if (part.belt) {
    n = beltStripTriangleEstimate(*part.belt, tol);
  } else if (part.solid) {
    n = extrudeTriangleEstimate(*part.solid, part.thickness, tol);
  } else {
    SolidSource plain;
    plain.teeth = part.localLoops;
    n = extrudeTriangleEstimate(plain, part.thickness, tol);
  }
  if (!(n > 0)) return 0;
  return static_cast<std::size_t>(
      std::min(std::round(n), double(std::numeric_limits<std::size_t>::max() / 2)));
}

std::optional<double> finestToleranceWithin(const ExportPart& part, std::size_t budget,
                                            double tol) {
  constexpr double kCoarsest = 1;  // mm
  constexpr int kNarrowing = 6;    // halvings of the ratio between the last two tolerances
  double fits = std::max(solidTolerance(tol), 0.0001);
  double over = 0;
  while (estimateTriangles(part, fits) > budget) {
    if (fits >= kCoarsest) return std::nullopt;
    over = fits;
    fits = std::min(2 * fits, kCoarsest);
  }
  if (over == 0) return fits;
  for (int k = 0; k < kNarrowing; ++k) {
    const double mid = std::sqrt(over * fits);
    (estimateTriangles(part, mid) > budget ? over : fits) = mid;
  }
  return fits;
}

double meshExportTolerance(const ExportOptions& options) {
  const double c = options.tolerance && *options.tolerance > 0 ? *options.tolerance : 0.01;
  return std::max(kFinestExport, c);
}

std::vector<SolidMesh> plateMeshes(const std::vector<ExportPart>& parts,
                                   const ExportOptions& options) {
  const double tol = meshExportTolerance(options);
  std::vector<SolidMesh> meshes;
  meshes.reserve(parts.size());
  double x = 0;
  for (const ExportPart& part : parts) {
    SolidMesh mesh = partSolid(part, tol);
    if (!mesh.positions.empty()) {
      double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, z0 = x0;
      for (const Vertex3& v : mesh.positions) {
        x0 = std::min(x0, v[0]);
        x1 = std::max(x1, v[0]);
        z0 = std::min(z0, v[2]);
      }
      for (Vertex3& v : mesh.positions) {
        v[0] += x - x0;
        v[2] -= z0;
      }
      x += (x1 - x0) + kPlateGap;
    }
    meshes.push_back(std::move(mesh));
  }
  return meshes;
}

std::string stlData(const std::vector<ExportPart>& parts, const ExportOptions& options) {
  const std::vector<SolidMesh> meshes = plateMeshes(parts, options);
  const double u = unitScale(options);
  std::size_t count = 0;
  for (const SolidMesh& m : meshes) count += m.triangles.size();
  std::string out(80, '\0');
  std::memcpy(out.data(), kStlHeader, std::strlen(kStlHeader));
  out.reserve(84 + 50 * count);
  putU32(out, static_cast<std::uint32_t>(
                  std::min<std::size_t>(count, std::numeric_limits<std::uint32_t>::max())));
  for (const SolidMesh& m : meshes) {
    for (const TriangleIndices& t : m.triangles) {
      const Vertex3 n = facetNormal(m, t);
      for (const double c : n) putFloat(out, c);
      for (const std::uint32_t i : t)
        for (const double c : m.positions[i]) putFloat(out, c * u);
      out += '\0';
      out += '\0';
    }
  }
  return out;
}

std::string objText(const std::vector<ExportPart>& parts, const ExportOptions& options) {
  const std::vector<SolidMesh> meshes = plateMeshes(parts, options);
  const double u = unitScale(options);
  std::string out = "# Cogwright 3 OBJ (";
  out += options.unitSystem == UnitSystem::Imperial ? "inches" : "millimetres";
  out += ")\n";
  std::size_t vertexBase = 1, normalBase = 1;
  for (std::size_t p = 0; p < meshes.size(); ++p) {
    const SolidMesh& m = meshes[p];
    out += "o " + objName(parts[p].name) + "\n";
    for (const Vertex3& v : m.positions)
      out += "v " + formatFixed(v[0] * u, 5) + " " + formatFixed(v[1] * u, 5) + " " +
             formatFixed(v[2] * u, 5) + "\n";
    for (const TriangleIndices& t : m.triangles) {
      const Vertex3 n = facetNormal(m, t);
      out += "vn " + formatFixed(n[0], 5) + " " + formatFixed(n[1], 5) + " " +
             formatFixed(n[2], 5) + "\n";
    }
    for (std::size_t k = 0; k < m.triangles.size(); ++k) {
      const TriangleIndices& t = m.triangles[k];
      const std::string normal = std::to_string(normalBase + k);
      out += "f";
      for (const std::uint32_t i : t) out += " " + std::to_string(vertexBase + i) + "//" + normal;
      out += "\n";
    }
    vertexBase += m.positions.size();
    normalBase += m.triangles.size();
  }
  return out;
}

}  // namespace cw
