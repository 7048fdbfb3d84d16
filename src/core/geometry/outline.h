// The outline record shared by every wheel: a chain of Béziers, their kinds, loops and counts.
#pragma once

#include <vector>

#include "core/geometry/bezier.h"

namespace cw {

// What a Bézier of an outline is, for the curve-type overlay.
enum class SegmentKind { Involute, Trochoid, Tip, Root, Line, Flank, Rim };

// The word the views and files use for a kind.
constexpr const char* segmentKindName(SegmentKind kind) {
  switch (kind) {
    case SegmentKind::Involute:
      return "involute";
    case SegmentKind::Trochoid:
      return "trochoid";
    case SegmentKind::Tip:
      return "tip";
    case SegmentKind::Root:
      return "root";
    case SegmentKind::Line:
      return "line";
    case SegmentKind::Flank:
      return "flank";
    case SegmentKind::Rim:
      return "rim";
  }
  return "line";
}

// Béziers of each kind in one fitted flank.
struct FlankStats {
  int trochoid = 0;
  int involute = 0;
};

struct OutlineStats {
  int segmentsPerTooth = 0;
  int totalSegments = 0;
  // Only meaningful for wheels whose flanks are fitted (gears, rings).
  bool fitted = false;
  FlankStats flank;
  double maxFitError = 0;  // mm
};

struct Outline {
  std::vector<Bezier> outline;
  std::vector<SegmentKind> types;          // one per Bézier of `outline`
  std::vector<std::vector<Bezier>> loops;  // closed loops, the toothed one first
  OutlineStats stats;
};

}  // namespace cw
