// The arithmetic behind the object property rows.
#include "core/panel/property_rules.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"
#include "core/geometry/involute.h"
#include "core/model/value_ranges.h"

namespace cw {

double helixBeta(const TrainObject& object) {
  const Helix& h = object.helix();
  return h.form == HelixForm::Spur ? 0.0 : h.angle;
}

namespace {

constexpr double kInch = 25.4;

double metricModuleStep(double m, int direction) {
  double step = 0;
  if (direction > 0)
    step = m < 1 ? 0.1 : m < 2 ? 0.2 : 1;
  else
    step = m > 2 ? -1 : m > 1 ? -0.2 : -0.1;
  return std::max(kModule.min, roundHalfUp((m + step) * 100) / 100);
}

// The pitch step grows with the pitch, so that each step changes the module by a similar share.
double pitchStep(double P) { return P <= 5 ? 0.2 : P <= 10 ? 0.5 : 1; }

}  // namespace

double moduleStep(double module, int direction, bool imperial) {
  if (!imperial) return metricModuleStep(module, direction);
  const double P = kInch / module;
  // A step up of the field is a larger module: a smaller pitch.
  const double next = direction > 0 ? P - pitchStep(P) : P + pitchStep(P);
  return kInch / std::max(0.5, next);
}

double noUndercutShiftFor(int N, double pressureAngle, double beta) {
  const double c = std::cos(beta);
  const double transverse = std::atan(std::tan(pressureAngle) / c);
  return roundHalfUp(noUndercutShift(N, transverse) / c * 1000) / 1000;
}

ScrewSuggestion suggestScrewCircle(double module, double outer, double centreHole,
                                   std::optional<double> innerEdge) {
  const double m = module > 0 ? module : 2;
  const double g = std::max(0.8, 0.4 * m);
  ScrewSuggestion s;
  s.hi = outer - 0.8 * m - g;
  s.lo = std::max(std::max(0.0, centreHole), innerEdge ? *innerEdge + 0.8 * m : 0.0) + g;
  const double span = std::max(0.0, s.hi - s.lo);
  s.r = s.lo + span / 2;
  s.d = std::min(3.0, 0.9 * span);
  return s;
}

Hub hubWithSide(Hub hub, HubSide side, double rMin, double rMax, double body,
                double widthOverPlates) {
  hub.side = side;
  if (side == HubSide::None) return hub;
  // Rounded to a friendly 0.5 mm, but never past what the chain allows: a diameter over the
  // limit would be trimmed (and warned about) at once, a width under the plates would rub.
  if (!(hub.d > 0)) {
    const double limit = 2 * rMax;
    hub.d = std::min(limit, roundHalfUp(std::min(rMax, std::max(rMin + 2, 1.8 * rMin)) * 4) / 2);
  }
  if (!(hub.w > body)) hub.w = std::ceil(std::max(body, widthOverPlates) * 2) / 2;
  return hub;
}

ScrewCircle withScrewCount(ScrewCircle screws, int count, const ScrewSuggestion& suggestion) {
  screws.count = count;
  screws.d = std::min(screws.d > 0 ? screws.d : suggestion.d, suggestion.d);
  const bool fits = screws.r > 0 && screws.r - screws.d / 2 >= suggestion.lo &&
                    screws.r + screws.d / 2 <= suggestion.hi;
  if (!fits) screws.r = suggestion.r;
  return screws;
}

double moduleKeepingDiameter(double module, int N, int newN) {
  return newN > 0 ? module * N / newN : module;
}

namespace {
void carryRing(PlanetaryRecord& set) {
  set.ringN = std::min(kRingTeeth.max, set.sunN + 2 * set.planetN);
}
}  // namespace

void setPlanetarySunTeeth(PlanetaryRecord& set, int sunN) {
  set.sunN = sunN;
  carryRing(set);
}

void setPlanetaryPlanetTeeth(PlanetaryRecord& set, int planetN) {
  set.planetN = planetN;
  carryRing(set);
}

bool setPlanetaryRingTeeth(PlanetaryRecord& set, int ringN) {
  const int sunN = ringN - 2 * set.planetN;
  if (sunN < kSunTeeth.min || sunN > kSunTeeth.max) return false;
  set.ringN = ringN;
  set.sunN = sunN;
  return true;
}

}  // namespace cw
