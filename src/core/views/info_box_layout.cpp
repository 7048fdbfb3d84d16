// The info box's widths: the widest row, and the split of a line between label and value.
#include "core/views/info_box_layout.h"

#include <algorithm>

namespace cw {

double infoBoxWidth(const std::vector<InfoRowWidths>& rows, const InfoBoxFrame& frame) {
  double widest = 0;
  for (const InfoRowWidths& row : rows)
    widest = std::max(widest, row.label + frame.gap + row.value);
  const double most = std::max(frame.least, frame.most);
  return std::clamp(frame.chrome + widest, frame.least, most);
}

double infoBoxMostWidth(double stageWidth, double least, double margin) {
  return std::max(least, std::min(stageWidth / 2, stageWidth - 2 * margin));
}

InfoRowSplit infoRowSplit(const InfoRowWidths& row, double line, double gap) {
  line = std::max(line, 0.0);
  if (row.label + gap + row.value <= line) return {row.label, row.value, false};
  // The label wraps beside the whole value while its widest word still fits.
  const double room = line - gap - row.value;
  if (room >= row.labelWord && room > 0) return {room, row.value, false};
  // Otherwise the value keeps a line to itself, wrapping only if no line could hold it.
  return {std::min(row.label, line), std::min(row.value, line), true};
}

}  // namespace cw
