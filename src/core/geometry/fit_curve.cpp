// Recursive cubic fitting with fixed end tangents, 6 least-squares passes and Newton
// re-parameterisation. The step counts are fixed so that Bézier counts and reported fit
// errors are reproducible.
#include "core/geometry/fit_curve.h"

#include <algorithm>
#include <cmath>

namespace cw {
namespace {

constexpr int kPasses = 6;
constexpr int kNewtonSteps = 4;

// A vector too short to have a direction becomes zero instead of being divided by almost nothing.
// In fitOne a zero tangent zeroes the determinant, so the chord / 3 handles are used and that
// inner control point falls on its end point.
Point unitOrZero(Point v) {
  const double n = norm(v);
  return n < 1e-15 ? Point{} : v * (1.0 / n);
}

// The samples and params buffers are shared by the whole recursion. That works because fitPiece is
// finished with them before it calls itself.
struct Fitter {
  CurveRef f;
  double t0, t1, tol, delta;
  FitOptions options;
  std::vector<Point> samples;
  std::vector<double> params;
  FitResult result;

  // Central difference, clamped to the range so that it turns one-sided at t0 and t1. It depends
  // on t alone, so two pieces meeting at a parameter get the same tangent and join without a kink.
  Point tangent(double t) const {
    return unitOrZero(f(std::min(t1, t + delta)) - f(std::max(t0, t - delta)));
  }

  // One cubic through the current samples; returns its error.
  double fitOne(Point T0, Point T1, Bezier& out) {
    const int n = static_cast<int>(samples.size()) - 1;
    const Point P0 = samples[0], Pn = samples[n];
    params[0] = 0;
    // The first guess spaces the parameters by chord length; if all samples coincide, they are
    // spaced evenly to avoid dividing by zero.
    for (int k = 1; k <= n; ++k) params[k] = params[k - 1] + distance(samples[k], samples[k - 1]);
    const double total = params[n];
    if (total > 0) {
      for (int k = 1; k <= n; ++k) params[k] /= total;
    } else {
      for (int k = 1; k <= n; ++k) params[k] = static_cast<double>(k) / n;
    }
    const double chord = distance(Pn, P0);
    Bezier b{};
    double err = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
      double ee = 0, ef = 0, ff = 0, er = 0, fr = 0;
      for (int k = 0; k <= n; ++k) {
        const double t = params[k], s = 1 - t;
        const double B0 = s * s * s, B1 = 3 * s * s * t, B2 = 3 * s * t * t, B3 = t * t * t;
        const Point E = T0 * B1;
        // The minus sign makes bl positive when the second handle points back from Pn against the
        // travel.
        const Point F = T1 * (-B2);
        const Point R = samples[k] - (P0 * (B0 + B1) + Pn * (B2 + B3));
        ee += dot(E, E);
        ef += dot(E, F);
        ff += dot(F, F);
        er += dot(E, R);
        fr += dot(F, R);
      }
      const double det = ee * ff - ef * ef;
      double a = chord / 3, bl = chord / 3;
      if (std::fabs(det) > 1e-18) {
        const double sa = (er * ff - ef * fr) / det;
        const double sb = (ee * fr - ef * er) / det;
        // Handles that come out negative or tiny would fold the curve back, so both stay at a
        // third of the chord unless both solutions pass.
        if (sa > 0.001 * chord && sb > 0.001 * chord) {
          a = sa;
          bl = sb;
        }
      }
      b = {P0, P0 + T0 * a, Pn - T1 * bl, Pn};
      // Power basis B(t) = c0 + t·(c1 + t·(c2 + t·c3)): B, B' and B'' share one Horner pass.
      const Point c0 = b.p0;
      const Point c1 = (b.p1 - b.p0) * 3;
      const Point c2 = (b.p0 - b.p1 * 2 + b.p2) * 3;
      const Point c3 = b.p3 - b.p0 + (b.p1 - b.p2) * 3;
      err = 0;
      for (int k = 0; k <= n; ++k) {
        double t = params[k];
        const Point P = samples[k];
        for (int step = 0; step < kNewtonSteps; ++step) {
          const Point diff = c0 + (c1 + (c2 + c3 * t) * t) * t - P;
          const Point D1 = c1 + (c2 * 2 + c3 * (3 * t)) * t;
          const Point D2 = c2 * 2 + c3 * (6 * t);
          // Newton on dot(diff, D1) = 0, where the error is perpendicular to the curve; this is
          // its derivative.
          const double denom = dot(D1, D1) + dot(diff, D2);
          if (std::fabs(denom) < 1e-15) break;
          t = std::clamp(t - dot(diff, D1) / denom, 0.0, 1.0);
        }
        // The moved parameter feeds the next pass, while err is measured on this pass's curve, so
        // the last err belongs to the returned Bézier.
        params[k] = t;
        err = std::max(err, distance(c0 + (c1 + (c2 + c3 * t) * t) * t, P));
      }
    }
    out = b;
    return err;
  }

  void fitPiece(double u, double w, int depth) {
    const int n = static_cast<int>(samples.size()) - 1;
    for (int k = 0; k < n; ++k) samples[k] = f(u + (w - u) * k / n);
    // The exact end parameter, so that neighbouring pieces share the very same point.
    samples[n] = f(w);
    Bezier b;
    const double err = fitOne(tangent(u), tangent(w), b);
    // At the depth limit a piece is accepted even if it misses tol, so maxErr can exceed tol.
    if (err <= tol || depth >= options.maxDepth) {
      result.segments.push_back(b);
      result.maxErr = std::max(result.maxErr, err);
      return;
    }
    const double mid = u + (w - u) / 2;
    // The first half goes first, which keeps the segments in parameter order.
    fitPiece(u, mid, depth + 1);
    fitPiece(mid, w, depth + 1);
  }
};

}  // namespace

FitResult fitCurve(CurveRef f, double t0, double t1, double tol, FitOptions options) {
  const int n = std::max(1, options.samples);
  Fitter fitter{f,
                t0,
                t1,
                tol,
                (t1 - t0) * 1e-5,
                options,
                std::vector<Point>(n + 1),
                std::vector<double>(n + 1),
                {}};
  fitter.fitPiece(t0, t1, 0);
  // A member of a local is not moved implicitly, so without std::move the segments would be
  // copied.
  return std::move(fitter.result);
}

}  // namespace cw
