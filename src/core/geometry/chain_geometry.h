// Roller chains: the chain table, the sprocket tooth form, link plates and the chain facts
// that decide how a sprocket is built (tooth width, hub room, thickness over the plates).
#pragma once

#include <string_view>
#include <vector>

#include "core/geometry/outline.h"

namespace cw {

// One row of the roller chain table (mm).
struct ChainSpec {
  std::string_view key;
  std::string_view name;
  double p = 0;       // pitch
  double d1 = 0;      // roller diameter
  double hOuter = 0;  // outer plate depth
  double hInner = 0;  // inner plate depth
  double pin = 0;     // pin diameter
  double b1 = 0;      // width between the inner plates
  double t = 0;       // plate thickness
};

const std::vector<ChainSpec>& chainTable();
// The chain of a key; an unknown key reads as "08A".
const ChainSpec& chainForKey(std::string_view key);

// A sprocket cut to the simplified ISO 606 profile, one space centred on +x.
struct SprocketGeometry : Outline {
  const char* kind = "sprocket";
  int N = 0;
  double p = 0;
  double d1 = 0;
  double R = 0;       // pitch radius
  double ra = 0;      // tip radius (where the flank ends)
  double rf = 0;      // root radius: R less the roller seat radius
  double rFlank = 0;  // where the roller seat ends and the flank begins
};

// Teeth below 3 are read as 3.
SprocketGeometry sprocketGeometry(int N, double p, double d1);

// The closed outline of one link plate with its pins at (0, 0) and (p, 0): two end circles
// of `depth` joined by concave waist arcs whose centres sit p·waist above and below.
std::vector<Bezier> linkPlate(double p, double depth, double waist);
inline constexpr double kOuterPlateWaist = 0.866025403784439;
inline constexpr double kInnerPlateWaist = 3;

// The sprocket's toothed body width.
double toothWidth(const ChainSpec& chain);
// The largest hub radius the chain's plates clear on a wheel of N teeth.
double hubRadiusLimit(const ChainSpec& chain, int N);
// A link's thickness in 3D.
double widthOverPlates(const ChainSpec& chain);

}  // namespace cw
