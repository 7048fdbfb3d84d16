// What changes exactly when the side panel's set of document rows must change.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/model/document.h"
#include "core/model/view_state.h"

namespace cw {

// A drive's id and load mode: the load field's quantity follows the mode.
struct DriveRowsKey {
  int id = 0;
  LoadMode mode = LoadMode::Torque;
  bool operator==(const DriveRowsKey&) const = default;
};

// What the selected object's rows are built from.
struct SelectionRowsKey {
  int id = 0;
  ObjectType type = ObjectType::Gear;
  std::optional<ObjectType> parentType;
  std::optional<Connection> connection;
  std::optional<std::array<Role, 3>> roles;  // a planetary set's sun, carrier and ring
  // The centre hole, the sun and planet holes, each wheel's hole: whichever the type has.
  std::vector<HoleType> holeTypes;
  std::optional<std::string> belt;   // a belt set's belt type
  std::optional<std::string> chain;  // a chain set's chain type
  std::vector<HubSide> hubSides;     // a chain set's wheels'
  std::optional<RackDisplay> rackDisplay;
  std::size_t objectCount = 0;
  HelixForm helix = HelixForm::Spur;
  bool operator==(const SelectionRowsKey&) const = default;
};

struct StructureKey {
  UnitSystem units = UnitSystem::Metric;
  ViewMode mode = ViewMode::Flat;
  // The drives' load modes close the key: without them a change of load mode with nothing
  // selected would leave the load field in the old quantity.
  std::vector<DriveRowsKey> drives;
  std::optional<SelectionRowsKey> selection;  // none: nothing selected
  bool operator==(const StructureKey&) const = default;
};

StructureKey structureKey(const Document& doc, ViewMode mode);

}  // namespace cw
