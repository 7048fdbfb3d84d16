// The side panel's structure key.
#include "core/panel/structure_key.h"

#include <type_traits>
#include <variant>

namespace cw {

namespace {

// Condenses the document and view mode into a value that can be compared, so that a difference
// between two keys tells that the panel needs other rows. structureKey takes the units, mode and
// drives, and for a selected object adds selectionKey, which in turn gathers the hole types here.
std::vector<HoleType> holeTypes(const TrainObject& obj) {
  std::vector<HoleType> types;
  std::visit(
      [&](const auto& p) {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, GearRecord>) {
          types.push_back(p.hole.type);
        } else if constexpr (std::is_same_v<P, PlanetaryRecord>) {
          types.push_back(p.sunHole.type);
          types.push_back(p.planetHole.type);
        } else if constexpr (std::is_same_v<P, ChainRecord> || std::is_same_v<P, BeltRecord>) {
          // Kept in wheel order, so swapping two wheels with different hole types changes the key.
          // Types not named here leave the list empty.
          for (const auto& w : p.wheels) types.push_back(w.hole.type);
        }
      },
      obj.params);
  return types;
}

SelectionRowsKey selectionKey(const Document& doc, const TrainObject& obj) {
  SelectionRowsKey key;
  key.id = obj.id;
  key.type = obj.type();
  if (const TrainObject* parent = parentOf(doc, obj.id)) key.parentType = parent->type();
  key.connection = obj.connection;
  if (obj.is(ObjectType::Planetary)) {
    const Roles& r = obj.planetary().roles;
    key.roles = std::array<Role, 3>{r.sun, r.carrier, r.ring};
  }
  key.holeTypes = holeTypes(obj);
  if (obj.is(ObjectType::Belt)) key.belt = obj.belt().belt;
  if (obj.is(ObjectType::Chain)) {
    key.chain = obj.chain().chain;
    // The side decides whether a wheel has hub size rows. The hub's sizes are left out, so editing
    // them keeps the key equal.
    for (const ChainWheel& w : obj.chain().wheels) key.hubSides.push_back(w.hub.side);
  }
  if (obj.is(ObjectType::Rack)) key.rackDisplay = obj.rack().display;
  key.objectCount = doc.objects.size();
  key.helix = obj.helix().form;
  return key;
}

}  // namespace

StructureKey structureKey(const Document& doc, ViewMode mode) {
  StructureKey key;
  key.units = doc.settings.unitSystem;
  key.mode = mode;
  key.drives.reserve(doc.drives.size());
  for (const Drive& d : doc.drives) key.drives.push_back({d.id, d.load.mode});
  // A selected id that the document no longer holds gives the same key as no selection.
  if (const TrainObject* obj = doc.selectedId ? doc.find(*doc.selectedId) : nullptr)
    key.selection = selectionKey(doc, *obj);
  return key;
}

}  // namespace cw
