// The document: the design as plain records (objects, drives, settings) and its defaults.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/common/math.h"
#include "core/model/enums.h"
#include "core/model/json_value.h"
#include "core/model/view_settings.h"

namespace cw {

// Unknown keys read from a file live in each record's `extra`, written back after the known
// keys, so that a document from a later release survives a round trip. `extra` holds nothing
// (no allocation) until a record has such a key.

struct Helix {
  HelixForm form = HelixForm::Spur;
  double angle = degrees(20);  // helix angle β, 1° – 45°
  Hand hand = Hand::Right;
  std::optional<double> gap;  // groove width of a double helical wheel; null: a quarter of the face
  JsonValue extra;
  bool operator==(const Helix&) const = default;
};

struct ScrewCircle {
  int count = 0;  // 0 – 24, 0 is none
  double r = 0;   // bolt circle radius
  double d = 3;   // hole diameter
  double angle = 0;
  JsonValue extra;
  bool operator==(const ScrewCircle&) const = default;
};

// A keyway's key: "auto" (from the DIN 6885 table for the bore) or explicit sizes.
struct HoleKey {
  bool isAuto = true;
  double b = 0;
  double t2 = 0;
  JsonValue extra;
  bool operator==(const HoleKey&) const = default;
};

// Only `type` is always present; unset sizes take their shape's defaults in the geometry.
struct Hole {
  HoleType type = HoleType::Round;
  std::optional<double> d;
  std::optional<double> angle;
  std::optional<double> flat;
  std::optional<HoleKey> key;
  std::optional<double> af;
  std::optional<std::string> size;  // nut size, "M3" when unset
  std::optional<int> count;         // nut traps, 1 – 24
  std::optional<double> bcd;
  std::optional<double> bore;
  std::optional<double> clearance;
  JsonValue extra;
  bool operator==(const Hole&) const = default;
};

inline Hole roundHole(double d) {
  Hole h;
  h.d = d;
  return h;
}

struct Hub {
  HubSide side = HubSide::None;
  double d = 0;
  double w = 0;
  JsonValue extra;
  bool operator==(const Hub&) const = default;
};

struct Roles {
  Role sun = Role::Input;
  Role carrier = Role::Output;
  Role ring = Role::Fixed;
  JsonValue extra;
  Role& of(Member m) { return m == Member::Sun ? sun : m == Member::Carrier ? carrier : ring; }
  Role of(Member m) const { return m == Member::Sun ? sun : m == Member::Carrier ? carrier : ring; }
  bool operator==(const Roles&) const = default;
};

// Each type's parameter record. (They are "records": GearParams is the tooth geometry's input.)
struct GearRecord {
  int N = 15;
  double module = 2;
  double pressureAngle = degrees(20);
  double shift = 0;
  double backlash = 0;
  double thickness = 6;
  Hole hole = roundHole(5);
  ScrewCircle screws;
  Helix helix;
  bool operator==(const GearRecord&) const = default;
};

struct InternalRecord {
  int N = 30;
  double module = 2;
  double pressureAngle = degrees(20);
  double shift = 0;
  double backlash = 0;
  double rim = 6;
  double thickness = 6;
  ScrewCircle screws;
  Helix helix;
  bool operator==(const InternalRecord&) const = default;
};

struct RackRecord {
  int teeth = 16;
  double module = 2;
  double pressureAngle = degrees(20);
  double bodyHeight = 6;
  double thickness = 6;
  RackDisplay display = RackDisplay::Fade;
  std::optional<double> endMargin;  // null: automatic
  Helix helix;
  JsonValue extra;  // a display word this release does not know, kept to be written back
  bool operator==(const RackRecord&) const = default;
};

struct PlanetaryRecord {
  int sunN = 12;
  int planetN = 9;
  int ringN = 30;
  int planets = 3;
  double module = 2;
  double pressureAngle = degrees(20);
  double backlash = 0;
  bool autoShift = true;
  double rim = 6;
  double thickness = 6;
  Roles roles;
  Hole sunHole = roundHole(4);
  Hole planetHole = roundHole(3);
  ScrewCircle ringScrews;
  Helix helix;
  bool operator==(const PlanetaryRecord&) const = default;
};

struct ChainWheel {
  int N = 18;
  Hole hole;
  ScrewCircle screws;
  Hub hub;
  JsonValue extra;
  bool operator==(const ChainWheel&) const = default;
};

std::array<ChainWheel, 2> defaultChainWheels();

struct ChainRecord {
  std::string chain = "04C";
  std::array<ChainWheel, 2> wheels = defaultChainWheels();
  double distanceTarget = 70;
  std::optional<double> chamfer = degrees(10);  // null also means 10°
  Helix helix;
  bool operator==(const ChainRecord&) const = default;
};

struct BeltWheel {
  int N = 20;
  double D = 30;  // wheel diameter, used by the flat belt only
  Hole hole;
  ScrewCircle screws;
  JsonValue extra;
  bool operator==(const BeltWheel&) const = default;
};

std::array<BeltWheel, 2> defaultBeltWheels();

struct BeltRecord {
  std::string belt = "HTD5M";
  std::array<BeltWheel, 2> wheels = defaultBeltWheels();
  double distanceTarget = 90;
  double thickness = 8;
  Helix helix;
  bool operator==(const BeltRecord&) const = default;
};

// The alternatives are in the order of ObjectType.
using ObjectParams =
    std::variant<GearRecord, InternalRecord, RackRecord, PlanetaryRecord, ChainRecord, BeltRecord>;

struct TrainObject {
  int id = 0;
  ObjectParams params;
  std::string name;
  std::optional<int> parentId;
  std::optional<Connection> connection;
  double angle = 0;
  std::optional<double> loadShare;  // 0 – 1; null: an equal split of what is left
  std::optional<double> x;          // the driver's centre
  std::optional<double> y;
  JsonValue extra;

  ObjectType type() const { return static_cast<ObjectType>(params.index()); }
  bool is(ObjectType t) const { return type() == t; }

  // Typed access to the parameters; the object must be of that type.
  GearRecord& gear() { return std::get<GearRecord>(params); }
  const GearRecord& gear() const { return std::get<GearRecord>(params); }
  InternalRecord& internal() { return std::get<InternalRecord>(params); }
  const InternalRecord& internal() const { return std::get<InternalRecord>(params); }
  RackRecord& rack() { return std::get<RackRecord>(params); }
  const RackRecord& rack() const { return std::get<RackRecord>(params); }
  PlanetaryRecord& planetary() { return std::get<PlanetaryRecord>(params); }
  const PlanetaryRecord& planetary() const { return std::get<PlanetaryRecord>(params); }
  ChainRecord& chain() { return std::get<ChainRecord>(params); }
  const ChainRecord& chain() const { return std::get<ChainRecord>(params); }
  BeltRecord& belt() { return std::get<BeltRecord>(params); }
  const BeltRecord& belt() const { return std::get<BeltRecord>(params); }

  // Every type has a helix.
  Helix& helix();
  const Helix& helix() const;
  // Module and pressure angle of gear, internal, rack and planetary; none for chain and belt.
  std::optional<double> module() const;
  std::optional<double> pressureAngle() const;
  bool setModule(double value);
  bool setPressureAngle(double value);
  // N of a gear or internal gear; none for the other types.
  std::optional<int> teeth() const;

  bool operator==(const TrainObject&) const = default;
};

struct BackForth {
  std::optional<bool> on;          // absent reads as false
  std::optional<double> interval;  // seconds, 0.1 – 3600; absent reads as 2
  std::optional<double> ease;      // 0 – 1; absent reads as 0.3
  JsonValue extra;
  bool isOn() const { return on.value_or(false); }
  double intervalOr() const { return interval.value_or(2.0); }
  double easeOr() const { return ease.value_or(0.3); }
  bool operator==(const BackForth&) const = default;
};

struct DriveTarget {
  int objectId = 0;
  std::optional<Member> member;
  JsonValue extra;
  bool operator==(const DriveTarget&) const = default;
};

struct DriveLoad {
  LoadMode mode = LoadMode::Torque;
  double value = 1;  // N·m or W, ≥ 0
  JsonValue extra;
  bool operator==(const DriveLoad&) const = default;
};

struct Drive {
  int id = 1;
  DriveTarget target;
  double rpm = 6;
  DriveLoad load;
  std::optional<BackForth> backForth;
  JsonValue extra;
  bool operator==(const Drive&) const = default;
};

struct Settings {
  UnitSystem unitSystem = UnitSystem::Metric;
  double scale = 4;
  ViewSettings view;
  double curveTolerance = 0.002;  // mm, 0.0001 – 0.05
  JsonValue extra;                // unknown setting keys (and unknown view words), kept
  bool operator==(const Settings&) const = default;
};

struct Document {
  int version = 1;
  Settings settings;
  std::vector<Drive> drives;
  std::map<int, TrainObject> objects;
  int rootId = 1;
  int nextId = 2;
  int nextDriveId = 2;
  std::optional<int> selectedId;
  std::optional<JsonValue> view;  // the ViewState as last seen, carried as stored
  std::optional<JsonValue> gears3d;
  std::optional<JsonValue> selected3d;
  std::optional<JsonValue> illustrations;
  JsonValue extra;  // unknown top-level keys

  TrainObject* find(int id);
  const TrainObject* find(int id) const;
  TrainObject* root() { return find(rootId); }
  const TrainObject* root() const { return find(rootId); }

  bool operator==(const Document&) const = default;
};

// Largest id an object or drive may have; keeps `nextId + 1` far from overflow.
inline constexpr int kMaxId = 1000000000;
// The most objects a document may hold. The worst document (every object a distinct large
// gear at the finest curve tolerance) must still solve in bounded memory; a larger one is
// refused whole, never cut short, and editing adds no object beyond it.
inline constexpr std::size_t kMaxObjects = 1000;
// The most drives a document may hold: drive 1 and one per planetary member with a second
// input. Every rotation in the train is a form with one coefficient per drive, so the solve
// grows with drives × objects; this bound keeps that product where the largest train still
// solves and draws in bounded memory. Second inputs past it get no drive and stand still.
inline constexpr std::size_t kMaxDrives = 64;
// The longest free text (a name, a chain or belt type, a nut size), in characters. A name
// is drawn along a wheel's label, where a few dozen characters already run off the wheel;
// anything longer is cut when read or edited.
inline constexpr std::size_t kMaxTextLength = 200;
// Bounds for values that have no upper limit of their own, so that a foreign file cannot
// carry a length or speed large enough to overflow the geometry: lengths in millimetres,
// and positions, angles and speeds.
inline constexpr double kMaxLength = 100000;
inline constexpr double kMaxMagnitude = 1000000;
inline constexpr double kMaxLoad = 1e9;

Document createDocument();
TrainObject createObject(ObjectType type, int id);
ObjectParams typeParameters(ObjectType type);
Helix defaultHelix();
Drive defaultDrive(int rootId);

// Cuts `text` to kMaxTextLength characters (UTF-8 code points, never inside one); true when
// something was cut.
bool limitText(std::string& text);
std::string limitedText(std::string_view text);

// "N15", "L16", "N30-9-12", "N18/12".
std::string objectLabel(const TrainObject& object);

// Children by ascending id; parent of an object (null for the driver or an unknown id).
std::vector<TrainObject*> childrenOf(Document& doc, int id);
std::vector<const TrainObject*> childrenOf(const Document& doc, int id);
TrainObject* parentOf(Document& doc, int id);
const TrainObject* parentOf(const Document& doc, int id);

}  // namespace cw
