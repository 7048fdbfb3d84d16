// The user's words for the solver's findings.
#include "core/app/warnings.h"

#include "core/common/numbers.h"

namespace cw {

namespace {

// Turns the solver's findings into sentences for the user. warningTexts looks an object up by id,
// takes the display units from the document once, and has findingText word each finding in turn.
// The number a finding carries depends on its kind: a length in millimetres, a ratio or a count,
// so each case formats it in its own way.
UnitContext unitsOf(const Document& doc) {
  // The quantity keeps its default, because lengthText names Quantity::Length itself in each call.
  UnitContext units;
  units.unitSystem = doc.settings.unitSystem;
  units.pxPerMm = doc.settings.scale;
  return units;
}

// A length with all its decimals and its unit: 2 in millimetres ("29.01 mm"), 3 in inches
// ("1.142 in"), where a hundredth would be a quarter of a millimetre.
std::string lengthText(double mm, const UnitContext& units) {
  const int decimals = isImperial(units) ? 3 : 2;
  return formatDecimals(toDisplayUnit(mm, Quantity::Length, units), decimals) + " " +
         unitLabel(Quantity::Length, units);
}

std::string leftOut(const std::string& what) { return "No room for the " + what + ": left out"; }

// The wheel of a chain or belt set that a finding names in `other`.
std::string wheelName(const Finding& finding, bool capital = false) {
  // Only 1 means the secondary wheel; every other value reads as the primary one.
  if (finding.other == 1) return capital ? "Secondary wheel" : "secondary wheel";
  return capital ? "Primary wheel" : "primary wheel";
}

}  // namespace

std::string findingText(const Finding& finding, const UnitContext& units) {
  switch (finding.kind) {
    case FindingKind::HoleLeftOut:
      return leftOut("centre hole");
    case FindingKind::ScrewsLeftOut:
      return leftOut("screw holes");
    case FindingKind::Undercut:
      return "Undercut: consider a profile shift";
    case FindingKind::PlanetsUnequal:
      // Two decimals show how far the sum is from dividing evenly: 20 + 50 teeth over 3 planets
      // reads 23.33.
      return "Planets can't be equally spaced: (Ns+Nr)/n = " + formatDecimals(finding.value, 2) +
             " is not a whole number";
    case FindingKind::RingTeeth:
      return "Ring teeth must equal sun + 2 \u00D7 planet teeth";
    case FindingKind::PlanetTipsHitRing:
      return "Planet tips hit the bottom of the ring's tooth spaces";
    case FindingKind::PlanetsCollide:
      return "Planets collide with each other";
    case FindingKind::SunHoleLeftOut:
      return leftOut("sun gear centre hole");
    case FindingKind::PlanetHoleLeftOut:
      return leftOut("planet gear centre hole");
    case FindingKind::RingScrewsLeftOut:
      return leftOut("ring gear screw holes");
    case FindingKind::WheelHoleLeftOut:
      return leftOut(wheelName(finding) + " centre hole");
    case FindingKind::WheelScrewsLeftOut:
      return leftOut(wheelName(finding) + " screw holes");
    case FindingKind::HubTrimmed:
      // The wheel opens the sentence here, hence the capital; the leftOut texts use it
      // mid-sentence in lower case. The value is a diameter in millimetres, converted by
      // lengthText.
      return wheelName(finding, true) + " hub trimmed to \u00D8 " +
             lengthText(finding.value, units) + ": the chain needs the room";
    case FindingKind::HubLeftOut:
      return leftOut(wheelName(finding) + " hub");
    case FindingKind::ModuleMismatch:
      return "Module / pressure angle differ from the mating gear";
    case FindingKind::HelixMismatch:
      return "Tooth form / helix angle differ from the mating gear";
    case FindingKind::PinionTipsHitRing:
      return "Pinion tips hit the bottom of the ring's tooth spaces";
    case FindingKind::RingTooFewTeeth:
      return "Internal gear needs at least 8 more teeth than the pinion";
    case FindingKind::ContactRatio:
      // Here `other` is printed as the number after "#", not read as a wheel choice as in
      // wheelName.
      return "Contact ratio " + formatDecimals(finding.value, 2) + " < 1 with #" +
             std::to_string(static_cast<int>(finding.other));
    case FindingKind::RingTooSmall:
      return "Ring teeth fewer than sun + 2 \u00D7 planet teeth: the planets cannot fit";
    case FindingKind::ShiftsTooNegative:
      return "Profile shifts too negative for this pair";
    // The cast cuts the value to a whole count, so 2.0 reads "2 at most".
    case FindingKind::NoDriveLeft:
      return "No drive left for the second input (" +
             std::to_string(static_cast<int>(finding.value)) + " at most): it stands still";
  }
  // Every case above returns, so only a kind without a case gets here and shows its key. With no
  // `default`, compilers can warn when a new kind lacks its sentence.
  return findingKey(finding.kind);
}

std::vector<std::string> warningTexts(const Document& doc, const Solution& geo, int id) {
  std::vector<std::string> texts;
  // A missing id is the normal state of an object without findings, and gives an empty list.
  const auto found = geo.findings.find(id);
  if (found == geo.findings.end()) return texts;
  const UnitContext units = unitsOf(doc);
  for (const Finding& finding : found->second) texts.push_back(findingText(finding, units));
  return texts;
}

}  // namespace cw
