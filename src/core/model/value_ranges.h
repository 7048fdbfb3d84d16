// The range of every bounded number a document holds, in one table: reading a document clamps
// into it, the panel's fields stop at it, and the teeth rules of mesh groups stay inside it.
#pragma once

#include <algorithm>

#include "core/common/math.h"

namespace cw {

template <typename T>
struct ValueRange {
  T min, max;
  constexpr T clamp(T v) const { return std::clamp(v, min, max); }
};

// Teeth and counts.
inline constexpr ValueRange<int> kGearTeeth{4, 400};
inline constexpr ValueRange<int> kRingTeeth{12, 400};
inline constexpr ValueRange<int> kRackTeeth{1, 1000};
inline constexpr ValueRange<int> kSunTeeth{4, 300};
inline constexpr ValueRange<int> kPlanetTeeth{4, 300};
inline constexpr ValueRange<int> kPlanetCount{1, 12};
inline constexpr ValueRange<int> kSprocketTeeth{6, 200};
inline constexpr ValueRange<int> kPulleyTeeth{8, 300};
inline constexpr ValueRange<int> kScrewCount{0, 24};
inline constexpr ValueRange<int> kNutTrapCount{1, 24};

// Tooth form, in millimetres and radians.
inline constexpr ValueRange<double> kModule{0.05, 100};
inline constexpr ValueRange<double> kPressureAngle{degrees(10), degrees(35)};
inline constexpr ValueRange<double> kProfileShift{-1, 2};
inline constexpr ValueRange<double> kBacklash{0, 5};
inline constexpr ValueRange<double> kHelixAngle{degrees(1), degrees(45)};

// Least sizes of bodies and drives, in millimetres (their ceiling is `kMaxLength`).
inline constexpr double kMinRim = 0.5;
inline constexpr double kMinBodyHeight = 0.5;
inline constexpr double kMinThickness = 0.1;
inline constexpr double kMinWheelDistance = 1;
inline constexpr double kMinFlatPulleyDiameter = 2;

inline constexpr ValueRange<double> kCurveTolerance{0.0001, 0.05};
inline constexpr ValueRange<double> kLoadShare{0, 1};

}  // namespace cw
