// A belt is built as a straight strip and bent onto its path as it is drawn, so a moving
// belt only changes numbers. This is the bend on the CPU, the same law as the vertex stage,
// for picking and for checking the GPU against.
#pragma once

#include "core/geometry/chain_path.h"
#include "core/render/render_math.h"

namespace cw {

struct BeltBend {
  ChainPath path;
  double s0 = 0;  // where the strip's x = 0 lies on the path, in pitches

  // A path that can carry a strip: a positive pitch and loop length.
  bool valid() const;
  // s0 taken into [0, total).
  double start() const;
};

// The strip's point (x along the belt, y across it from the pitch line, z across its width)
// on the path: the path's point at s = s0 + x/p, moved y across the path towards the
// wheels (the path runs clockwise, so that is to the right of its direction t: (t.y, −t.x)).
Vec3 bendPoint(const BeltBend& bend, const Vec3& point);
// A normal at that point, turned with the path's direction there.
Vec3 bendNormal(const BeltBend& bend, const Vec3& point, const Vec3& normal);

}  // namespace cw
