// The side panel's structure key.
#include "core/panel/structure_key.h"

#include <type_traits>
#include <variant>
#include <vector>

namespace cw {

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) text += separator;
    text += parts[i];
  }
  return text;
}

// Each drive's id followed by its load mode: the load field's quantity follows the mode.
std::string driveLoadKeys(const Document& doc) {
  std::vector<std::string> parts;
  for (const Drive& d : doc.drives)
    parts.push_back(std::to_string(d.id) + std::string(keyOf(d.load.mode)));
  return joined(parts, ",");
}

std::string rolesJson(const TrainObject& obj) {
  if (!obj.is(ObjectType::Planetary)) return "null";
  const Roles& r = obj.planetary().roles;
  Json roles = Json::object();
  roles["sun"] = keyOf(r.sun);
  roles["carrier"] = keyOf(r.carrier);
  roles["ring"] = keyOf(r.ring);
  return roles.dump();
}

// The centre hole, the sun and planet holes, each wheel's hole: whichever the type has.
std::string holeTypesJson(const TrainObject& obj) {
  Json types = Json::array();
  std::visit(
      [&](const auto& p) {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, GearRecord>) {
          types.push_back(keyOf(p.hole.type));
        } else if constexpr (std::is_same_v<P, PlanetaryRecord>) {
          types.push_back(keyOf(p.sunHole.type));
          types.push_back(keyOf(p.planetHole.type));
        } else if constexpr (std::is_same_v<P, ChainRecord> || std::is_same_v<P, BeltRecord>) {
          for (const auto& w : p.wheels) types.push_back(keyOf(w.hole.type));
        }
      },
      obj.params);
  return types.dump();
}

std::string hubSidesJson(const TrainObject& obj) {
  Json sides = Json::array();
  if (obj.is(ObjectType::Chain))
    for (const ChainWheel& w : obj.chain().wheels) sides.push_back(keyOf(w.hub.side));
  return sides.dump();
}

}  // namespace

std::string viewModeKey(ViewMode mode) { return mode == ViewMode::Solid ? "3d" : "2d"; }

std::string structureKey(const Document& doc, ViewMode mode) {
  const std::string units(keyOf(doc.settings.unitSystem));
  const TrainObject* obj = doc.selectedId ? doc.find(*doc.selectedId) : nullptr;
  if (!obj) {
    // The drives' load modes close the key: without them a change of load mode with nothing
    // selected would leave the load field in the old quantity.
    return joined(
        {"none", std::to_string(doc.drives.size()), units, viewModeKey(mode), driveLoadKeys(doc)},
        "|");
  }
  const TrainObject* parent = parentOf(doc, obj->id);
  return joined({std::to_string(obj->id), std::string(keyOf(obj->type())),
                 parent ? std::string(keyOf(parent->type())) : "-",
                 obj->connection ? std::string(keyOf(*obj->connection)) : "-", rolesJson(*obj),
                 holeTypesJson(*obj), units, obj->is(ObjectType::Belt) ? obj->belt().belt : "-",
                 obj->is(ObjectType::Chain) ? obj->chain().chain : "-", hubSidesJson(*obj),
                 obj->is(ObjectType::Rack) ? std::string(keyOf(obj->rack().display)) : "-",
                 driveLoadKeys(doc), std::to_string(doc.objects.size()), viewModeKey(mode),
                 std::string(keyOf(obj->helix().form))},
                "|");
}

}  // namespace cw
