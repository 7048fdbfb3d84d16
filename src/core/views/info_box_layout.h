// How the info box lays out its rows so that every value shows whole: the box widens to its
// widest row up to a limit, past which a row's label wraps beside its value, and a row whose
// value leaves its label too little room stands its label above the value.
#pragma once

#include <vector>

namespace cw {

// What one row's texts need on one line, in pixels: the label whole, the label's widest
// word (the least it can wrap to) and the value whole.
struct InfoRowWidths {
  double label = 0;
  double labelWord = 0;
  double value = 0;
};

struct InfoBoxFrame {
  double least = 0;   // the box's own width, which a short row does not shrink
  double most = 0;    // the most the box may take; below `least` it counts as `least`
  double chrome = 0;  // padding and the scroll bar's room, both sides together
  double gap = 0;     // between a label and its value
};

// The box's width: its widest row on one line, within the frame's least and most.
double infoBoxWidth(const std::vector<InfoRowWidths>& rows, const InfoBoxFrame& frame);

// The most of a stage `stageWidth` pixels wide the box takes: half of it, and never so much
// that it leaves less than `margin` on either side, but never less than `least`.
double infoBoxMostWidth(double stageWidth, double least, double margin);

// Where a row's texts go on a line of `line` pixels.
struct InfoRowSplit {
  double label = 0;      // the label's width; it wraps when this is less than it needs
  double value = 0;      // the value's width, its whole text unless a line cannot hold it
  bool stacked = false;  // the label on a line of its own above the value
  bool operator==(const InfoRowSplit&) const = default;
};
InfoRowSplit infoRowSplit(const InfoRowWidths& row, double line, double gap);

}  // namespace cw
