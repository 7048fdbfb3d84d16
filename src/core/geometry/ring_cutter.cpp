// Cutter simulation: one cutter tooth polygon swung through three ring pitches either side
// of a space, every edge and every vertex path rasterised into an angle-binned table.
#include "core/geometry/ring_cutter.h"

#include "core/geometry/centre_distance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/common/math.h"
#include "core/common/numbers.h"
#include "core/geometry/involute.h"

namespace cw {
namespace {

constexpr int kFlankPoints = 61;
constexpr int kTipPoints = 15;
constexpr int kVertices = 2 * kFlankPoints + kTipPoints;  // 137
constexpr int kPositions = 1201;
constexpr int kMiddle = (kPositions - 1) / 2;
constexpr double kStepsPerPitch = kMiddle / 3.0;

struct Vertex {
  double x = 0;
  double y = 0;
};

// atan2 to within an ulp or two, several times cheaper than the library's: the ratio of
// the smaller to the larger coordinate is reduced against a table of 64 steps, leaving
// an argument below 1/128 whose arctangent series converges after five terms.
class FastAtan2 {
 public:
  FastAtan2() {
    for (int k = 0; k <= kSteps; ++k) table_[k] = std::atan(static_cast<double>(k) / kSteps);
  }

  double operator()(double y, double x) const {
    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool steep = ay > ax;
    const double big = steep ? ay : ax;
    if (!(big > 0)) return 0;
    const double t = (steep ? ax : ay) / big;
    if (!(t <= 1)) return std::numeric_limits<double>::quiet_NaN();  // one coordinate NaN
    const int k = static_cast<int>(t * kSteps + 0.5);
    const double c = static_cast<double>(k) / kSteps;
    const double u = (t - c) / (1 + t * c);
    const double u2 = u * u;
    double a = table_[k] + u * (1 - u2 * (1.0 / 3 - u2 * (1.0 / 5 - u2 * (1.0 / 7 - u2 / 9))));
    if (steep) a = kPi / 2 - a;
    if (x < 0) a = kPi - a;
    return y < 0 ? -a : a;
  }

 private:
  static constexpr int kSteps = 64;
  std::array<double, kSteps + 1> table_{};
};

// A vertex in the ring frame: bin position of its angle (signed) and its radius.
struct Polar {
  double bin = 0;
  double r = 0;
};

// The envelope table with a lower bound of each block of bins. An edge part that stays
// at or below its block's bound cannot raise any bin there and is skipped: the table
// comes out exactly as if every bin had been visited.
class Raster {
 public:
  static constexpr int kBlockBits = 5;
  static constexpr int kBlocks = (CutterEnvelope::kBins >> kBlockBits) + 1;

  explicit Raster(double* table) : table_(table) { refresh(); }

  // Raises every bin between the two ends to the radius interpolated along the edge;
  // the ends are already folded onto non-negative bin positions.
  void raise(Polar a, Polar b) {
    constexpr double last = CutterEnvelope::kBins;
    if (a.bin > b.bin) std::swap(a, b);
    if (!(a.bin <= last)) return;  // both ends beyond the table
    // Both positions are non-negative here, so truncation is floor (and cheaper than it).
    int i0 = static_cast<int>(a.bin);
    if (i0 < a.bin) ++i0;
    const int i1 = static_cast<int>(b.bin < last ? b.bin : last);
    if (i0 > i1) return;
    // Most edges stay below the table everywhere they pass: find the first block where
    // the edge's higher end could still raise something before doing any arithmetic.
    const double top = std::max(a.r, b.r);
    int j = i0 >> kBlockBits;
    const int jEnd = i1 >> kBlockBits;
    while (j <= jEnd && top <= bound_[j]) ++j;
    if (j > jEnd) return;
    const double span = b.bin - a.bin;
    if (!(span > 1e-12)) {
      // Both ends on one bin: the edge stands across it.
      raiseBin(i0, top);
      return;
    }
    const double slope = (b.r - a.r) / span;
    for (; j <= jEnd; ++j) {
      const int lo = std::max(i0, j << kBlockBits);
      const int hi = std::min(i1, ((j + 1) << kBlockBits) - 1);
      const double rLo = a.r + slope * (lo - a.bin);
      const double rHi = a.r + slope * (hi - a.bin);
      if (std::max(rLo, rHi) <= bound_[j]) continue;
      dirty_[j] = true;
      double r = rLo;
      for (int i = lo; i <= hi; ++i, r += slope) table_[i] = std::max(table_[i], r);
    }
  }

  // Whether nothing reaching at most radius r anywhere in bins [lo, hi] (non-negative
  // positions) can raise the table.
  bool covers(double lo, double hi, double r) const {
    constexpr double last = CutterEnvelope::kBins;
    if (!(lo <= last)) return true;  // beyond the table, or NaN
    const int j1 = static_cast<int>(hi < last ? hi : last) >> kBlockBits;
    for (int j = static_cast<int>(lo) >> kBlockBits; j <= j1; ++j) {
      if (r > bound_[j]) return false;
    }
    return true;
  }

  // The lowest bin of the whole table as of the last refresh.
  double floor() const { return *std::min_element(bound_.begin(), bound_.end()); }

  // Tightens the bounds of the blocks written since the last call.
  void refresh() {
    for (int j = 0; j < kBlocks; ++j) {
      if (!dirty_[j]) continue;
      dirty_[j] = false;
      const int hi = std::min(CutterEnvelope::kBins, ((j + 1) << kBlockBits) - 1);
      double lowest = table_[j << kBlockBits];
      for (int i = (j << kBlockBits) + 1; i <= hi; ++i) lowest = std::min(lowest, table_[i]);
      bound_[j] = lowest;
    }
  }

  // Both halves of the space fold onto |angle|. An edge that crosses the space's centre
  // line is split there, so the bins between the centre and its nearer end are covered
  // too; folding its two ends alone would leave them out, and bin 0 would only ever be
  // written by a vertex lying exactly on the centre line.
  void edge(Polar a, Polar b, double halfTurn) {
    if ((a.bin < 0) != (b.bin < 0) && std::fabs(a.bin) + std::fabs(b.bin) < halfTurn) {
      const double t = a.bin / (a.bin - b.bin);
      const Polar centre{0, a.r + (b.r - a.r) * t};
      raise({std::fabs(a.bin), a.r}, centre);
      raise(centre, {std::fabs(b.bin), b.r});
      return;
    }
    raise({std::fabs(a.bin), a.r}, {std::fabs(b.bin), b.r});
  }

 private:
  void raiseBin(int i, double r) {
    if (r <= table_[i]) return;
    table_[i] = r;
    dirty_[i >> kBlockBits] = true;
  }

  double* table_;
  std::array<double, kBlocks> bound_{};
  std::array<bool, kBlocks> dirty_ = filled(true);

  static std::array<bool, kBlocks> filled(bool v) {
    std::array<bool, kBlocks> a{};
    a.fill(v);
    return a;
  }
};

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

// The cutter tooth rolling inside the ring: position k of kPositions over three ring
// pitches either side of the space, each vertex as (signed bin position, radius).
class Sweep {
 public:
  Sweep(double binScale, int N, double m, double alpha, double x, const RingCutter& cutter)
      : tooth_(cutterTooth(cutter.N, cutter.x, m, alpha)),
        ac_(internalCentreDistance(cutter.N, cutter.x, N, x, m, alpha).a),
        pitch_(2 * kPi / N),
        turn_(-static_cast<double>(N - cutter.N) / cutter.N),
        binScale_(binScale),
        window_(kPi / N) {
    // A circle about the tooth's box holds every vertex: where that circle lies wholly on
    // one side beyond the table's half pitch, so does the whole tooth.
    double x0 = tooth_[0].x, x1 = x0, y0 = tooth_[0].y, y1 = y0;
    for (const Vertex& v : tooth_) {
      x0 = std::min(x0, v.x);
      x1 = std::max(x1, v.x);
      y0 = std::min(y0, v.y);
      y1 = std::max(y1, v.y);
    }
    hub_ = {(x0 + x1) / 2, (y0 + y1) / 2};
    for (const Vertex& v : tooth_)
      reach_ = std::max(reach_, std::hypot(v.x - hub_.x, v.y - hub_.y));
    reach_ *= 1 + 1e-9;
  }

  // Where the tooth can be at position k: `side` +1 or -1 when every vertex lies beyond the
  // table on that side of the space (no edge or vertex path there can write a bin), else
  // 0; `top` no vertex lies further from the ring's centre.
  struct Bound {
    int side = 0;
    double top = 0;
  };
  Bound bound(int k) const {
    const double lambda = lambdaOf(k);
    const double phi = lambda * turn_;
    const double c = std::cos(phi), s = std::sin(phi);
    const double X = ac_ * std::cos(lambda) + c * hub_.x - s * hub_.y;
    const double Y = ac_ * std::sin(lambda) + s * hub_.x + c * hub_.y;
    const double d = std::hypot(X, Y);
    Bound b{0, d + reach_};
    if (!(d > reach_)) return b;
    const double theta = std::atan2(Y, X);
    const double spread = std::asin(reach_ / d) + 1e-9;
    if (theta - spread > window_ && theta + spread < kPi) b.side = 1;
    if (theta + spread < -window_ && theta - spread > -kPi) b.side = -1;
    return b;
  }

  // The sweep is symmetric about the space's centre line: position k is position
  // kPositions - 1 - k mirrored, vertex i landing where vertex kVertices - 1 - i was.
  // Placing the second half as that mirror keeps the two halves exact images of each
  // other, so the table can be built from one half alone.
  void place(int k, std::array<Polar, kVertices>& out) const {
    if (k < kMiddle) {
      std::array<Polar, kVertices> image{};
      place(kPositions - 1 - k, image);
      for (int i = 0; i < kVertices; ++i) {
        const Polar& p = image[kVertices - 1 - i];
        out[i] = {-p.bin, p.r};
      }
      return;
    }
    const double lambda = lambdaOf(k);
    const double cx = ac_ * std::cos(lambda), cy = ac_ * std::sin(lambda);
    const double phi = lambda * turn_;
    const double c = std::cos(phi), s = std::sin(phi);
    for (int i = 0; i < kVertices; ++i) {
      const double X = cx + c * tooth_[i].x - s * tooth_[i].y;
      const double Y = cy + s * tooth_[i].x + c * tooth_[i].y;
      out[i] = {atan2_(Y, X) * binScale_, std::sqrt(X * X + Y * Y)};
    }
  }

 private:
  // Three pitches either side of the middle position, in steps of 1/200 of a pitch.
  double lambdaOf(int k) const { return pitch_ * (k - kMiddle) / kStepsPerPitch; }

  std::array<Vertex, kVertices> tooth_;
  double ac_, pitch_, turn_, binScale_, window_;
  Vertex hub_;
  double reach_ = 0;
  FastAtan2 atan2_;
};

void simulateCutter(Raster& raster, double binScale, const Sweep& sweep) {
  const double halfTurn = kPi * binScale;
  // One position of the tooth, with the extent (bins and highest radius) of each run of
  // kChunk polygon edges. Every edge lies between its ends in bin and radius, so a run
  // that stays below the table's bounds is skipped at once, as are the vertex paths of a
  // run whose extents at both positions do.
  struct Extent {
    double lo, hi, r;
    bool negative, positive;
  };
  constexpr int kChunk = 8;
  constexpr int kChunks = (kVertices + kChunk - 1) / kChunk;
  struct Position {
    std::array<Polar, kVertices> v;
    std::array<Extent, kChunks> chunks;
  };
  auto place = [&](int k, Position& out) {
    sweep.place(k, out.v);
    for (int ch = 0; ch < kChunks; ++ch) {
      Extent e{1e300, 0, 0, false, false};
      const int end = std::min(kVertices, (ch + 1) * kChunk);
      for (int i = ch * kChunk; i <= end; ++i) {
        const Polar& p = out.v[i % kVertices];
        const double b = std::fabs(p.bin);
        e.lo = std::min(e.lo, b);
        e.hi = std::max(e.hi, b);
        e.r = std::max(e.r, p.r);
        (p.bin < 0 ? e.negative : e.positive) = true;
      }
      out.chunks[ch] = e;
    }
  };
  auto covered = [&](const Extent& e) {
    // A run with ends on both sides of the centre line may reach bin 0.
    return raster.covers(e.negative && e.positive ? 0 : e.lo, e.hi, e.r);
  };
  auto polygon = [&](const Position& pos) {
    for (int ch = 0; ch < kChunks; ++ch) {
      if (covered(pos.chunks[ch])) continue;
      const int end = std::min(kVertices, (ch + 1) * kChunk);
      for (int i = ch * kChunk; i < end; ++i) {
        raster.edge(pos.v[i], pos.v[(i + 1) % kVertices], halfTurn);
      }
    }
  };
  auto paths = [&](const Position& from, const Position& to) {
    for (int ch = 0; ch < kChunks; ++ch) {
      const Extent& a = from.chunks[ch];
      const Extent& b = to.chunks[ch];
      const Extent both{std::min(a.lo, b.lo), std::max(a.hi, b.hi), std::max(a.r, b.r),
                        a.negative || b.negative, a.positive || b.positive};
      if (covered(both)) continue;
      const int end = std::min(kVertices, (ch + 1) * kChunk);
      for (int i = ch * kChunk; i < end; ++i) raster.edge(from.v[i], to.v[i], halfTurn);
    }
  };
  // The same edges in any order give the same table, and the folded table cannot tell
  // a position from its mirror image, so only the half of the sweep from the middle on
  // is walked. Starting where the cutter stands deepest in the space and working
  // outwards raises the block bounds early, so most later edges are skipped.
  Position a{}, b{};
  place(kMiddle, a);
  polygon(a);
  raster.refresh();
  // A position whose tooth, like the one before it, lies wholly beyond the table on one
  // side or wholly below every bin adds nothing (the vertex paths between the two lie
  // between their ends) and is not placed at all: most of the sweep once the table has
  // its first rows. The bins only ever rise, so a skip stays right.
  const Position* prev = &a;
  Position* cur = &b;
  bool prevPlaced = true;
  Sweep::Bound prevBound{};
  prevBound.top = std::numeric_limits<double>::infinity();
  for (int k = kMiddle + 1; k < kPositions; ++k) {
    const Sweep::Bound bound = sweep.bound(k);
    const double floor = raster.floor();
    const bool beside = bound.side != 0 && bound.side == prevBound.side;
    const bool below = bound.top <= floor && prevBound.top <= floor;
    if (beside || below) {
      prevPlaced = false;
      prevBound = bound;
      continue;
    }
    if (!prevPlaced) {
      Position* other = cur == &a ? &b : &a;
      place(k - 1, *other);
      prev = other;
    }
    place(k, *cur);
    polygon(*cur);
    paths(*prev, *cur);
    raster.refresh();
    prev = cur;
    prevPlaced = true;
    prevBound = bound;
    cur = cur == &a ? &b : &a;
  }
}

}  // namespace

int defaultCutterTeeth(int ringTeeth) {
  const int half = static_cast<int>(roundHalfUp(ringTeeth / 2.5));
  return std::max(3, std::min(half, ringTeeth - 8));
}

double CutterEnvelope::at(double psi) const {
  if (radius.empty() || !(halfPitch > 0)) return 0;
  // std::clamp passes NaN through, and casting NaN to int is undefined.
  const double raw = psi / halfPitch * kBins;
  const double pos = std::isnan(raw) ? 0.0 : std::clamp(raw, 0.0, static_cast<double>(kBins));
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
  Raster raster(env.radius.data());
  for (const RingCutter& c : cutters) {
    if (c.N < 3 || c.N >= N) continue;
    simulateCutter(raster, binScale, Sweep(binScale, N, m, alpha, x, c));
  }
  return env;
}

std::vector<std::vector<CutterSweepPoint>> cutterSweep(int N, double m, double alpha, double x,
                                                       const RingCutter& cutter) {
  std::vector<std::vector<CutterSweepPoint>> out;
  if (cutter.N < 3 || cutter.N >= N) return out;
  const double binScale = CutterEnvelope::kBins / (kPi / N);
  const Sweep sweep(binScale, N, m, alpha, x, cutter);
  std::array<Polar, kVertices> polar{};
  for (int k = 0; k < kPositions; ++k) {
    sweep.place(k, polar);
    std::vector<CutterSweepPoint>& position = out.emplace_back();
    for (const Polar& p : polar) position.push_back({p.bin / binScale, p.r});
  }
  return out;
}

}  // namespace cw
