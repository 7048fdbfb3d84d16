// The rows of chain and belt sets: presets, teeth, swapping, the wheel distance and its real
// value, flat-belt diameters, each wheel's hole and screw editors, and the 3D chamfer and hubs.
#include <cmath>

#include <gtest/gtest.h>

#include "panel_fixtures.h"

namespace cw {
namespace {

using testing::k3d;
using testing::kHoles;
using testing::kProps;
using testing::labels;

using testing::PanelBench;

void chooseValue(const SelectRow& select, const std::string& value) {
  for (size_t i = 0; i < select.options.size(); ++i)
    if (select.options[i].value == value) chooseSelect(select, i);
}

// The driver turned into a chain set (or a belt set), selected.
PanelBench& asSet(PanelBench& b, ObjectType type) {
  b.store.select(1);
  EXPECT_TRUE(b.panel.clickType(type).ok);
  return b;
}

const ChainRecord& chainOf(const PanelBench& b) { return b.store.doc().objects.at(1).chain(); }
const BeltRecord& beltOf(const PanelBench& b) { return b.store.doc().objects.at(1).belt(); }

TEST(PanelChainSet, RowsPresetsTeethSwapAndDistance) {
  PanelBench b;
  asSet(b, ObjectType::Chain);
  EXPECT_EQ(b.panel.section(kProps).heading, "Chain Wheel Set properties");
  EXPECT_EQ(labels(b.panel, kProps),
            (std::vector<std::string>{"Name (optional):", "Chain:", "Primary wheel (PN):",
                                      "Secondary wheel (SN):", "", "Wheel distance (D):"}));
  const SelectRow& chain = *b.panel.findRow(kProps, "Chain:")->select;
  ASSERT_EQ(chain.options.size(), 9u);
  EXPECT_EQ(chain.options[0].text, "04C / ANSI 25 \u2014 p 6.35");
  EXPECT_EQ(chain.options[2].text, "06B \u2014 p 9.525");
  EXPECT_EQ(chain.options[8].text, "16A / ANSI 80 \u2014 p 25.4");
  EXPECT_EQ(chain.get(), "04C");

  // The default set snaps 70 mm to 38 links at 72.7722 mm.
  ValueField& distance = b.field(kProps, "Wheel distance (D):");
  EXPECT_EQ(distance.options().suffix(), "72.77 mm");
  EXPECT_NE(distance.options().title.find("even number of links"), std::string::npos);
  b.type(distance, "0");
  EXPECT_EQ(chainOf(b).distanceTarget, 1);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:distanceTarget"));
  // Raised to the least distance, RA + RB + p/2 = 18.2841 + 12.2673 + 3.175, or beyond.
  EXPECT_GE(b.store.geo().find(1)->chain->d, 33.7263 - 1e-4);

  // Teeth within 6 to 200.
  b.type(b.field(kProps, "Primary wheel (PN):"), "300");
  EXPECT_EQ(chainOf(b).wheels[0].N, 200);
  b.type(b.field(kProps, "Secondary wheel (SN):"), "2");
  EXPECT_EQ(chainOf(b).wheels[1].N, 6);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:w1N"));

  // Swapping carries each wheel's holes along.
  pressButton(b.panel.findRow(kProps, "")->buttons[0]);
  EXPECT_EQ(chainOf(b).wheels[0].N, 6);
  EXPECT_EQ(chainOf(b).wheels[1].N, 200);
  EXPECT_EQ(chainOf(b).wheels[0].hole.d, std::optional<double>(4));
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:swap"));

  chooseValue(chain, "08A");
  EXPECT_EQ(chainOf(b).chain, "08A");
  // A key this release does not know reads as 08A, as the solve does.
  b.build([](Document& d) { d.objects.at(1).chain().chain = "99X"; });
  EXPECT_EQ(b.panel.findRow(kProps, "Chain:")->select->get(), "08A");
}

TEST(PanelBeltSet, ToothedAndFlatBeltRows) {
  PanelBench b;
  asSet(b, ObjectType::Belt);
  EXPECT_EQ(labels(b.panel, kProps),
            (std::vector<std::string>{"Name (optional):", "Belt:", "Primary wheel (PN):",
                                      "Secondary wheel (SN):", "", "Wheel distance (D):"}));
  const SelectRow& belt = *b.panel.findRow(kProps, "Belt:")->select;
  std::vector<std::string> names;
  for (const SelectOption& o : belt.options) names.push_back(o.text);
  EXPECT_EQ(names, (std::vector<std::string>{"GT2 2 mm", "GT2 3 mm", "HTD 3M", "HTD 5M", "HTD 8M",
                                             "T5", "T10", "Flat belt"}));
  EXPECT_EQ(belt.get(), "HTD5M");
  // 62 belt teeth at 89.49 mm.
  ValueField& distance = b.field(kProps, "Wheel distance (D):");
  EXPECT_EQ(distance.options().suffix(), "89.49 mm");
  EXPECT_NE(distance.options().title.find("whole number of belt teeth"), std::string::npos);
  b.type(b.field(kProps, "Primary wheel (PN):"), "7");
  EXPECT_EQ(beltOf(b).wheels[0].N, 8);
  b.type(b.field(kProps, "Secondary wheel (SN):"), "301");
  EXPECT_EQ(beltOf(b).wheels[1].N, 300);

  // A flat belt sets the wheels' diameters; its distance is not snapped, only kept 2 mm
  // clear of the wheels.
  chooseValue(*b.panel.findRow(kProps, "Belt:")->select, "FLAT");
  EXPECT_EQ(labels(b.panel, kProps),
            (std::vector<std::string>{"Name (optional):", "Belt:", "Primary wheel \u00D8:",
                                      "Secondary wheel \u00D8:", "", "Wheel distance (D):"}));
  ValueField& flatDistance = b.field(kProps, "Wheel distance (D):");
  EXPECT_EQ(flatDistance.options().title, "Target distance; the value in brackets is the real one");
  EXPECT_EQ(flatDistance.options().suffix(), "90 mm");
  b.type(flatDistance, "30");
  EXPECT_EQ(flatDistance.options().suffix(), "42 mm");
  b.type(b.field(kProps, "Primary wheel \u00D8:"), "1");
  EXPECT_EQ(beltOf(b).wheels[0].D, 2);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:w0D"));
  // An unknown belt counts as HTD 5M.
  b.build([](Document& d) { d.objects.at(1).belt().belt = "V-belt"; });
  EXPECT_EQ(b.panel.findRow(kProps, "Belt:")->select->get(), "HTD5M");
  EXPECT_NE(b.panel.findRow(kProps, "Primary wheel (PN):"), nullptr);
}

TEST(PanelWheelSetHoles, EditorsPerWheelWithTheHubNote) {
  PanelBench b;
  asSet(b, ObjectType::Chain);
  EXPECT_FALSE(b.panel.section(kHoles).hidden);
  const std::vector<std::string> rows = labels(b.panel, kHoles);
  std::vector<std::string> want = {"Primary wheel hole",
                                   "Type:",
                                   "Diameter:",
                                   "Primary wheel screw holes",
                                   "Number of holes:",
                                   "Bolt circle radius:",
                                   "Hole diameter:",
                                   "Rotation:",
                                   "Secondary wheel hole",
                                   "Type:",
                                   "Diameter:",
                                   "Secondary wheel screw holes",
                                   "Number of holes:",
                                   "Bolt circle radius:",
                                   "Hole diameter:",
                                   "Rotation:"};
  EXPECT_EQ(rows, want);

  // The secondary wheel's bore, under its own edit key.
  const auto& section = b.panel.section(kHoles).rows;
  ValueField* secondaryDiameter = nullptr;
  for (size_t i = 0, seen = 0; i < section.size(); ++i)
    if (section[i]->label == "Diameter:" && seen++ == 1) secondaryDiameter = section[i]->field();
  ASSERT_NE(secondaryDiameter, nullptr);
  b.type(*secondaryDiameter, "6");
  EXPECT_EQ(chainOf(b).wheels[1].hole.d, std::optional<double>(6));
  EXPECT_EQ(chainOf(b).wheels[0].hole.d, std::optional<double>(5));
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("hole:1:Secondary wheel hole"));

  // Four screw holes on the 18-tooth sprocket: the circle sits midway between the bore's
  // margin and the root circle's. p/π = 2.0213 stands for the module, so the margin is
  // 0.8085; the root radius is R − ri = 18.2841 − 1.7692.
  b.type(b.field(kHoles, "Number of holes:"), "4");
  const ScrewCircle& screws = chainOf(b).wheels[0].screws;
  EXPECT_EQ(screws.count, 4);
  const double m = 6.35 / M_PI, g = 0.4 * m, rf = 18.2841 - 1.7692;
  EXPECT_NEAR(screws.r, ((2.5 + g) + (rf - 0.8 * m - g)) / 2, 2e-4);
  EXPECT_EQ(screws.d, 3);
  EXPECT_TRUE(b.store.geo().find(1)->chain->holes[0]->screwBand.has_value());

  // The hub note shows while the wheel has a hub (one wide enough to hold the screw circle,
  // which reaches out to r 10.2: one across it would leave the screws out).
  EXPECT_EQ(labels(b.panel, kHoles).size(), want.size());
  b.build([](Document& d) {
    Hub& hub = d.objects.at(1).chain().wheels[0].hub;
    hub.side = HubSide::One;
    hub.d = 24;
    hub.w = 8;
  });
  const std::vector<std::string> withHub = labels(b.panel, kHoles);
  ASSERT_EQ(withHub.size(), want.size() + 1);
  EXPECT_EQ(withHub[8],
            "The hub reaches \u00D8 24 mm: holes inside it are bored through the hub, ones "
            "outside it through the body alone.");
  EXPECT_FALSE(b.store.geo().find(1)->chain->holes[0]->screwsDropped);
}

TEST(PanelWheelSetHoles, BeltWheelsHaveEditorsAndNoHubNote) {
  PanelBench b;
  asSet(b, ObjectType::Belt);
  const std::vector<std::string> rows = labels(b.panel, kHoles);
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0], "Primary wheel hole");
  EXPECT_EQ(rows[11], "Secondary wheel screw holes");
  b.type(b.field(kHoles, "Diameter:"), "10");
  EXPECT_EQ(beltOf(b).wheels[0].hole.d, std::optional<double>(10));
}

TEST(PanelChain3d, ChamferAndHubRowsWithTheirDefaults) {
  PanelBench b;
  asSet(b, ObjectType::Chain);
  b.store.setViewMode(ViewMode::Solid);
  EXPECT_EQ(b.panel.section(k3d).heading, "Chain Wheel Set 3D properties");
  const std::vector<std::string> rows = labels(b.panel, k3d);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], "Chain sprockets are always spur: a roller chain can't run on helical teeth.");
  EXPECT_EQ(rows[1],
            "The toothed body is 2.88 mm wide: the ISO 606 tooth width for 04C / ANSI 25, so it "
            "runs between the chain's inner plates. The chain decides that much \u2014 the "
            "chamfer on the teeth and the hubs below are yours.");
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end()),
            (std::vector<std::string>{"Tooth chamfer:", "Primary wheel hub",
                                      "Hub:", "Secondary wheel hub", "Hub:"}));

  ValueField& chamfer = b.field(k3d, "Tooth chamfer:");
  b.type(chamfer, "60");
  EXPECT_NEAR(*chainOf(b).chamfer, M_PI / 4, 1e-12);
  chamfer.options().buttons[0].action();
  EXPECT_FALSE(chainOf(b).chamfer.has_value());
  EXPECT_NEAR(chamfer.options().get(), 10 * M_PI / 180, 1e-12);

  // One side on the primary wheel: bore Ø 5 plus the wall 0.8085 gives rMin 3.3085, so
  // Ø 2·max(5.3085, 1.8·3.3085) = 11.91 → 12; the width over the plates 3.1 + 4·0.76 = 6.14
  // → 6.5, rounded up so that the hub clears the plates.
  const auto hubRadios = [&] {
    std::vector<const RadioGroup*> out;
    for (const auto& row : b.panel.section(k3d).rows)
      if (row->label == "Hub:") out.push_back(&*row->radio);
    return out;
  };
  chooseRadio(*hubRadios()[0], 1);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("hub:1:0:side"));
  const Hub& primary = chainOf(b).wheels[0].hub;
  EXPECT_EQ(primary.side, HubSide::One);
  EXPECT_EQ(primary.d, 12);
  EXPECT_EQ(primary.w, 6.5);
  ASSERT_TRUE(b.store.geo().find(1)->chain->hubs[0].hub.has_value());
  EXPECT_EQ(labels(b.panel, k3d),
            (std::vector<std::string>{
                rows[0], rows[1], "Tooth chamfer:", "Primary wheel hub",
                "Hub:", "Hub \u00D8:", "Hub width:",
                "Holes are set in the 2D view: the ones that fit inside the hub are bored through "
                "it, the rest through the body alone.",
                "Secondary wheel hub", "Hub:"}));

  // The diameter stops at the chain's limit, 29.0126 on 18 teeth; the width at the body.
  ValueField& diameter = b.field(k3d, "Hub \u00D8:");
  EXPECT_EQ(diameter.options().suffix(), "max 29.01 mm");
  b.type(diameter, "40");
  EXPECT_NEAR(chainOf(b).wheels[0].hub.d, 29.0126, 5e-5);
  ValueField& width = b.field(k3d, "Hub width:");
  b.type(width, "1");
  EXPECT_NEAR(chainOf(b).wheels[0].hub.w, 2.883, 1e-9);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("hub:1:0:w"));

  // Both sides on the secondary wheel: rMin 2.8085, Ø 2·max(4.8085, 5.0553) = 10.11 → 10; a
  // diameter already set stays.
  b.build([](Document& d) { d.objects.at(1).chain().wheels[1].hub.d = 15; });
  chooseRadio(*hubRadios()[1], 2);
  const Hub& secondary = chainOf(b).wheels[1].hub;
  EXPECT_EQ(secondary.side, HubSide::Both);
  EXPECT_EQ(secondary.d, 15);
  EXPECT_EQ(secondary.w, 6.5);
  b.build([](Document& d) { d.objects.at(1).chain().wheels[1].hub = Hub{}; });
  chooseRadio(*hubRadios()[1], 2);
  EXPECT_EQ(chainOf(b).wheels[1].hub.d, 10);
}

// On small 04C wheels the chain leaves a hub less than the rounded default: Ø 8.33 on 8 teeth,
// Ø 10.45 on 9. Choosing a side must not give a hub that is trimmed at once.
TEST(PanelChain3d, DefaultHubFitsSmallWheels) {
  for (int teeth : {8, 9}) {
    PanelBench b;
    asSet(b, ObjectType::Chain);
    b.build([&](Document& d) { d.objects.at(1).chain().wheels[0].N = teeth; });
    b.store.setViewMode(ViewMode::Solid);
    for (const auto& row : b.panel.section(k3d).rows)
      if (row->label == "Hub:") {
        chooseRadio(*row->radio, 1);
        break;
      }
    const Hub& hub = chainOf(b).wheels[0].hub;
    ASSERT_EQ(hub.side, HubSide::One) << teeth;
    const HubFit& fit = b.store.geo().find(1)->chain->hubs[0];
    EXPECT_FALSE(fit.trimmed) << teeth << " teeth: Ø " << hub.d;
    EXPECT_LE(hub.d, 2 * fit.limits.rMax + 1e-9) << teeth;
    EXPECT_GE(hub.w, 6.14) << teeth;
  }
}

TEST(PanelBelt3d, NoteAndFaceWidth) {
  PanelBench b;
  asSet(b, ObjectType::Belt);
  b.store.setViewMode(ViewMode::Solid);
  EXPECT_EQ(labels(b.panel, k3d),
            (std::vector<std::string>{
                "Belt pulleys are always spur: a timing belt can't run on helical teeth.",
                "Face width (all):"}));
  b.type(b.field(k3d, "Face width (all):"), "12");
  EXPECT_EQ(beltOf(b).thickness, 12);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:thickness"));
}

}  // namespace
}  // namespace cw
