// Guide circles, tooth-0 marker, centre mark and label of every kind of wheel, and the
// placement of a label in the free annulus around a wheel's holes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/hole_set.h"
#include "core/model/document.h"
#include "core/sim/solution.h"

namespace cw {

enum class GuideKind { Root, Base, Ref, Tip };

// "root", "base", "ref", "tip".
const char* guideKindName(GuideKind kind);

struct Guide {
  GuideKind kind = GuideKind::Ref;
  double radius = 0;
};

struct DecorMarker {
  double x = 0;
  double y = 0;
  double r = 0;
};

struct WheelLabel {
  std::string text;
  double radius = 0;  // of the text's base line (font height 5)
  double size = 0;    // millimetres per font unit
};

// One wheel's decorations in its own frame: centre at the origin, unrotated.
struct WheelDecor {
  std::vector<Guide> guides;
  DecorMarker marker;
  std::optional<WheelLabel> label;
  double mark = 0;  // half-length of the centre mark's cross
  double hub = 0;   // chain wheels: filled in by the scene from the set's hubs
};

// An annulus a label may use.
struct LabelBand {
  double r0 = 0;
  double r1 = 0;
};

// The band from `from` to `to`, split around the screw holes when there are any.
std::vector<LabelBand> labelBands(double from, double to, const HoleSet* holes);

// The largest label of at least 0.25 mm per font unit that fits one of the bands, first with
// a full margin, then with half; none when even that fails.
std::optional<WheelLabel> fitLabel(std::string_view text, const std::vector<LabelBand>& bands,
                                   double largestSize, std::optional<double> preferredRadius);

// Label texts. `module` is the object's (normal) module, `transverseModule` the one that
// gives the reference diameter, `pressureAngle` in radians.
std::string gearLabelText(std::string_view name, int id, int N, double module,
                          double transverseModule, double pressureAngle, UnitSystem units);
std::string planetaryRingLabelText(std::string_view name, int id, int ringN, double module,
                                   double transverseModule, double pressureAngle, UnitSystem units);
std::string sunLabelText(int id, int sunN);
std::string planetLabelText(int id, int planetN);
// The pitch is written only on wheel A; pass none for wheel B.
std::string chainLabelText(std::string_view name, int id, int NA, int NB,
                           std::optional<double> pitch, UnitSystem units);

// The radii a wheel's decorations are drawn from (zero where a wheel has none).
struct WheelRadii {
  double rf = 0;
  double rb = 0;
  double r = 0;
  double ra = 0;
  double rOut = 0;
};

// Each wheel kind from plain radii; `holes` may be null, an empty text gives no label.
WheelDecor gearWheelDecor(const WheelRadii& radii, double module, const HoleSet* holes,
                          std::string_view text);
WheelDecor internalWheelDecor(const WheelRadii& radii, int N, double module, const HoleSet* holes,
                              std::string_view text);
WheelDecor planetaryRingDecor(const WheelRadii& radii, int N, double module, const HoleSet* holes,
                              std::string_view text);
WheelDecor sunDecor(const WheelRadii& radii, double module, const HoleSet* holes,
                    std::string_view text);
WheelDecor planetDecor(const WheelRadii& radii, double module, const HoleSet* holes,
                       std::string_view text);
// rf root, R pitch radius, ra tip, p chain pitch.
WheelDecor chainWheelDecor(double rf, double R, double ra, double pitch, const HoleSet* holes,
                           std::string_view text);
// R pitch radius, rf root, Ro outer radius; each may be absent.
WheelDecor beltWheelDecor(std::optional<double> R, std::optional<double> rf,
                          std::optional<double> Ro);

// The decorations of each member of an object: "body" for a gear or internal gear; "ring",
// "sun", "planet" for a planetary set, "A" and "B" for a chain or belt set (the scene adds
// the hubs); nothing for a rack. Labels are computed whatever the labels switch.
std::map<std::string, WheelDecor> decor(const TrainObject& object, const ObjectGeometry& geometry,
                                        UnitSystem units);

}  // namespace cw
