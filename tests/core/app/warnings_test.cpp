// The words of the solver's findings: every kind in both unit systems, the lengths in the
// document's unit, and the report's texts and kinds.
#include "core/app/warnings.h"
#include "core/app/info_report.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/geometry/geometry_cache.h"
#include "core/model/train_edit.h"
#include "core/sim/solve_geometry.h"

namespace cw {
namespace {

// Checks how solver findings become text, first one by one and then through a solved document. A
// table feeds hand-made findings to findingText under a metric and an imperial context, and a loop
// over the enumeration makes sure that no kind is left out. The second test takes the whole path:
// a document is solved, and its findings come out through warningTexts and again through
// infoReport, both of which word them in the document's unit system. Lengths stay in millimetres
// up to that last step.
UnitContext unitsIn(UnitSystem system) {
  UnitContext units;
  units.unitSystem = system;
  return units;
}
const UnitContext kMetric = unitsIn(UnitSystem::Metric);
const UnitContext kImperial = unitsIn(UnitSystem::Imperial);

TEST(FindingText, EveryKindInBothUnitSystems) {
  struct Case {
    Finding finding;
    const char* metric;
    const char* imperial;  // null: the same as metric (no length in the text)
  };
  using K = FindingKind;
  // A finding is written as kind, value, index, and what the last two mean depends on the kind.
  // For the wheels, index 0 is the primary and 1 the secondary; for the contact ratio it is the
  // number shown after #; for NoDriveLeft, 1 gives "second input". Values are rounded only in the
  // text: 42 / 5 shows as 8.40 and 0.987 as 0.99. Trimmed hubs hold millimetres, so 29.0126 / 25.4
  // gives 1.142 in, with three decimals instead of two.
  const Case cases[] = {
      {{K::HoleLeftOut}, "No room for the centre hole: left out", nullptr},
      {{K::ScrewsLeftOut}, "No room for the screw holes: left out", nullptr},
      {{K::Undercut}, "Undercut: consider a profile shift", nullptr},
      {{K::PlanetsUnequal, 42.0 / 5},
       "Planets can't be equally spaced: (Ns+Nr)/n = 8.40 is not a whole number",
       nullptr},
      {{K::RingTeeth}, "Ring teeth must equal sun + 2 \u00D7 planet teeth", nullptr},
      {{K::PlanetTipsHitRing}, "Planet tips hit the bottom of the ring's tooth spaces", nullptr},
      {{K::PlanetsCollide}, "Planets collide with each other", nullptr},
      {{K::SunHoleLeftOut}, "No room for the sun gear centre hole: left out", nullptr},
      {{K::PlanetHoleLeftOut}, "No room for the planet gear centre hole: left out", nullptr},
      {{K::RingScrewsLeftOut}, "No room for the ring gear screw holes: left out", nullptr},
      {{K::WheelHoleLeftOut, 0, 0}, "No room for the primary wheel centre hole: left out", nullptr},
      {{K::WheelScrewsLeftOut, 0, 1},
       "No room for the secondary wheel screw holes: left out",
       nullptr},
      {{K::HubTrimmed, 29.0126, 0},
       "Primary wheel hub trimmed to \u00D8 29.01 mm: the chain needs the room",
       "Primary wheel hub trimmed to \u00D8 1.142 in: the chain needs the room"},
      {{K::HubTrimmed, 12.4, 1},
       "Secondary wheel hub trimmed to \u00D8 12.40 mm: the chain needs the room",
       "Secondary wheel hub trimmed to \u00D8 0.488 in: the chain needs the room"},
      {{K::HubLeftOut, 0, 1}, "No room for the secondary wheel hub: left out", nullptr},
      {{K::ModuleMismatch}, "Module / pressure angle differ from the mating gear", nullptr},
      {{K::HelixMismatch}, "Tooth form / helix angle differ from the mating gear", nullptr},
      {{K::PinionTipsHitRing}, "Pinion tips hit the bottom of the ring's tooth spaces", nullptr},
      {{K::RingTooFewTeeth}, "Internal gear needs at least 8 more teeth than the pinion", nullptr},
      {{K::ContactRatio, 0.987, 3}, "Contact ratio 0.99 < 1 with #3", nullptr},
      {{K::ContactRatio, 0, 1}, "Contact ratio 0.00 < 1 with #1", nullptr},
      {{K::RingTooSmall},
       "Ring teeth fewer than sun + 2 \u00D7 planet teeth: the planets cannot fit",
       nullptr},
      {{K::ShiftsTooNegative}, "Profile shifts too negative for this pair", nullptr},
      {{K::NoDriveLeft, 64, 1},
       "No drive left for the second input (64 at most): it stands still",
       nullptr},
  };
  std::set<FindingKind> covered;
  for (const Case& c : cases) {
    const std::string key = findingKey(c.finding.kind);
    EXPECT_EQ(findingText(c.finding, kMetric), c.metric) << key;
    // A row without an imperial text still runs in both systems, which proves that its wording
    // does not depend on the unit.
    EXPECT_EQ(findingText(c.finding, kImperial), c.imperial ? c.imperial : c.metric) << key;
    covered.insert(c.finding.kind);
  }
  // Every kind is in the table, and each has a key of its own.
  std::set<std::string> keys;
  // The loop counts from 0 up to NoDriveLeft, so that must stay the last enumerator and the values
  // must have no gaps. A new kind goes before it and needs a row in the table above.
  for (int k = 0; k <= static_cast<int>(FindingKind::NoDriveLeft); ++k) {
    const auto kind = static_cast<FindingKind>(k);
    EXPECT_TRUE(covered.count(kind)) << findingKey(kind);
    // insert() reports false in second when the key is already there, so two kinds sharing one key
    // fail here.
    EXPECT_TRUE(keys.insert(findingKey(kind)).second) << findingKey(kind);
  }
}

// A chain set whose primary hub is trimmed: the warning's diameter follows the document's
// unit system, as the info box, the CLI and the report show it.
TEST(WarningTexts, ATrimmedHubIsMeasuredInTheDocumentsUnit) {
  Document doc = createDocument();
  const int set = *addChildObject(doc, 1, ObjectType::Chain);
  setConnection(doc, set, Connection::Axle);
  // The hub asks for a diameter of 40, more than the chain leaves free, so the solver cuts it to
  // 29.01 and records the finding.
  doc.objects.at(set).chain().wheels[0].hub = {HubSide::One, 40, 10, {}};
  GeometryCache cache;
  const Solution geo = solveGeometry(doc, cache);
  EXPECT_EQ(warningTexts(doc, geo, set),
            std::vector<std::string>{
                "Primary wheel hub trimmed to \u00D8 29.01 mm: the chain needs the room"});
  // Only the unit changes; the solution from before is used again without solving. The text can
  // still switch to inches because the conversion happens when the finding is worded.
  doc.settings.unitSystem = UnitSystem::Imperial;
  EXPECT_EQ(warningTexts(doc, geo, set),
            std::vector<std::string>{
                "Primary wheel hub trimmed to \u00D8 1.142 in: the chain needs the room"});
  // Warnings belong to the object that caused them: the gear that carries the chain set has none.
  EXPECT_TRUE(warningTexts(doc, geo, 1).empty());

  const Json report = infoReport(doc, geo, solveKinematics(doc, geo));
  // JSON object keys are strings, so the report files its warnings under the id written as text.
  const std::string id = std::to_string(set);
  EXPECT_EQ(
      report["warnings"][id],
      Json::array({"Primary wheel hub trimmed to \u00D8 1.142 in: the chain needs the room"}));
  EXPECT_EQ(report["warningKinds"][id], Json::array({"hub-trimmed"}));
  // An object without warnings has no entry at all, not an empty array.
  EXPECT_FALSE(report["warnings"].contains("1"));
}

}  // namespace
}  // namespace cw
