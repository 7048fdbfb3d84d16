// The view settings: the part of a document's settings that says how it is shown.
#pragma once

#include "core/model/enums.h"

namespace cw {

// How the document is shown, not what it designs: kept out of the undo history and the edited
// check, and carried over to a new document. Its keys stand flat among the settings' keys in
// the file. A new view setting is one member here and one line in its field table
// (document_fields.h); what tells view settings from design settings reads that table.
struct ViewSettings {
  Theme theme = Theme::Blueprint;
  bool grid = true;
  bool guides = true;
  bool labels = true;
  bool centerMarks = true;
  bool curveTypes = false;
  bool bezierNodes = false;
  bool lineOfAction = false;
  bool lostMotion = true;
  Visibility visibility = Visibility::All;
  Projection projection = Projection::Axonometric;
  bool operator==(const ViewSettings&) const = default;
};

// The switches that hide part of the stage, in the order of the stage's switch bits (bit i is
// row i), each with the word that names it off in the stored view text ("hide-grid"). A new
// switch of the stage is one row here besides its member and field.
struct StageSwitch {
  bool ViewSettings::*shown;
  const char* hideWord;
};
inline constexpr StageSwitch kStageSwitches[] = {
    {&ViewSettings::grid, "hide-grid"},         {&ViewSettings::guides, "hide-guides"},
    {&ViewSettings::labels, "hide-labels"},     {&ViewSettings::centerMarks, "hide-marks"},
    {&ViewSettings::curveTypes, "hide-curves"}, {&ViewSettings::bezierNodes, "hide-nodes"},
    {&ViewSettings::lineOfAction, "hide-loa"},
};

}  // namespace cw
