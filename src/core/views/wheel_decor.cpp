// Wheel decorations: guides, markers, centre marks, label texts and label placement.
#include "core/views/wheel_decor.h"

#include <algorithm>
#include <cmath>

#include "core/editor/format.h"
#include "core/sim/solve_geometry.h"
#include "core/views/stroke_font.h"

namespace cw {

const char* guideKindName(GuideKind kind) {
  switch (kind) {
    case GuideKind::Root:
      return "root";
    case GuideKind::Base:
      return "base";
    case GuideKind::Ref:
      return "ref";
    case GuideKind::Tip:
      return "tip";
  }
  // Reached only by a value outside the enumeration, which is then treated as a reference circle.
  return "ref";
}

// A ring of screw holes splits the room in two, one band inside it and one outside, so that a
// label does not run across the holes. A band can come out empty or negative; fitLabel clamps its
// width to 0.
std::vector<LabelBand> labelBands(double from, double to, const HoleSet* holes) {
  if (holes && holes->screwBand)
    return {{from, holes->screwBand->rIn}, {holes->screwBand->rOut, to}};
  return {{from, to}};
}

// Tries a clearance of one text height on both sides first and half a height second. Within one
// clearance the band allowing the largest text wins. The second round runs only if the first found
// nothing of size 0.25 or more, and if both fail there is no label.
std::optional<WheelLabel> fitLabel(std::string_view text, const std::vector<LabelBand>& bands,
                                   double largestSize, std::optional<double> preferredRadius) {
  const TextExtent e = textExtent(text);
  const double height = e.ymax - e.ymin;
  for (double s : {1.0, 0.5}) {
    std::optional<WheelLabel> best;
    for (const LabelBand& band : bands) {
      const double w = std::max(0.0, band.r1 - band.r0);
      // The band must hold the text plus s text heights on either side, hence 1 + 2s. Text 6 units
      // high in a band 4 wide gets 4 / 3 / 6 = 0.22, too small; at half clearance it gets 4 / 2 /
      // 6 = 0.33 and is accepted.
      const double c = std::min(largestSize, w / (1 + 2 * s) / height);
      // Written as a negation so that a NaN is skipped along with zero and negative sizes.
      if (!(c > 0)) continue;
      const double u = s * height * c;
      // textOnArc puts font height 5 on the radius, so the text's top lies (ymax - 5) * c outside
      // it and its bottom (5 - ymin) * c inside. These two limits keep both ends the clearance u
      // away from the band's edges.
      const double highest = band.r1 - u - (e.ymax - 5) * c;
      const double lowest = band.r0 + u - (e.ymin - 5) * c;
      // A preferred radius is moved only as far as the limits demand. Without one, the middle of
      // the text's actual extent, not height 5, is centred in the band.
      const double radius = preferredRadius
                                ? std::max(std::min(*preferredRadius, highest), lowest)
                                : (band.r0 + band.r1) / 2 - ((e.ymin + e.ymax) / 2 - 5) * c;
      // Strictly larger, so the earlier, inner band wins a tie.
      if (!best || c > best->size) best = WheelLabel{std::string(text), radius, c};
    }
    if (best && best->size >= 0.25) return best;
  }
  return std::nullopt;
}

namespace {

std::string idText(int id) { return std::to_string(id); }

// The object's name and one space, or nothing.
std::string namePrefix(std::string_view name) {
  return name.empty() ? std::string() : std::string(name) + " ";
}

std::string degreesText(double angle) { return formatNumber(angle * 180 / kPi, 2); }

// Metric: 2 decimals and "mm"; imperial: inches, 3 decimals, no unit.
std::string diameterText(double D, UnitSystem units) {
  return units == UnitSystem::Imperial ? formatNumber(D / 25.4, 3) : formatNumber(D, 2) + "mm";
}

UnitContext unitContext(UnitSystem units) {
  UnitContext context;
  context.unitSystem = units;
  return context;
}

}  // namespace

// The diameter comes from the transverse module, while the M or P value uses the module as stored.
// Imperial labels give P as 25.4 / module, so module 2.54 reads as 10. The id is marked with "*"
// because the font's character set has no "#".
std::string gearLabelText(std::string_view name, int id, int N, double module,
                          double transverseModule, double pressureAngle, UnitSystem units) {
  const std::string D = diameterText(transverseModule * N, units);
  if (units == UnitSystem::Imperial)
    return namePrefix(name) + "*" + idText(id) + " N=" + std::to_string(N) + " Pitch D=" + D +
           " P=" + formatNumber(25.4 / module, 2) + " PA=" + degreesText(pressureAngle);
  return namePrefix(name) + "*" + idText(id) + " M" + formatNumber(module, 2) +
         " N=" + std::to_string(N) + " D=" + D + " PA=" + degreesText(pressureAngle);
}

std::string planetaryRingLabelText(std::string_view name, int id, int ringN, double module,
                                   double transverseModule, double pressureAngle,
                                   UnitSystem units) {
  // Imperial ring labels leave the module out and put no P value in its place.
  const std::string modulePart =
      units == UnitSystem::Imperial ? std::string() : "M" + formatNumber(module, 2) + " ";
  return namePrefix(name) + "Planetary Gearset - *" + idText(id) + " Ring - " + modulePart +
         "N=" + std::to_string(ringN) + " D=" + diameterText(transverseModule * ringN, units) +
         " PA=" + degreesText(pressureAngle);
}

std::string sunLabelText(int id, int sunN) {
  return "*" + idText(id) + " Sun - N=" + std::to_string(sunN);
}

std::string planetLabelText(int id, int planetN) {
  return "*" + idText(id) + " Planet - N=" + std::to_string(planetN);
}

std::string chainLabelText(std::string_view name, int id, int NA, int NB,
                           std::optional<double> pitch, UnitSystem units) {
  std::string text =
      namePrefix(name) + "*" + idText(id) + " N=" + std::to_string(NA) + "/" + std::to_string(NB);
  // Without a pitch the text ends after the tooth counts; decor uses this for a label that goes on
  // wheel B.
  if (pitch) text += " P=" + formatQuantity(*pitch, Quantity::Length, unitContext(units));
  return text;
}

namespace {

// Without holes the label's room starts at the wheel's centre.
double centreExtent(const HoleSet* holes) { return holes ? holes->centre : 0; }

std::optional<WheelLabel> labelIn(std::string_view text, double from, double to,
                                  const HoleSet* holes, double largest,
                                  std::optional<double> preferred) {
  // Needed because textExtent reports 2 to 8 for text without strokes, so fitLabel would otherwise
  // place an empty label.
  if (text.empty()) return std::nullopt;
  return fitLabel(text, labelBands(from, to, holes), largest, preferred);
}

// Gears, suns and planets: the label between the centre hole and the root, high up.
std::optional<WheelLabel> innerLabel(std::string_view text, const WheelRadii& w, double module,
                                     const HoleSet* holes) {
  // Size grows with the module up to a cap reached at 4.5: module 3 gives 1 * 0.7 = 0.7. Capitals
  // reach 3 units above the mid-line, so subtracting 3 * largest puts their tops at 0.85 of the
  // root radius when the full size fits.
  const double largest = std::min(1.5, module / 3) * 0.7;
  return labelIn(text, centreExtent(holes), w.rf, holes, largest, 0.85 * w.rf - 3 * largest);
}

// Ring gears: the label centred in the rim.
std::optional<WheelLabel> rimLabel(std::string_view text, const WheelRadii& w, double module,
                                   const HoleSet* holes) {
  // On a ring the room runs outwards from the root circle to the outer edge. No preferred radius
  // is passed, which makes fitLabel centre the text.
  return labelIn(text, w.rf, w.rOut, holes, std::min(1.5, module / 3) * 0.9, std::nullopt);
}

// Between two tooth tips, on the mid-height circle of the teeth.
DecorMarker ringMarker(const WheelRadii& w, int N, double module) {
  // Half a tooth pitch is pi / N, 9 degrees for 20 teeth; the lower bound of 1 prevents a division
  // by zero.
  const double rm = (w.ra + w.rf) / 2, a = kPi / std::max(1, N);
  return {rm * std::cos(a), rm * std::sin(a), 0.39 * module};
}

}  // namespace

// Root, base, reference and tip circles: the guides of every involute wheel with its own
// base circle drawn.
static std::vector<Guide> involuteGuides(const WheelRadii& w) {
  return {{GuideKind::Root, w.rf},
          {GuideKind::Base, w.rb},
          {GuideKind::Ref, w.r},
          {GuideKind::Tip, w.ra}};
}

WheelDecor gearWheelDecor(const WheelRadii& w, double module, const HoleSet* holes,
                          std::string_view text) {
  WheelDecor d;
  d.guides = involuteGuides(w);
  d.marker = {w.r, 0, 0.39 * module};
  // Proportional to the wheel between fixed limits: 1.6 up to a radius of about 13.3, and 4 from
  // about 33.3.
  d.mark = std::clamp(0.12 * w.r, 1.6, 4.0);
  d.label = innerLabel(text, w, module, holes);
  return d;
}

WheelDecor internalWheelDecor(const WheelRadii& w, int N, double module, const HoleSet* holes,
                              std::string_view text) {
  WheelDecor d;
  d.guides = involuteGuides(w);
  d.marker = ringMarker(w, N, module);
  d.mark = std::clamp(0.12 * w.r, 1.6, 4.0);
  d.label = rimLabel(text, w, module, holes);
  return d;
}

WheelDecor planetaryRingDecor(const WheelRadii& w, int N, double module, const HoleSet* holes,
                              std::string_view text) {
  WheelDecor d;
  // The base circle is left out here, unlike in involuteGuides.
  d.guides = {{GuideKind::Root, w.rf}, {GuideKind::Ref, w.r}, {GuideKind::Tip, w.ra}};
  d.marker = ringMarker(w, N, module);
  d.mark = 3;
  d.label = rimLabel(text, w, module, holes);
  return d;
}

WheelDecor sunDecor(const WheelRadii& w, double module, const HoleSet* holes,
                    std::string_view text) {
  WheelDecor d;
  d.guides = {{GuideKind::Root, w.rf}, {GuideKind::Ref, w.r}, {GuideKind::Tip, w.ra}};
  d.marker = {w.r, 0, 0.39 * module};
  // Has the lower limit only, so the mark keeps growing on large wheels: radius 50 gives 6, where
  // gearWheelDecor would stop at 4.
  d.mark = std::max(1.6, 0.12 * w.r);
  d.label = innerLabel(text, w, module, holes);
  return d;
}

WheelDecor planetDecor(const WheelRadii& w, double module, const HoleSet* holes,
                       std::string_view text) {
  // A planet takes the sun's marker, mark and label rules, so changes to sunDecor reach planets as
  // well; just the guides are dropped.
  WheelDecor d = sunDecor(w, module, holes, text);
  d.guides.clear();
  return d;
}

WheelDecor chainWheelDecor(double rf, double R, double ra, double pitch, const HoleSet* holes,
                           std::string_view text) {
  WheelDecor d;
  d.guides = {{GuideKind::Root, rf}, {GuideKind::Ref, R}, {GuideKind::Tip, ra}};
  // The marker sits inside the root circle, and its size follows the chain's pitch since there is
  // no module.
  d.marker = {rf - 0.35 * pitch, 0, 0.09 * pitch};
  d.mark = 3;
  // The floor of 0.8 applies to pitches below 9.6. As in innerLabel, 3 * largest turns the wanted
  // height of the capitals' tops into a mid-line radius.
  const double largest = std::max(0.8, pitch / 12);
  d.label = labelIn(text, centreExtent(holes), rf, holes, largest, 0.8 * rf - 3 * largest);
  return d;
}

// Any of the radii may be missing. The reference guide falls back to Ro, so with Ro alone both
// guides coincide; with neither R nor Ro there are no guides. No label is set for belt wheels.
WheelDecor beltWheelDecor(std::optional<double> R, std::optional<double> rf,
                          std::optional<double> Ro) {
  WheelDecor d;
  if (R || Ro) d.guides.push_back({GuideKind::Ref, R ? *R : *Ro});
  if (Ro) d.guides.push_back({GuideKind::Tip, *Ro});
  // Falls back from the root radius to R and then to 0, which puts the marker at the wheel's
  // centre.
  const double inner = rf ? *rf : R.value_or(0);
  d.marker = {0.75 * inner, 0, std::max(0.4, 0.04 * (Ro ? *Ro : R.value_or(0)))};
  d.mark = 3;
  return d;
}

// Returns one entry per wheel, keyed by the wheel's part name: "body", "ring", "sun" and "planet",
// or "A" and "B". The map is empty for racks and for sets whose geometry is absent, so callers
// must not count on a key being there.
std::map<std::string, WheelDecor> decor(const TrainObject& object, const ObjectGeometry& g,
                                        UnitSystem units) {
  std::map<std::string, WheelDecor> out;
  // Filled by position, so the order root, base, reference, tip, outer has to match WheelRadii; a
  // swap would still compile.
  const WheelRadii radii{g.rf, g.rb, g.r, g.ra, g.rOut};
  switch (object.type()) {
    case ObjectType::Gear: {
      const GearRecord& rec = object.gear();
      const HoleSet* holes = g.holes.get();
      const double mt = objectTransverse(object).m;
      const std::string text =
          gearLabelText(object.name, object.id, rec.N, rec.module, mt, rec.pressureAngle, units);
      out["body"] = gearWheelDecor(radii, rec.module, holes, text);
      break;
    }
    case ObjectType::Internal: {
      const InternalRecord& rec = object.internal();
      const HoleSet* holes = g.holes.get();
      const double mt = objectTransverse(object).m;
      const std::string text =
          gearLabelText(object.name, object.id, rec.N, rec.module, mt, rec.pressureAngle, units);
      out["body"] = internalWheelDecor(radii, rec.N, rec.module, holes, text);
      break;
    }
    case ObjectType::Planetary: {
      if (!g.set) break;
      const PlanetaryRecord& rec = object.planetary();
      const PlanetarySetGeometry& set = *g.set;
      const double mt = objectTransverse(object).m;
      // The outer radius stays 0 for sun and planet, whose decorations do not read it; the ring
      // needs it for its label and gets it just below.
      const auto radiiOf = [](const auto& w) { return WheelRadii{w.rf, w.rb, w.r, w.ra, 0}; };
      WheelRadii ring = radiiOf(set.ring);
      ring.rOut = set.ring.rOut;
      out["ring"] =
          planetaryRingDecor(ring, rec.ringN, rec.module, g.ringHoles.get(),
                             planetaryRingLabelText(object.name, object.id, rec.ringN, rec.module,
                                                    mt, rec.pressureAngle, units));
      out["sun"] = sunDecor(radiiOf(set.sun), rec.module, g.sunHoles.get(),
                            sunLabelText(object.id, rec.sunN));
      out["planet"] = planetDecor(radiiOf(set.planet), rec.module, g.planetHoles.get(),
                                  planetLabelText(object.id, rec.planetN));
      break;
    }
    case ObjectType::Rack:
      break;
    case ObjectType::Chain: {
      if (!g.chain) break;
      // Equal tooth counts choose wheel A.
      const ChainSetGeometry& c = *g.chain;
      // The label goes on the larger wheel; only wheel A's names the pitch.
      const bool onA = c.NA >= c.NB;
      const std::string text =
          chainLabelText(object.name, object.id, c.NA, c.NB,
                         onA ? std::optional<double>(c.chain->p) : std::nullopt, units);
      for (int i = 0; i < 2; ++i) {
        const SprocketGeometry& w = *c.wheels[i];
        // The comparison is true for exactly one wheel: with NA 12 and NB 30, onA is false and
        // only i = 1 matches, so B gets the text. The other wheel's empty string makes labelIn
        // return no label.
        out[i == 0 ? "A" : "B"] = chainWheelDecor(w.rf, w.R, w.ra, c.chain->p, c.holes[i].get(),
                                                  (i == 0) == onA ? text : std::string());
      }
      break;
    }
    case ObjectType::Belt: {
      if (!g.belt) break;
      for (int i = 0; i < 2; ++i) {
        const PulleyGeometry& w = *g.belt->wheels[i];
        out[i == 0 ? "A" : "B"] = beltWheelDecor(w.R, w.rf, w.Ro);
      }
      break;
    }
  }
  return out;
}

}  // namespace cw
