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

// Turns export parts into triangle meshes, stands them in a row on the build plate and writes them
// as binary STL or OBJ. A writer's plan() walks the parts and only estimates their triangles to
// foresee the file size; write() walks them again, builds all the meshes through plateMeshes and
// streams the text. Both take their tolerance from meshExportTolerance, so the estimate and the
// file speak of the same meshes. Coordinates stay in millimetres until a writer scales them as it
// puts them out.
constexpr double kPlateGap = 5;          // mm between neighbouring parts
constexpr double kFinestExport = 0.005;  // mm: bounds the triangle count of any file
// Must fit in the 80 bytes of the STL header, and must not begin with "solid", the word that marks
// a text STL.
constexpr const char* kStlHeader = "Cogwright 3 STL";

// The normalised cross product of the edges a→b and a→c, so the corner order decides its side:
// (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
Vertex3 facetNormal(const SolidMesh& m, const TriangleIndices& t) {
  const Vertex3 &a = m.positions[t[0]], &b = m.positions[t[1]], &c = m.positions[t[2]];
  const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
  const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  // Written as a negation so that NaN is caught along with zero: a triangle without area gets a
  // zero normal instead of a division by zero.
  if (!(len > 0)) return {0, 0, 0};
  return {nx / len, ny / len, nz / len};
}

// The factor from millimetres to file units: 50.8 mm is written as 2 in the imperial system.
double unitScale(const ExportOptions& options) {
  return options.unitSystem == UnitSystem::Imperial ? 1 / 25.4 : 1;
}

// Little-endian whatever the host's order.
void putU32(std::string& out, std::uint32_t v) {
  // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFFu);
}

// Narrows to the 32-bit float STL stores and copies its bits, since reading them through a cast
// pointer would be undefined. 1.0 has the bits 0x3F800000 and goes out as 00 00 80 3F.
void putFloat(std::string& out, double v) {
  const float f = static_cast<float>(v);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  putU32(out, bits);
}

// Every run of white space becomes one "_".
std::string objName(const std::string& name) {
  std::string out;
  // True while inside a run, so "a \t b" becomes "a_b"; a run at either end also leaves one "_".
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
  // The first source that is set wins. estimateTriangles tests them in the same order and must
  // keep doing so, or it would count a different solid from the one built here.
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
  // NaN fails this test too and counts as no triangles.
  if (!(n > 0)) return 0;
  // Converting a double beyond the range of size_t is undefined. The cap is half the maximum
  // because the maximum itself can round up to a double just outside the range.
  return static_cast<std::size_t>(
      std::min(std::round(n), double(std::numeric_limits<std::size_t>::max() / 2)));
}

std::optional<double> finestToleranceWithin(const ExportPart& part, std::size_t budget,
                                            double tol) {
  constexpr double kCoarsest = 1;  // mm
  constexpr int kNarrowing = 6;    // halvings of the ratio between the last two tolerances
  double fits = std::max(solidTolerance(tol), 0.0001);
  // The last tolerance that was too fine; 0 means that none has failed yet.
  double over = 0;
  while (estimateTriangles(part, fits) > budget) {
    if (fits >= kCoarsest) return std::nullopt;
    over = fits;
    // Clamped so that 1 mm itself is tried before giving up: 0.6 is followed by 1, not 1.2.
    fits = std::min(2 * fits, kCoarsest);
  }
  if (over == 0) return fits;
  // Here `over` exceeds the budget, `fits` keeps within it, and their ratio is at most 2. Each
  // step takes the square root of that ratio; after six it is at most 2^(1/64), so the result is
  // within about 1.1 % of the finest estimate that fits.
  for (int k = 0; k < kNarrowing; ++k) {
    // The geometric mean, 0.01414 between 0.01 and 0.02. It replaces whichever bound it agrees
    // with, so `fits` has passed the estimate whenever it is returned.
    const double mid = std::sqrt(over * fits);
    (estimateTriangles(part, mid) > budget ? over : fits) = mid;
  }
  return fits;
}

double meshExportTolerance(const ExportOptions& options) {
  // Unset, zero and negative tolerances count as 0.01; a set 0.002 is then raised to 0.005.
  const double c = options.tolerance && *options.tolerance > 0 ? *options.tolerance : 0.01;
  return std::max(kFinestExport, c);
}

std::vector<SolidMesh> plateMeshes(const PartWalk& parts, const ExportOptions& options,
                                   std::vector<std::string>* names) {
  const double tol = meshExportTolerance(options);
  std::vector<SolidMesh> meshes;
  double x = 0;
  parts([&](const ExportPart& part) {
    // Noted even when the mesh turns out empty, so that names[i] belongs to meshes[i].
    if (names) names->push_back(part.name);
    SolidMesh mesh = partSolid(part, tol);
    // An empty mesh has no bounds: its infinite limits would spoil x for the parts after it. It
    // takes no room and no gap.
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
      // Parts 20 and 30 mm wide stand at 0–20 and 25–55, and the next one starts at 60.
      x += (x1 - x0) + kPlateGap;
    }
    meshes.push_back(std::move(mesh));
  });
  return meshes;
}

std::vector<SolidMesh> plateMeshes(const std::vector<ExportPart>& parts,
                                   const ExportOptions& options) {
  return plateMeshes(walkOver(parts), options);
}

namespace {

// STL and OBJ hold the selected object's solids, a few parts at most: they are built whole,
// within the size the plan estimated from their triangle counts (without building them),
// and only the file is streamed.
class SolidWriter : public PartsWriter {
 public:
  explicit SolidWriter(const ExportOptions& options) : options_(options) {}

  ExportPlan plan(const PartWalk& parts) override {
    std::size_t count = 0;
    std::uint64_t triangles = 0, named = 0;
    // The same tolerance as in plateMeshes; with another one the size would not match the file.
    const double tol = meshExportTolerance(options_);
    parts([&](const ExportPart& part) {
      ++count;
      triangles += estimateTriangles(part, tol);
      named += part.name.size();
    });
    return {count, bytesFor(triangles, named)};
  }

 protected:
  virtual std::uint64_t bytesFor(std::uint64_t triangles, std::uint64_t nameBytes) const = 0;
  double unit() const { return unitScale(options_); }

  // A copy, so the writer does not depend on the caller's options staying alive.
  ExportOptions options_;
};

class StlWriter final : public SolidWriter {
 public:
  using SolidWriter::SolidWriter;

  void write(const PartWalk& parts, ByteSink& sink) const override {
    const std::vector<SolidMesh> meshes = plateMeshes(parts, options_);
    const double u = unit();
    std::size_t count = 0;
    // The count stands before the triangles in the file, so all the meshes must exist before the
    // first byte is written.
    for (const SolidMesh& m : meshes) count += m.triangles.size();
    // The unused rest of the header stays zero; putU32 then appends the count as bytes 80 to 83.
    std::string head(80, '\0');
    std::memcpy(head.data(), kStlHeader, std::strlen(kStlHeader));
    // The field has 32 bits: a larger count is held at its maximum rather than wrapping round to a
    // small one.
    putU32(head, static_cast<std::uint32_t>(
                     std::min<std::size_t>(count, std::numeric_limits<std::uint32_t>::max())));
    SinkWriter out(sink);
    out << head;
    std::string facet;
    for (const SolidMesh& m : meshes) {
      for (const TriangleIndices& t : m.triangles) {
        facet.clear();
        const Vertex3 n = facetNormal(m, t);
        // A direction has no unit, so only the corners are scaled by u.
        for (const double c : n) putFloat(facet, c);
        for (const std::uint32_t i : t)
          for (const double c : m.positions[i]) putFloat(facet, c * u);
        // The two attribute bytes bring the facet to 50: twelve floats of four bytes, then these.
        facet += '\0';
        facet += '\0';
        out << facet;
      }
    }
  }

 private:
  std::uint64_t bytesFor(std::uint64_t triangles, std::uint64_t) const override {
    // 80 header bytes and 4 for the count, then 50 per triangle: a box of 12 triangles takes 684
    // bytes.
    return 84 + 50 * triangles;
  }
};

class ObjWriter final : public SolidWriter {
 public:
  using SolidWriter::SolidWriter;

  void write(const PartWalk& parts, ByteSink& sink) const override {
    std::vector<std::string> names;
    const std::vector<SolidMesh> meshes = plateMeshes(parts, options_, &names);
    const double u = unit();
    SinkWriter out(sink);
    out << "# Cogwright 3 OBJ ("
        << (options_.unitSystem == UnitSystem::Imperial ? "inches" : "millimetres") << ")\n";
    // OBJ counts from 1, and through the whole file rather than anew in each object.
    std::size_t vertexBase = 1, normalBase = 1;
    for (std::size_t p = 0; p < meshes.size() && p < names.size(); ++p) {
      const SolidMesh& m = meshes[p];
      out << "o " << objName(names[p]) << "\n";
      for (const Vertex3& v : m.positions)
        out << "v " << formatFixed(v[0] * u, 5) << " " << formatFixed(v[1] * u, 5) << " "
            << formatFixed(v[2] * u, 5) << "\n";
      for (const TriangleIndices& t : m.triangles) {
        const Vertex3 n = facetNormal(m, t);
        out << "vn " << formatFixed(n[0], 5) << " " << formatFixed(n[1], 5) << " "
            << formatFixed(n[2], 5) << "\n";
      }
      // Normals were written in triangle order, so triangle k uses normalBase + k. The "//" leaves
      // out the texture index.
      for (std::size_t k = 0; k < m.triangles.size(); ++k) {
        const TriangleIndices& t = m.triangles[k];
        const std::string normal = integerText(normalBase + k);
        out << "f";
        for (const std::uint32_t i : t) out << " " << integerText(vertexBase + i) << "//" << normal;
        out << "\n";
      }
      // After a first part with 8 vertices and 12 triangles, the next one starts at vertex 9 and
      // normal 13.
      vertexBase += m.positions.size();
      normalBase += m.triangles.size();
    }
  }

 private:
  // A closed mesh has about half as many vertices as triangles (a "v" line of about 30
  // characters for two triangles); each triangle has its "vn" and its "f" line.
  std::uint64_t bytesFor(std::uint64_t triangles, std::uint64_t nameBytes) const override {
    return 64 + nameBytes + triangles * (15 + 25 + 25);
  }
};

}  // namespace

std::unique_ptr<PartsWriter> stlWriter(const ExportOptions& options) {
  return std::make_unique<StlWriter>(options);
}

std::unique_ptr<PartsWriter> objWriter(const ExportOptions& options) {
  return std::make_unique<ObjWriter>(options);
}

std::string stlData(const std::vector<ExportPart>& parts, const ExportOptions& options) {
  return writtenText(*stlWriter(options), parts);
}

std::string objText(const std::vector<ExportPart>& parts, const ExportOptions& options) {
  return writtenText(*objWriter(options), parts);
}

}  // namespace cw
