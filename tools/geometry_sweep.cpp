// Long sweep of gear outlines over the panel's ranges: every outline must be finite,
// closed, simple and counter-clockwise. Prints failures and a summary.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "../tests/core/geometry/outline_checks.h"
#include "core/common/math.h"
#include "core/geometry/gear_geometry.h"
#include "core/geometry/involute.h"

using namespace cw;

// Walks a grid of tooth counts, pressure angles, profile shifts and helix angles, while one
// running counter picks module, backlash and tolerance. Each combination is turned into transverse
// values, then into one gear outline, which is timed and checked. Failures are tallied and the
// sweep carries on, so one run shows how far a fault spreads. The exit status is 0 only when
// nothing failed.
int main(int argc, char** argv) {
  const bool fine = argc > 1 && std::strcmp(argv[1], "fine") == 0;
  // Optional teeth range, so a long sweep can be split over several runs.
  const int firstTeeth = argc > 2 ? std::atoi(argv[2]) : 4;
  const int lastTeeth = argc > 3 ? std::atoi(argv[3]) : 400;
  std::vector<int> teeth;
  for (int n = 4; n <= 20; ++n) teeth.push_back(n);
  for (int n : {22, 25, 30, 35, 40, 50, 60, 75, 100, 125, 150, 200, 250, 300, 350, 400})
    teeth.push_back(n);
  // The range filters the fixed list and adds no tooth counts: 21 to 24 leaves just 22. A range
  // that matches nothing ends with 0 gears and status 0.
  std::erase_if(teeth, [&](int n) { return n < firstTeeth || n > lastTeeth; });
  const double modules[] = {0.05, 0.1, 0.3, 0.5, 1, 2, 5, 10, 25, 50, 100};
  const double backlashes[] = {0, 0.02, 0.1, 0.5, 1, 2, 5};
  const double tols[] = {0.0001, 0.0003, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05};
  const double helices[] = {0, 10, 20, 30, 38, 45};
  // The coarse grid has 11 angles, 13 shifts and 6 helices, so 858 gears per tooth count.
  const double alphaStep = fine ? 1.0 : 2.5, shiftStep = fine ? 0.1 : 0.25;
  long count = 0, failures = 0, rotation = 0;
  double worstUs = 0;
  std::map<int, int> pointedCounts;  // Bézier per tooth of 4-tooth gears above atan(π/5)
  const auto start = std::chrono::steady_clock::now();
  for (int N : teeth) {
    std::printf("N=%d: %ld gears so far, %ld failures\n", N, count, failures);
    std::fflush(stdout);
    for (double a = 10; a <= 35 + 1e-9; a += alphaStep) {
      // The 1e-9 slack keeps the end value 2 in the sweep although repeated steps of 0.1 pick up
      // rounding error.
      for (double x = -1; x <= 2 + 1e-9; x += shiftStep) {
        for (double beta : helices) {
          // Module, backlash and tolerance only scale the shape, so they rotate through
          // their values across the grid instead of multiplying it.
          for (int r = 0; r < (fine ? 2 : 1); ++r, ++rotation) {
            // The divisors 11 and 77 make the counter run through all 11 × 7 × 8 = 616
            // combinations before repeating. At rotation 78 the indices are 1, 0 and 1: module
            // 0.1, backlash 0, tolerance 0.0003. A changed array length must be carried into these
            // numbers.
            const double m = modules[rotation % 11];
            const double b = backlashes[(rotation / 11) % 7];
            const double c = tols[(rotation / 77) % 8];
            const TransverseValues t = transverseValues(m, degrees(a), x, degrees(beta));
            GearParams p{N, t.m, t.alpha, t.x, 0, b / t.m, fitTolerance(c, m)};
            const auto t0 = std::chrono::steady_clock::now();
            const GearGeometry g = gearGeometry(p);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count();
            worstUs = std::max(worstUs, us);
            ++count;
            // Flattening has to be finer than the fit tolerance, or its own error could show up as
            // a fault in the outline.
            const double flatTol = std::min(0.25 * p.tol, 0.001 * t.m);
            const auto ok = checks::isSoundToothedLoop(g.loop(0), flatTol);
            const bool numbers = std::isfinite(g.ra) && std::isfinite(g.rf) &&
                                 std::isfinite(g.rStar) && std::isfinite(g.psi) && g.psi > 0 &&
                                 std::isfinite(g.stats.maxFitError);
            if (!ok || !numbers) {
              ++failures;
              if (failures <= 50)
                std::printf("FAIL N=%d m=%g alpha=%g x=%g beta=%g backlash=%g tol=%g: %s\n", N, m,
                            a, x, beta, b, c, ok ? "non-finite record value" : ok.message());
            }
            // Of the coarse angles only 32.5 and 35 degrees pass this test.
            if (N == 4 && beta == 0 && a > 32.14) pointedCounts[g.stats.segmentsPerTooth]++;
          }
        }
      }
    }
  }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld gears, %ld failures, %.1f s, slowest gear %.0f us\n", count, failures, secs,
              worstUs);
  std::printf("4-tooth spur gears above atan(pi/5): Béziers per tooth");
  for (auto [k, n] : pointedCounts) std::printf(" %d (x%d)", k, n);
  std::printf("\n");
  return failures == 0 ? 0 : 1;
}
