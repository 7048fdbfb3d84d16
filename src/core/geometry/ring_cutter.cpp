// Cutter simulation: one cutter tooth polygon swung through three ring pitches either side
// of a space, every edge and every vertex path rasterised into an angle-binned table.
#include "core/geometry/ring_cutter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/common/math.h"
#include "core/common/numbers.h"
#include "core/geometry/involute.h"

namespace cw {
namespace {

constexpr int kFlankPoints = 61;
constexpr int kTipPoints = 15;
constexpr int kVertices = 2 * kFlankPoints + kTipPoints;  // 137
constexpr int kPositions = 1201;

struct Vertex {
  double x = 0;
  double y = 0;
};

// A vertex in the ring frame: bin position of its angle (signed) and its radius.
struct Polar {
  double bin = 0;
  double r = 0;
};

// Raises every bin between the two ends to the radius interpolated along the edge; the
// ends are already folded onto non-negative bin positions.
inline void raise(double* table, Polar a, Polar b) {
  constexpr double last = CutterEnvelope::kBins;
  if (a.bin > last && b.bin > last) return;
  if (a.bin > b.bin) std::swap(a, b);
  const int i0 = static_cast<int>(std::ceil(a.bin));
  const int i1 = static_cast<int>(std::floor(std::min(last, b.bin)));
  if (i0 > i1) return;
  const double span = b.bin - a.bin;
  if (!(span > 1e-12)) {
    // Both ends on one bin: the edge stands across it.
    table[i0] = std::max(table[i0], std::max(a.r, b.r));
    return;
  }
  const double slope = (b.r - a.r) / span;
  double r = a.r + slope * (i0 - a.bin);
  for (int i = i0; i <= i1; ++i, r += slope) table[i] = std::max(table[i], r);
}

// Both halves of the space fold onto |angle|. An edge that crosses the space's centre
// line is split there, so the bins between the centre and its nearer end are covered
// too; folding its two ends alone would leave them out, and bin 0 would only ever be
// written by a vertex lying exactly on the centre line.
inline void rasterise(double* table, double halfTurn, Polar a, Polar b) {
  if ((a.bin < 0) != (b.bin < 0) && std::fabs(a.bin) + std::fabs(b.bin) < halfTurn) {
    const double t = a.bin / (a.bin - b.bin);
    const Polar centre{0, a.r + (b.r - a.r) * t};
    raise(table, {std::fabs(a.bin), a.r}, centre);
    raise(table, centre, {std::fabs(b.bin), b.r});
    return;
  }
  raise(table, {std::fabs(a.bin), a.r}, {std::fabs(b.bin), b.r});
}

// The cutter tooth (tooth 0, centred on the cutter's +x axis) in its own frame.
std::array<Vertex, kVertices> cutterTooth(int Nc, double xc, double m, double alpha) {
  const double rc = m * Nc / 2;
  const double rbc = rc * std::cos(alpha);
  const double psiC = (kPi / 2 + 2 * xc * std::tan(alpha)) / Nc;
  const double invAlpha = involute(alpha);
  // Never thinner than 0.04·m, so a pointed cutter still has a tooth.
  auto halfAngle = [&](double rho) {
    const double a = std::acos(std::min(1.0, rbc / rho));
    return std::max(0.02 * m / rho, psiC + invAlpha - involute(a));
  };
  const double rhoTip = rc + m * (1.25 + xc);
  const double rho0 = std::max(rbc, rc - 1.25 * m);
  std::array<Vertex, kVertices> v{};
  for (int k = 0; k < kFlankPoints; ++k) {
    const double rho = rho0 + (rhoTip - rho0) * k / (kFlankPoints - 1);
    const double h = halfAngle(rho);
    v[k] = {rho * std::cos(h), rho * std::sin(h)};
    v[kVertices - 1 - k] = {v[k].x, -v[k].y};
  }
  const double A = halfAngle(rhoTip);
  for (int k = 1; k <= kTipPoints; ++k) {
    const double a = A * (1 - 2.0 * k / (kTipPoints + 1));
    v[kFlankPoints + k - 1] = {rhoTip * std::cos(a), rhoTip * std::sin(a)};
  }
  return v;
}

void simulateCutter(double* table, double binScale, int N, double m, double alpha, double x,
                    const RingCutter& cutter) {
  const int Nc = cutter.N;
  const double ac = internalCentreDistance(m, alpha, Nc, cutter.x, N, x);
  const std::array<Vertex, kVertices> tooth = cutterTooth(Nc, cutter.x, m, alpha);
  const double P = 2 * kPi / N;
  const double turn = -static_cast<double>(N - Nc) / Nc;
  const double halfTurn = kPi * binScale;
  std::array<Polar, kVertices> prev{}, cur{};
  for (int k = 0; k < kPositions; ++k) {
    const double lambda = -3 * P + 6 * P * k / (kPositions - 1);
    const double cx = ac * std::cos(lambda), cy = ac * std::sin(lambda);
    const double phi = lambda * turn;
    const double c = std::cos(phi), s = std::sin(phi);
    for (int i = 0; i < kVertices; ++i) {
      const double X = cx + c * tooth[i].x - s * tooth[i].y;
      const double Y = cy + s * tooth[i].x + c * tooth[i].y;
      cur[i] = {std::atan2(Y, X) * binScale, std::sqrt(X * X + Y * Y)};
    }
    for (int i = 0; i < kVertices; ++i) {
      rasterise(table, halfTurn, cur[i], cur[(i + 1) % kVertices]);
    }
    if (k > 0) {
      for (int i = 0; i < kVertices; ++i) rasterise(table, halfTurn, prev[i], cur[i]);
    }
    std::swap(prev, cur);
  }
}

}  // namespace

int defaultCutterTeeth(int ringTeeth) {
  const int half = static_cast<int>(roundHalfUp(ringTeeth / 2.5));
  return std::max(3, std::min(half, ringTeeth - 8));
}

double internalCentreDistance(double m, double alpha, int Np, double xp, int Nr, double xr) {
  const double a0 = m * (Nr - Np) / 2;
  if (std::fabs(xr - xp) < 1e-12 || Nr <= Np) return a0;
  // A pair shifted so that no working pressure angle can take up the difference gets
  // the smallest centre distance the formula reaches (α_w = 0) rather than none.
  const double invW = std::max(0.0, involute(alpha) + 2 * std::tan(alpha) * (xr - xp) / (Nr - Np));
  return a0 * std::cos(alpha) / std::cos(inverseInvolute(invW));
}

double CutterEnvelope::at(double psi) const {
  if (radius.empty() || !(halfPitch > 0)) return 0;
  const double pos = std::clamp(psi / halfPitch * kBins, 0.0, static_cast<double>(kBins));
  const int i = std::min(static_cast<int>(pos), kBins - 1);
  const double f = pos - i;
  return radius[i] + (radius[i + 1] - radius[i]) * f;
}

CutterEnvelope cutterEnvelope(int N, double m, double alpha, double x,
                              const std::vector<RingCutter>& cutters) {
  CutterEnvelope env;
  env.halfPitch = kPi / N;
  env.radius.assign(CutterEnvelope::kBins + 1, 0.0);
  const double binScale = CutterEnvelope::kBins / env.halfPitch;
  for (const RingCutter& c : cutters) {
    if (c.N < 3 || c.N >= N) continue;
    simulateCutter(env.radius.data(), binScale, N, m, alpha, x, c);
  }
  return env;
}

}  // namespace cw
