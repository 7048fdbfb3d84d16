// The mesh and decoration caches of the 3D view.
#include "core/view3d/view_caches.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/io/part_solid.h"
#include "core/view3d/shape_hash.h"
#include "core/views/stroke_font.h"

namespace cw {
namespace {

// Builds each mesh and decoration on first request, uploads it and keeps it under a 64-bit hash of
// its shape and the tolerance. A new tolerance therefore makes a new entry, and the old one simply
// ages. Every request stamps its entry with the frame number; prune() disposes of entries left
// unstamped for more than kCacheIdleFrames, and clear() drops them all. buildDecor() works out
// decoration geometry without a backend, and DecorCache::groups() uploads the result.
std::uint64_t withTolerance(std::uint64_t key, double tol) {
  ShapeHasher h;
  h.addKey(key);
  h.add(tol);
  return h.value();
}

template <typename Map, typename Dispose>
void dropIdle(Map& entries, std::uint64_t frame, Dispose dispose) {
  for (auto it = entries.begin(); it != entries.end();) {
    // Adding to lastUse avoids an unsigned subtraction, which would wrap if the entry were newer
    // than the frame.
    if (frame > it->second.lastUse + kCacheIdleFrames) {
      // Disposed of before the erase, since the handle lives in the entry; erase() then returns
      // the next valid iterator.
      dispose(it->second);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

Vec3 flat(double x, double y) { return {x, y, 0}; }

// The start point is not repeated: n = 4 gives 0, 90, 180 and 270 degrees, and the caller closes
// the ring through addPolyline().
std::vector<Vec3> circlePoints(double r, int n) {
  std::vector<Vec3> points;
  points.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kPi * k / n;
    points.push_back(flat(r * std::cos(a), r * std::sin(a)));
  }
  return points;
}

// A fan of n separate triangles round (x, y), three vertices each.
void addDisk(DecorGeometry& g, double x, double y, double r, int n) {
  for (int k = 0; k < n; ++k) {
    const double a0 = 2 * kPi * k / n;
    const double a1 = 2 * kPi * (k + 1) / n;
    g.tris.push_back(flat(x, y));
    g.tris.push_back(flat(x + r * std::cos(a0), y + r * std::sin(a0)));
    g.tris.push_back(flat(x + r * std::cos(a1), y + r * std::sin(a1)));
  }
}

struct GuideLook {
  double alpha;
  Dash dash;
};

GuideLook guideLook(GuideKind kind) {
  switch (kind) {
    case GuideKind::Ref:
      return {0.5, {6, 4}};
    case GuideKind::Base:
      return {0.3, {2, 3}};
    case GuideKind::Tip:
    case GuideKind::Root:
      break;
  }
  // Tip and root circles share this faintest look.
  return {0.2, {1, 3}};
}

// Every value buildDecor() reads has to be hashed here, or a change to it would keep showing the
// old upload. Counts and presence flags go in before their contents, so a missing wheel and a
// missing rack are told apart.
std::uint64_t decorKey(const DecorSource& source, double tol) {
  ShapeHasher h;
  h.add(tol);
  h.add(source.wheel.has_value());
  if (source.wheel) {
    const WheelDecor& w = *source.wheel;
    h.add(static_cast<int>(w.guides.size()));
    for (const Guide& g : w.guides) {
      h.add(static_cast<int>(g.kind));
      h.add(g.radius);
    }
    h.add(w.marker.x);
    h.add(w.marker.y);
    h.add(w.marker.r);
    h.add(w.label.has_value());
    if (w.label) {
      h.addText(w.label->text);
      h.add(w.label->radius);
      h.add(w.label->size);
    }
    h.add(w.mark);
  }
  h.add(source.rack.has_value());
  if (source.rack) {
    h.add(source.rack->x0);
    h.add(source.rack->x1);
    h.add(source.rack->ha);
    h.add(source.rack->hf);
  }
  return h.value();
}

}  // namespace

PartBounds meshBounds(const SolidMesh& mesh, const ExportPart& part) {
  PartBounds b;
  // Without vertices the part still gets a height: thickness 8 gives -4 to 4, and no positive
  // thickness gives -2.5 to 2.5.
  if (mesh.positions.empty()) {
    const double t = part.thickness > 0 ? part.thickness : 5;
    b.z0 = -t / 2;
    b.z1 = t / 2;
    return b;
  }
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Starting from infinities lets the first vertex set every limit.
  b.x0 = b.y0 = b.z0 = inf;
  b.x1 = b.y1 = b.z1 = -inf;
  for (const Vertex3& p : mesh.positions) {
    // The largest distance from the z axis, which stays valid however the part is turned about it.
    b.r = std::max(b.r, std::hypot(p[0], p[1]));
    b.x0 = std::min(b.x0, p[0]);
    b.x1 = std::max(b.x1, p[0]);
    b.y0 = std::min(b.y0, p[1]);
    b.y1 = std::max(b.y1, p[1]);
    b.z0 = std::min(b.z0, p[2]);
    b.z1 = std::max(b.z1, p[2]);
  }
  if (part.belt) {
    // The strip is straight until bent: only its heights across the path mean anything.
    b.bandY0 = b.y0;
    b.bandY1 = b.y1;
    // Must follow the copies into the band fields, as it wipes y0 and y1; z0 and z1 remain in use.
    b.r = b.x0 = b.x1 = b.y0 = b.y1 = 0;
  }
  return b;
}

const MeshEntry& MeshCache::entry(const ViewPart& part, double tol, RenderBackend& backend,
                                  std::uint64_t frame) {
  const std::uint64_t key = withTolerance(part.shape, tol);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    const SolidMesh mesh = partSolid(part.part, tol);
    MeshEntry e;
    e.bounds = meshBounds(mesh, part.part);
    e.twist = mesh.twist;
    // Half the thickness is the top face of a solid centred on z = 0. View3d::spinFrame() adds
    // this angle to the wheel's rotation.
    e.topTwist = mesh.twist.form == HelixForm::Spur ? 0 : mesh.twistAt(part.part.thickness / 2);
    // A non-finite angle would spoil every matrix built from it.
    if (!std::isfinite(e.topTwist)) e.topTwist = 0;
    e.mesh = backend.upload(mesh);
    ++builds_;
    it = entries_.emplace(key, e).first;
  }
  it->second.lastUse = frame;
  return it->second;
}

void MeshCache::prune(std::uint64_t frame, RenderBackend& backend) {
  dropIdle(entries_, frame, [&](MeshEntry& e) { backend.dispose(e.mesh); });
}

void MeshCache::clear(RenderBackend* backend) {
  // Null means the uploads are already gone, so the entries are dropped without disposing of
  // anything.
  if (backend)
    for (auto& [key, e] : entries_) backend->dispose(e.mesh);
  entries_.clear();
}

int guidePointCount(double r, double tol) {
  // The negated tests also catch NaN.
  if (!(r > 0) || !(tol > 0)) return 24;
  // A chord spanning 2π/n strays r * (1 - cos(π/n)) from its circle; solving that for tol gives n.
  // Radius 50 with tolerance 0.01 needs 158 points.
  const double c = std::max(-1.0, 1 - tol / std::max(r, tol));
  const double n = std::ceil(kPi / std::acos(c));
  // A tolerance tiny beside the radius rounds c to 1, so the division gives infinity, which must
  // not reach the cast.
  if (!std::isfinite(n)) return 720;
  return static_cast<int>(std::clamp(n, 24.0, 720.0));
}

std::vector<DecorBuild> buildDecor(const DecorSource& source, double tol) {
  std::vector<DecorBuild> out;
  if (source.wheel) {
    const WheelDecor& w = *source.wheel;
    // All circles of one kind go into a single group, as they share a look and so one draw.
    for (const GuideKind kind :
         {GuideKind::Root, GuideKind::Base, GuideKind::Ref, GuideKind::Tip}) {
      DecorBuild b;
      for (const Guide& g : w.guides)
        if (g.kind == kind && g.radius > 0 && std::isfinite(g.radius))
          addPolyline(b.geometry, circlePoints(g.radius, guidePointCount(g.radius, tol)), true);
      // A kind with no usable circle gets no group, so nothing empty is uploaded.
      if (b.geometry.lines.empty()) continue;
      const GuideLook look = guideLook(kind);
      b.group = {DecorHandle{}, DecorKind::Guides, false, look.alpha, look.dash};
      out.push_back(std::move(b));
    }
    // A cross with arms of length n and a small ring: n = 10 reaches from -10 to 10, with a ring
    // of radius 3.5.
    if (const double n = w.mark; n > 0 && std::isfinite(n)) {
      DecorBuild b;
      addPolyline(b.geometry, {flat(-n, 0), flat(n, 0)}, false);
      addPolyline(b.geometry, {flat(0, -n), flat(0, n)}, false);
      addPolyline(b.geometry, circlePoints(0.35 * n, 24), true);
      b.group = {DecorHandle{}, DecorKind::Marks, false, 0.85, std::nullopt};
      out.push_back(std::move(b));
    }
    if (w.marker.r > 0 && std::isfinite(w.marker.r)) {
      DecorBuild b;
      addDisk(b.geometry, w.marker.x, w.marker.y, w.marker.r, 24);
      // Unlike the cross, the marker spins with the wheel.
      b.group = {DecorHandle{}, DecorKind::Marks, true, 1, std::nullopt};
      out.push_back(std::move(b));
    }
    if (const auto& label = w.label;
        label && !label->text.empty() && label->size > 0 && label->radius > 0) {
      DecorBuild b;
      for (const Stroke& stroke : textOnArc(label->text, label->radius, label->size).strokes) {
        std::vector<Vec3> points;
        points.reserve(stroke.size());
        for (const StrokePoint& p : stroke) points.push_back(flat(p.x, p.y));
        addPolyline(b.geometry, points, false);
      }
      // Text that yields no strokes adds no group.
      if (!b.geometry.lines.empty()) {
        b.group = {DecorHandle{}, DecorKind::Labels, true, 1, std::nullopt};
        out.push_back(std::move(b));
      }
    }
  }
  if (source.rack) {
    const auto& r = *source.rack;
    // Heights are measured from the reference line: ha = 2 and hf = 2.5 put the lines at 0, 2 and
    // -2.5.
    const std::pair<double, GuideKind> lines[] = {
        {0, GuideKind::Ref}, {r.ha, GuideKind::Tip}, {-r.hf, GuideKind::Root}};
    for (const auto& [y, kind] : lines) {
      DecorBuild b;
      addPolyline(b.geometry, {flat(r.x0, y), flat(r.x1, y)}, false);
      const GuideLook look = guideLook(kind);
      b.group = {DecorHandle{}, DecorKind::Guides, false, look.alpha, look.dash};
      out.push_back(std::move(b));
    }
  }
  return out;
}

const std::vector<DecorGroup>& DecorCache::groups(const DecorSource& source, double tol,
                                                  RenderBackend& backend, std::uint64_t frame) {
  const std::uint64_t key = decorKey(source, tol);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry e;
    for (DecorBuild& b : buildDecor(source, tol)) {
      // buildDecor() leaves the handle empty; it is filled here before the group is stored.
      b.group.decor = backend.uploadDecor(b.geometry);
      e.groups.push_back(b.group);
    }
    it = entries_.emplace(key, std::move(e)).first;
  }
  it->second.lastUse = frame;
  return it->second.groups;
}

void DecorCache::prune(std::uint64_t frame, RenderBackend& backend) {
  // An entry owns the uploads of all its groups, so they are released together.
  dropIdle(entries_, frame, [&](Entry& e) {
    for (const DecorGroup& g : e.groups) backend.dispose(g.decor);
  });
}

void DecorCache::clear(RenderBackend* backend) {
  if (backend)
    for (auto& [key, e] : entries_)
      for (const DecorGroup& g : e.groups) backend->dispose(g.decor);
  entries_.clear();
}

}  // namespace cw
