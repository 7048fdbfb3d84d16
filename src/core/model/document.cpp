// Defaults of the document, labels and the tree look-ups every other module uses.
#include "core/model/document.h"

#include <type_traits>

namespace cw {

// Gives new records their starting values and answers questions about the objects and their tree.
// The objects lie in one map by id and the tree exists only as each object's parentId, so a parent
// is a look-up and the children are a scan of the whole map. What an object is follows from the
// alternative its params hold; the accessors visit that variant, so callers need not know the
// type.
std::array<ChainWheel, 2> defaultChainWheels() {
  ChainWheel primary;
  primary.N = 18;
  primary.hole = roundHole(5);
  ChainWheel secondary;
  secondary.N = 12;
  secondary.hole = roundHole(4);
  return {primary, secondary};
}

std::array<BeltWheel, 2> defaultBeltWheels() {
  BeltWheel primary;
  primary.N = 20;
  primary.D = 30;
  primary.hole = roundHole(6);
  BeltWheel secondary;
  secondary.N = 32;
  secondary.D = 50;
  secondary.hole = roundHole(8);
  return {primary, secondary};
}

Helix& TrainObject::helix() {
  // Compiles only while every record type has a `helix` member, so a new type without one is
  // caught here.
  return std::visit([](auto& p) -> Helix& { return p.helix; }, params);
}

const Helix& TrainObject::helix() const {
  // The written return type matters: without it the lambda would return a copy, and this method a
  // reference to a dead temporary.
  return std::visit([](const auto& p) -> const Helix& { return p.helix; }, params);
}

bool limitText(std::string& text) {
  if (text.size() <= kMaxTextLength) return false;  // bytes bound characters
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A continuation byte (10xxxxxx) belongs to the character before it.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // i is the first byte of character 201, so the cut falls between characters: 201 two-byte
    // letters are cut at byte 400.
    if (++characters > kMaxTextLength) {
      text.resize(i);
      return true;
    }
  }
  // Long in bytes but not in characters, such as 150 two-byte letters in 300 bytes.
  return false;
}

std::string limitedText(std::string_view text) {
  // A character takes at most four bytes: the rest of a long text is never copied.
  std::string out(text.substr(0, 4 * kMaxTextLength));
  // The byte cut above may split a character. In valid UTF-8 this happens only when more than 200
  // characters begin within the 800 bytes, so the split one is dropped here.
  limitText(out);
  return out;
}

namespace {
// Lists the types without a module: a new record type counts as having `module` and
// `pressureAngle` unless it is added here.
template <typename P>
constexpr bool hasModule = !std::is_same_v<P, ChainRecord> && !std::is_same_v<P, BeltRecord>;
}  // namespace

std::optional<double> TrainObject::module() const {
  return std::visit(
      [](const auto& p) -> std::optional<double> {
        // Must be `if constexpr`, since the chain and belt records have no such member and the
        // branch would not compile for them. The decay strips const and the reference, without
        // which is_same would match no type.
        if constexpr (hasModule<std::decay_t<decltype(p)>>) {
          return p.module;
        } else {
          return std::nullopt;
        }
      },
      params);
}

std::optional<double> TrainObject::pressureAngle() const {
  return std::visit(
      [](const auto& p) -> std::optional<double> {
        if constexpr (hasModule<std::decay_t<decltype(p)>>) {
          return p.pressureAngle;
        } else {
          return std::nullopt;
        }
      },
      params);
}

// False, with nothing changed, for a chain or belt. The value is stored as given, without a range
// check.
bool TrainObject::setModule(double value) {
  return std::visit(
      [value](auto& p) {
        if constexpr (hasModule<std::decay_t<decltype(p)>>) {
          p.module = value;
          return true;
        } else {
          return false;
        }
      },
      params);
}

bool TrainObject::setPressureAngle(double value) {
  return std::visit(
      [value](auto& p) {
        if constexpr (hasModule<std::decay_t<decltype(p)>>) {
          p.pressureAngle = value;
          return true;
        } else {
          return false;
        }
      },
      params);
}

std::optional<int> TrainObject::teeth() const {
  if (auto* g = std::get_if<GearRecord>(&params)) return g->N;
  if (auto* r = std::get_if<InternalRecord>(&params)) return r->N;
  return std::nullopt;
}

// Null for an unknown id. The pointer leads into the map, where it stays valid while other objects
// are added or removed, until this one is erased.
TrainObject* Document::find(int id) {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

const TrainObject* Document::find(int id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

Helix defaultHelix() { return Helix{}; }

Drive defaultDrive(int rootId) {
  Drive drive;
  // createDocument relies on this id when it sets nextDriveId to 2.
  drive.id = 1;
  drive.target.objectId = rootId;
  drive.rpm = 6;
  drive.load.mode = LoadMode::Torque;
  drive.load.value = 1;
  return drive;
}

ObjectParams typeParameters(ObjectType type) {
  switch (type) {
    case ObjectType::Gear:
      return ObjectParams(std::in_place_type<GearRecord>);
    case ObjectType::Internal:
      return ObjectParams(std::in_place_type<InternalRecord>);
    case ObjectType::Rack:
      return ObjectParams(std::in_place_type<RackRecord>);
    case ObjectType::Planetary:
      return ObjectParams(std::in_place_type<PlanetaryRecord>);
    case ObjectType::Chain:
      return ObjectParams(std::in_place_type<ChainRecord>);
    case ObjectType::Belt:
      return ObjectParams(std::in_place_type<BeltRecord>);
  }
  // Reached only by a value outside the enum, which then gives a gear.
  return ObjectParams(std::in_place_type<GearRecord>);
}

TrainObject createObject(ObjectType type, int id) {
  TrainObject object;
  object.id = id;
  // This also sets the object's type, which is read from the variant's index. Parent, connection
  // and position stay unset.
  object.params = typeParameters(type);
  return object;
}

Document createDocument() {
  Document doc;
  TrainObject driver = createObject(ObjectType::Gear, 1);
  // The driver gets a position and no parent.
  driver.x = 0;
  driver.y = 0;
  // The map key must equal the object's own id, as look-ups go by the key.
  doc.objects.emplace(1, driver);
  doc.drives = {defaultDrive(1)};
  doc.rootId = 1;
  // Both counters stand one past the ids already used.
  doc.nextId = 2;
  doc.nextDriveId = 2;
  doc.selectedId = 1;
  doc.version = 1;
  return doc;
}

std::string objectLabel(const TrainObject& object) {
  const auto n = [](int v) { return std::to_string(v); };
  switch (object.type()) {
    case ObjectType::Gear:
      return "N" + n(object.gear().N);
    case ObjectType::Internal:
      return "N" + n(object.internal().N);
    case ObjectType::Rack:
      return "L" + n(object.rack().teeth);
    case ObjectType::Planetary: {
      const auto& p = object.planetary();
      // Ring, planet, sun: from the outside in, not in the order of the record's fields.
      return "N" + n(p.ringN) + "-" + n(p.planetN) + "-" + n(p.sunN);
    }
    case ObjectType::Chain: {
      const auto& w = object.chain().wheels;
      return "N" + n(w[0].N) + "/" + n(w[1].N);
    }
    case ObjectType::Belt: {
      const auto& w = object.belt().wheels;
      return "N" + n(w[0].N) + "/" + n(w[1].N);
    }
  }
  return "";
}

std::vector<TrainObject*> childrenOf(Document& doc, int id) {
  std::vector<TrainObject*> out;
  for (auto& [key, object] : doc.objects) {
    // An object that names itself as its parent is not its own child, or a walk down the tree
    // would never end.
    if (object.parentId == id && key != id) out.push_back(&object);
  }
  return out;
}

std::vector<const TrainObject*> childrenOf(const Document& doc, int id) {
  std::vector<const TrainObject*> out;
  for (const auto& [key, object] : doc.objects) {
    if (object.parentId == id && key != id) out.push_back(&object);
  }
  return out;
}

TrainObject* parentOf(Document& doc, int id) {
  const TrainObject* object = doc.find(id);
  // The root has no parent even if its record carries a parentId. A parentId that matches no
  // object also ends in null, through find.
  if (!object || !object->parentId || id == doc.rootId) return nullptr;
  return doc.find(*object->parentId);
}

const TrainObject* parentOf(const Document& doc, int id) {
  const TrainObject* object = doc.find(id);
  if (!object || !object->parentId || id == doc.rootId) return nullptr;
  return doc.find(*object->parentId);
}

}  // namespace cw
