// Pinion-type (shaper) cutter simulation: the envelope of a cutter tooth rolling inside a
// ring, which shapes the bottoms of tooth spaces that close before the nominal root.
#pragma once

#include <vector>

namespace cw {

// A pinion-type cutter: its teeth and transverse shift coefficient.
struct RingCutter {
  int N = 0;
  double x = 0;
  bool operator==(const RingCutter&) const = default;
};

// Teeth of the cutter used for a ring that meshes with no gear:
// max(3, min(round(N/2.5), N − 8)).
int defaultCutterTeeth(int ringTeeth);

// The largest radius any cutter tooth reached at each angle from a space's centre line,
// over |angle| ∈ [0, π/N] in kBins + 1 equal bins.
struct CutterEnvelope {
  static constexpr int kBins = 1500;
  double halfPitch = 0;        // π/N
  std::vector<double> radius;  // kBins + 1 entries, 0 where nothing reached

  // Linear interpolation in the table at |angle| psi (clamped to the table).
  double at(double psi) const;
};

// Simulates every cutter rolling inside the ring (N, m, alpha, x) and records the envelope
// of its tooth; all cutters write into one table. Cutters outside 3 … N − 1 teeth cannot
// roll inside the ring and are skipped.
CutterEnvelope cutterEnvelope(int N, double m, double alpha, double x,
                              const std::vector<RingCutter>& cutters);

// The positions the envelope is made of: each one the cutter tooth's polygon in the ring
// frame, as angles from the space's centre line (signed) and radii. The envelope is the
// highest reach of every polygon edge and of every vertex's path between neighbouring
// positions; this is what a plain raster of it is checked against. Empty for a cutter
// that cannot roll inside the ring.
struct CutterSweepPoint {
  double angle = 0;
  double r = 0;
};
std::vector<std::vector<CutterSweepPoint>> cutterSweep(int N, double m, double alpha, double x,
                                                       const RingCutter& cutter);

}  // namespace cw
