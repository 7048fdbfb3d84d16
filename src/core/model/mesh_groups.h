// Mesh groups: meshing wheels share module, pressure angle and tooth form; hands alternate.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/model/document.h"
#include "core/model/value_ranges.h"

namespace cw {

// Ids of the meshable objects reachable from `id` through mesh connections, breadth first,
// starting with `id` itself; just `id` for an object that is not meshable; empty for an
// unknown id.
std::vector<int> meshGroup(const Document& doc, int id);

// Writes "module" or "pressureAngle" (clamped to its range) to every member of the object's
// mesh group, or to the object alone when it is not meshable. False for another field or an
// unknown id.
bool setInMeshGroup(Document& doc, int id, std::string_view field, double value);

// For an object meshing with its parent, both meshable: the parent's module and pressure
// angle go to the object's whole group, then the parent's helix spreads over it.
void adoptMeshGroup(Document& doc, int id);

// Helix edits; an unset field keeps the current value.
struct HelixChanges {
  std::optional<HelixForm> form;
  std::optional<double> angle;
  std::optional<Hand> hand;
  std::optional<std::optional<double>> gap;  // set to a value or to null (automatic)
};

// Applies the changes to the object's helix and spreads form, angle and gap over its mesh
// group; hands flip across each gear-to-gear mesh and stay the same through a ring or rack.
void spreadHelix(Document& doc, int id, const HelixChanges& changes = {});

// The wheels of a planetary set that carry a hand of their own.
enum class SetWheel { Sun, Planet, Ring };
// A planetary set's sun has the set's hand, its planets and ring the opposite; any other
// object its own hand.
Hand memberHand(const TrainObject& object, std::optional<SetWheel> wheel = std::nullopt);
// The groove of a double helical wheel: `gap`, or a quarter of the face width when unset,
// clamped to 2 % – 80 % of the face width (millimetres).
double grooveWidth(const TrainObject& object);

// The face width (`thickness`) of an object type that has one, else 0.
double faceWidth(const TrainObject& object);

struct TeethRange {
  int min = kGearTeeth.min;
  int max = kGearTeeth.max;
  bool operator==(const TeethRange&) const = default;
};
// Tooth-count limits of a gear or internal gear, narrowed by its mesh neighbours; none for
// other types and unknown ids.
std::optional<TeethRange> teethRange(const Document& doc, int id);
// Clamps a gear's or internal gear's N into its range; other types are left alone.
void clampTeeth(Document& doc, int id);

}  // namespace cw
