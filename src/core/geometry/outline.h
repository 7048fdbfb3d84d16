// The outline record shared by every wheel: a chain of Béziers, their kinds, loops and counts.
#pragma once

#include <cstddef>
#include <span>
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

// Béziers [begin, end) of an outline.
struct LoopRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct Outline {
  std::vector<Bezier> outline;     // every loop, one after the other
  std::vector<SegmentKind> types;  // one per Bézier of `outline`
  std::vector<LoopRange> loops;    // the closed loops in `outline`, the toothed one first
  OutlineStats stats;

  // Loop i (< loops.size()) as a view into `outline`.
  std::span<const Bezier> loop(std::size_t i) const {
    return std::span<const Bezier>(outline).subspan(loops[i].begin, loops[i].end - loops[i].begin);
  }
};

}  // namespace cw
