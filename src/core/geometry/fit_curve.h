// Adaptive least-squares fit of an exact parametric curve by cubic Béziers.
#pragma once

#include <vector>

#include "core/geometry/bezier.h"

namespace cw {

// A non-owning reference to any callable double -> Point, cheap to call in inner loops.
class CurveRef {
 public:
  template <class F>
  CurveRef(const F& f)  // NOLINT: implicit on purpose, so lambdas pass directly
      : object_(&f),
        call_([](const void* o, double t) { return (*static_cast<const F*>(o))(t); }) {}
  Point operator()(double t) const { return call_(object_, t); }

 private:
  const void* object_;
  Point (*call_)(const void*, double);
};

struct FitOptions {
  int samples = 24;  // intervals per piece: samples + 1 points
  int maxDepth = 8;  // at most 2^maxDepth Béziers
};

struct FitResult {
  std::vector<Bezier> segments;  // in parameter order
  double maxErr = 0;             // worst error of the accepted pieces, mm
};

// Fits f over [t0, t1] (t1 > t0) to within `tol` mm, halving pieces that miss it.
FitResult fitCurve(CurveRef f, double t0, double t1, double tol, FitOptions options = {});

}  // namespace cw
