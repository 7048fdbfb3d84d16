// The report's keys of the solver's findings.
#include "core/sim/findings.h"

namespace cw {

// Gives each finding kind the fixed key that the report writes. The switch names every enumerator
// and has no default, so a compiler that warns about unhandled enum values can point out a new
// kind without a key. The keys are string literals: they live as long as the program and callers
// must not free them. Since they are meant to be stable, renaming an enumerator should leave its
// key alone.
const char* findingKey(FindingKind kind) {
  switch (kind) {
    case FindingKind::HoleLeftOut:
      return "hole-left-out";
    case FindingKind::ScrewsLeftOut:
      return "screws-left-out";
    case FindingKind::Undercut:
      return "undercut";
    case FindingKind::PlanetsUnequal:
      return "planets-unequal";
    case FindingKind::RingTeeth:
      return "ring-teeth";
    case FindingKind::PlanetTipsHitRing:
      return "planet-tips-hit-ring";
    case FindingKind::PlanetsCollide:
      return "planets-collide";
    case FindingKind::SunHoleLeftOut:
      return "sun-hole-left-out";
    case FindingKind::PlanetHoleLeftOut:
      return "planet-hole-left-out";
    case FindingKind::RingScrewsLeftOut:
      return "ring-screws-left-out";
    case FindingKind::WheelHoleLeftOut:
      return "wheel-hole-left-out";
    case FindingKind::WheelScrewsLeftOut:
      return "wheel-screws-left-out";
    case FindingKind::HubTrimmed:
      return "hub-trimmed";
    case FindingKind::HubLeftOut:
      return "hub-left-out";
    case FindingKind::ModuleMismatch:
      return "module-mismatch";
    case FindingKind::HelixMismatch:
      return "helix-mismatch";
    case FindingKind::PinionTipsHitRing:
      return "pinion-tips-hit-ring";
    case FindingKind::RingTooFewTeeth:
      return "ring-too-few-teeth";
    case FindingKind::ContactRatio:
      return "contact-ratio";
    case FindingKind::RingTooSmall:
      return "ring-too-small";
    case FindingKind::ShiftsTooNegative:
      return "shifts-too-negative";
    case FindingKind::NoDriveLeft:
      return "no-drive-left";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "unknown";
}

}  // namespace cw
