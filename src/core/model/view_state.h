// The view kept with a document: 2D stage centre and scale, and the 3D orbit when present.
#pragma once

#include <array>
#include <optional>

#include "core/model/document.h"

namespace cw {

enum class ViewMode { Flat, Solid };  // "2d", "3d"

struct OrbitView {
  std::array<double, 3> t{0, 0, 0};  // orbit target
  double y = 0;                      // yaw
  double p = 0;                      // pitch
  double d = 0;                      // distance
  bool operator==(const OrbitView&) const = default;
};

struct ViewState {
  ViewMode mode = ViewMode::Flat;
  std::array<double, 2> c{0, 0};  // world point at the centre of the 2D stage, mm
  double k = 1;                   // millimetres per screen pixel
  std::optional<OrbitView> v3;    // present when 3D is available
  bool operator==(const ViewState&) const = default;
};

// A stored centre or scale beyond this (ten times the positions a document can hold) shows
// nothing a document could contain, so such a view is not restored.
inline constexpr double kMaxViewCoordinate = 10 * kMaxMagnitude;

}  // namespace cw
