// What the 3D view keeps on the GPU between frames: each part shape's mesh, built and
// uploaded once per tolerance however often the part moves, and each wheel's decorations;
// both drop what has not been drawn for a while.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/render/renderer.h"
#include "core/view3d/view_parts.h"

namespace cw {

// Frames an entry may stay undrawn before it is dropped, and how often that is looked at.
inline constexpr std::uint64_t kCacheIdleFrames = 120;
inline constexpr std::uint64_t kCachePruneEvery = 60;

// A mesh's extent in its part's frame: r the largest distance from the part's axis; a belt
// keeps only its band's heights across the path (y0, y1), its x and y extents being 0.
struct PartBounds {
  double r = 0;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
  double bandY0 = 0, bandY1 = 0;
};

// The bounds of a built mesh; a mesh without vertices spans ∓thickness/2 (5 mm when none).
PartBounds meshBounds(const SolidMesh& mesh, const ExportPart& part);

struct MeshEntry {
  MeshHandle mesh;
  PartBounds bounds;
  SolidTwist twist;
  double topTwist = 0;  // the tooth form's turn at the top face
  std::uint64_t lastUse = 0;
};

class MeshCache {
 public:
  // The part's entry at `tol`, built and uploaded when its shape is new.
  const MeshEntry& entry(const ViewPart& part, double tol, RenderBackend& backend,
                         std::uint64_t frame);
  // Drops the entries not used for more than kCacheIdleFrames frames.
  void prune(std::uint64_t frame, RenderBackend& backend);
  // Drops every entry; with a backend its uploads are disposed of too.
  void clear(RenderBackend* backend);
  std::size_t size() const { return entries_.size(); }
  int builds() const { return builds_; }

 private:
  std::unordered_map<std::uint64_t, MeshEntry> entries_;
  int builds_ = 0;
};

enum class DecorKind { Guides, Marks, Labels };

// One uploaded group of a wheel's decorations: drawn in the stroke colour with its alpha,
// turned with the wheel (`spin`) or not, dashed in screen pixels or not.
struct DecorGroup {
  DecorHandle decor;
  DecorKind kind = DecorKind::Guides;
  bool spin = false;
  double alpha = 1;
  std::optional<Dash> dash;
};

// What a wheel or rack is decorated with, in its own frame on the plane z = 0.
struct DecorSource {
  std::optional<WheelDecor> wheel;
  // A rack: its reference, tip and root lines from x0 to x1.
  struct RackLines {
    double x0 = 0, x1 = 0, ha = 0, hf = 0;
  };
  std::optional<RackLines> rack;
};

// The points of a guide circle of radius `r` whose chords stay within `tol` of it: between 24
// and 720.
int guidePointCount(double r, double tol);

// The groups' geometry, before upload.
struct DecorBuild {
  DecorGroup group;
  DecorGeometry geometry;
};
std::vector<DecorBuild> buildDecor(const DecorSource& source, double tol);

class DecorCache {
 public:
  const std::vector<DecorGroup>& groups(const DecorSource& source, double tol,
                                        RenderBackend& backend, std::uint64_t frame);
  void prune(std::uint64_t frame, RenderBackend& backend);
  void clear(RenderBackend* backend);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::vector<DecorGroup> groups;
    std::uint64_t lastUse = 0;
  };
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace cw
