// Timing and flat belts: the presets, pulley groove profiles, belt tooth shapes and the
// belt drive between two pulleys.
#pragma once

#include <string_view>
#include <vector>

#include "core/geometry/chain_path.h"
#include "core/geometry/outline.h"

namespace cw {

enum class BeltProfile { Round, Trapezoid, Flat };

// The belt's tooth: `r` is the tip radius of round teeth; trapezoid teeth have a base width
// `w` and an included flank angle (degrees).
struct BeltToothSpec {
  double h = 0;
  double r = 0;
  double w = 0;
  double angle = 40;
  double fillet = 0;
};

// The pulley's groove: `radius` is the round bottom's; trapezoid grooves have a bottom width
// `w` and an included flank angle (degrees); `fillet` rounds the groove into the outside circle.
struct BeltGrooveSpec {
  double depth = 0;
  double radius = 0;
  double w = 0;
  double angle = 40;
  double fillet = 0;
};

// One belt preset (mm).
struct BeltSpec {
  std::string_view key;
  std::string_view name;
  double p = 0;  // pitch
  double a = 0;  // pitch line offset: outside radius = pitch radius − a
  BeltProfile profile = BeltProfile::Round;
  BeltToothSpec tooth;
  double back = 0;  // thickness above the teeth
  BeltGrooveSpec groove;
};

const std::vector<BeltSpec>& beltTable();
// The preset of a key; an unknown key reads as "HTD5M".
const BeltSpec& beltForKey(std::string_view key);

struct PulleyGeometry : Outline {
  const char* kind = "pulley";  // "pulley" (toothed) or "flat"
  int N = 0;
  double p = 0;
  double a = 0;
  double R = 0;   // pitch radius
  double Ro = 0;  // outside radius (the wheel radius of a flat pulley)
  double ra = 0;  // = Ro
  double rf = 0;  // groove bottom radius
};

// A toothed pulley of N grooves (at least 3) for the preset; a flat preset gives the plain
// wheel of the pitch radius.
PulleyGeometry pulleyGeometry(int N, const BeltSpec& belt);
// A plain wheel of `radius`: one full circle.
PulleyGeometry flatPulley(double radius);

// One belt tooth in the belt's frame: x along the belt, y = 0 on the pitch line, standing on
// y = a and pointing to +y; it reaches 0.35 mm into the band. Empty for flat belts.
std::vector<Bezier> beltTooth(const BeltSpec& belt);

// Two pulleys and the belt between them at the snapped (toothed) or clamped (flat) distance.
struct BeltDrive {
  PulleyGeometry A, B;
  double d = 0;
  int count = 0;  // belt teeth; 0 for flat belts
  ChainPath path;
};

// NA, NB are the teeth of toothed pulleys; DA, DB the wheel diameters of a flat belt
// (at least 2 mm).
BeltDrive beltDrive(const BeltSpec& belt, int NA, int NB, double DA, double DB, double target);

}  // namespace cw
