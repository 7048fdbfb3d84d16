// What the solve found wrong with an object, as data: a kind and its numbers, no text.
// findingText (core/app/warnings.h) turns a finding into the user's words. A new warning
// is one value here, its key in findingKey and one case in findingText.
#pragma once

namespace cw {

// `value` is the number measured, `other` what the finding is about (the mating object's
// id, the wheel: 0 primary, 1 secondary); both 0 where a kind has none.
enum class FindingKind {
  HoleLeftOut,    // a gear's or internal gear's centre hole
  ScrewsLeftOut,  // a gear's or internal gear's screw holes
  Undercut,
  PlanetsUnequal,  // value: (Ns + Nr) / n
  RingTeeth,       // ring teeth ≠ sun + 2 × planet teeth
  PlanetTipsHitRing,
  PlanetsCollide,
  SunHoleLeftOut,
  PlanetHoleLeftOut,
  RingScrewsLeftOut,
  WheelHoleLeftOut,    // other: the wheel
  WheelScrewsLeftOut,  // other: the wheel
  HubTrimmed,          // value: the hub's diameter (mm) as trimmed; other: the wheel
  HubLeftOut,          // other: the wheel
  ModuleMismatch,      // module or pressure angle differ from the mating gear's
  HelixMismatch,       // tooth form or helix angle differ from the mating gear's
  PinionTipsHitRing,
  RingTooFewTeeth,    // fewer than 8 teeth more than its pinion
  ContactRatio,       // value: the ratio (below 1); other: the mating object's id
  RingTooSmall,       // ring teeth < sun + 2 × planet teeth: the planets cannot fit
  ShiftsTooNegative,  // no working pressure angle takes up the pair's shifts
  NoDriveLeft,        // a second input past the most drives; value: that most; other: member
};

// A stable lowercase key per kind ("undercut", "hub-trimmed"), as the report writes it.
const char* findingKey(FindingKind kind);

struct Finding {
  FindingKind kind = FindingKind::Undercut;
  double value = 0;
  double other = 0;
};

}  // namespace cw
