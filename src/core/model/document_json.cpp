// Maps every document record to and from JSON, clamping whatever a foreign file holds.
#include "core/model/document_json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/common/numbers.h"
#include "core/model/normalize.h"
#include "core/model/value_ranges.h"

namespace cw {
namespace {

// ---- reading single values -------------------------------------------------------------

double readNumber(const Json& v, double fallback, double lo, double hi) {
  if (!v.is_number()) return fallback;
  double x = v.get<double>();
  if (!std::isfinite(x)) return fallback;
  return std::clamp(x, lo, hi);
}

int readInt(const Json& v, int fallback, int lo, int hi) {
  if (!v.is_number()) return fallback;
  double x = v.get<double>();
  if (!std::isfinite(x)) return fallback;
  x = std::clamp(roundHalfUp(x), static_cast<double>(lo), static_cast<double>(hi));
  return static_cast<int>(x);
}

int readInt(const Json& v, int fallback, ValueRange<int> range) {
  return readInt(v, fallback, range.min, range.max);
}

double readNumber(const Json& v, double fallback, ValueRange<double> range) {
  return readNumber(v, fallback, range.min, range.max);
}

std::optional<double> readOptNumber(const Json& v, std::optional<double> fallback, double lo,
                                    double hi) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_number()) return fallback;
  double x = v.get<double>();
  if (!std::isfinite(x)) return fallback;
  return std::clamp(x, lo, hi);
}

bool readBool(const Json& v, bool fallback) { return v.is_boolean() ? v.get<bool>() : fallback; }

template <typename E>
E readEnum(const Json& v, E fallback) {
  if (!v.is_string()) return fallback;
  return parseKey<E>(v.get_ref<const std::string&>()).value_or(fallback);
}

// A word this release does not know (written by a later one, or by hand) is kept in the
// record's `extra` under its key and written back while the field still holds the fallback
// it was read as; only the solve and the views see the fallback.
template <typename E>
E readEnumKeeping(const Json& v, E fallback, Json& extra, const std::string& key);

double readLength(const Json& v, double fallback, double lo = 0) {
  return readNumber(v, fallback, lo, kMaxLength);
}

double readFinite(const Json& v, double fallback) {
  return readNumber(v, fallback, -kMaxMagnitude, kMaxMagnitude);
}

double readPressureAngle(const Json& v, double fallback) {
  return readNumber(v, fallback, kPressureAngle);
}

double readModule(const Json& v, double fallback) { return readNumber(v, fallback, kModule); }

// Appends without a look-up: ordered objects search linearly, and the keys read from one JSON
// object are distinct already.
void append(Json& record, const std::string& key, Json value) {
  record.get_ref<Json::object_t&>().push_back({key, std::move(value)});
}

void keep(Json& extra, const std::string& key, const Json& value) {
  if (!extra.is_object()) extra = Json::object();
  append(extra, key, carriedJson(value));
}

template <typename E>
bool isUnknownWord(const Json& v) {
  return v.is_string() && !parseKey<E>(v.get_ref<const std::string&>());
}

template <typename E>
E readEnumKeeping(const Json& v, E fallback, Json& extra, const std::string& key) {
  if (isUnknownWord<E>(v)) keep(extra, key, v);
  return readEnum(v, fallback);
}

Json carried(const Json& v, int depth) {
  if (depth > 64) return Json(nullptr);
  if (v.is_number_float()) return std::isfinite(v.get<double>()) ? v : Json(nullptr);
  if (v.is_object()) {
    Json out = Json::object();
    for (auto it = v.begin(); it != v.end(); ++it)
      append(out, it.key(), carried(it.value(), depth + 1));
    return out;
  }
  if (v.is_array()) {
    Json out = Json::array();
    for (const Json& x : v) out.push_back(carried(x, depth + 1));
    return out;
  }
  return v;
}

// ---- writing ---------------------------------------------------------------------------

Json num(double x) {
  if (std::isfinite(x) && std::trunc(x) == x && std::fabs(x) < 1e15) {
    return Json(static_cast<std::int64_t>(x));
  }
  if (!std::isfinite(x)) return Json(nullptr);
  return Json(x);
}

Json optNum(const std::optional<double>& x) { return x ? num(*x) : Json(nullptr); }

template <typename E>
Json word(E v) {
  return Json(std::string(keyOf(v)));
}

// The kept unknown word of `key` while the field holds `readAs`, else the field's word.
template <typename E>
Json word(E v, const Json& extra, const char* key, E readAs) {
  if (v == readAs && extra.is_object()) {
    auto it = extra.find(key);
    if (it != extra.end() && isUnknownWord<E>(*it)) return *it;
  }
  return word(v);
}

void appendExtra(Json& out, const Json& extra) {
  if (!extra.is_object()) return;
  for (auto it = extra.begin(); it != extra.end(); ++it) {
    if (!out.contains(it.key())) out[it.key()] = it.value();
  }
}

// ---- sub-records -----------------------------------------------------------------------

HoleKey readHoleKey(const Json& v, const HoleKey& fallback) {
  if (v.is_string()) return v.get_ref<const std::string&>() == "auto" ? HoleKey{} : fallback;
  if (!v.is_object()) return fallback;
  HoleKey key;
  key.isAuto = false;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    if (k == "b") {
      key.b = readLength(it.value(), key.b);
    } else if (k == "t2") {
      key.t2 = readLength(it.value(), key.t2);
    } else {
      keep(key.extra, k, it.value());
    }
  }
  return key;
}

Json holeKeyToJson(const HoleKey& key) {
  if (key.isAuto) return Json("auto");
  Json out = Json::object();
  out["b"] = num(key.b);
  out["t2"] = num(key.t2);
  appendExtra(out, key.extra);
  return out;
}

Roles readRoles(const Json& v) {
  Roles roles;
  if (!v.is_object()) return roles;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    if (auto m = parseKey<Member>(k)) {
      roles.of(*m) = readEnumKeeping(it.value(), roles.of(*m), roles.extra, k);
    } else {
      keep(roles.extra, k, it.value());
    }
  }
  // Exactly one input, one output and one held member; anything else cannot be solved.
  int inputs = 0, outputs = 0, held = 0;
  for (Member m : kMembers) {
    Role r = roles.of(m);
    inputs += r == Role::Input;
    outputs += r == Role::Output;
    held += isHeldRole(r);
  }
  if (inputs != 1 || outputs != 1 || held != 1) {
    Json extra = roles.extra;
    roles = Roles{};
    roles.extra = extra;
  }
  return roles;
}

Json rolesToJson(const Roles& roles) {
  Json out = Json::object();
  for (Member m : kMembers) {
    const std::string key(keyOf(m));
    out[key] = word(roles.of(m), roles.extra, key.c_str(), Roles{}.of(m));
  }
  appendExtra(out, roles.extra);
  return out;
}

template <typename Wheel>
Wheel readWheelBase(const Json& v, Wheel wheel,
                    bool (*field)(Wheel&, const std::string&, const Json&)) {
  if (!v.is_object()) return wheel;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!field(wheel, it.key(), it.value())) keep(wheel.extra, it.key(), it.value());
  }
  return wheel;
}

bool chainWheelField(ChainWheel& w, const std::string& k, const Json& x) {
  if (k == "N") {
    w.N = readInt(x, w.N, kSprocketTeeth);
  } else if (k == "hole") {
    w.hole = readHole(x, w.hole);
  } else if (k == "screws") {
    w.screws = readScrewCircle(x);
  } else if (k == "hub") {
    w.hub = readHub(x);
  } else {
    return false;
  }
  return true;
}

bool beltWheelField(BeltWheel& w, const std::string& k, const Json& x) {
  if (k == "N") {
    w.N = readInt(x, w.N, kPulleyTeeth);
  } else if (k == "D") {
    w.D = readLength(x, w.D, kMinFlatPulleyDiameter);
  } else if (k == "hole") {
    w.hole = readHole(x, w.hole);
  } else if (k == "screws") {
    w.screws = readScrewCircle(x);
  } else {
    return false;
  }
  return true;
}

// A stored wheel list replaces the default one; a set always keeps exactly two wheels, and a
// wheel missing from the list (or not a record) is the default wheel of that position.
template <typename Wheel>
std::array<Wheel, 2> readWheels(const Json& v, const std::array<Wheel, 2>& defaults,
                                bool (*field)(Wheel&, const std::string&, const Json&)) {
  if (!v.is_array()) return defaults;
  std::array<Wheel, 2> wheels = defaults;
  for (std::size_t i = 0; i < 2 && i < v.size(); ++i) {
    wheels[i] = readWheelBase(v[i], defaults[i], field);
  }
  return wheels;
}

// ---- parameter records -----------------------------------------------------------------

bool gearField(GearRecord& p, const std::string& k, const Json& x) {
  if (k == "N")
    p.N = readInt(x, p.N, kGearTeeth);
  else if (k == "module")
    p.module = readModule(x, p.module);
  else if (k == "pressureAngle")
    p.pressureAngle = readPressureAngle(x, p.pressureAngle);
  else if (k == "shift")
    p.shift = readNumber(x, p.shift, kProfileShift);
  else if (k == "backlash")
    p.backlash = readNumber(x, p.backlash, kBacklash);
  else if (k == "thickness")
    p.thickness = readLength(x, p.thickness, kMinThickness);
  else if (k == "hole")
    p.hole = readHole(x, p.hole);
  else if (k == "screws")
    p.screws = readScrewCircle(x);
  else if (k == "helix")
    p.helix = readHelix(x);
  else
    return false;
  return true;
}

bool internalField(InternalRecord& p, const std::string& k, const Json& x) {
  if (k == "N")
    p.N = readInt(x, p.N, kRingTeeth);
  else if (k == "module")
    p.module = readModule(x, p.module);
  else if (k == "pressureAngle")
    p.pressureAngle = readPressureAngle(x, p.pressureAngle);
  else if (k == "shift")
    p.shift = readNumber(x, p.shift, kProfileShift);
  else if (k == "backlash")
    p.backlash = readNumber(x, p.backlash, kBacklash);
  else if (k == "rim")
    p.rim = readLength(x, p.rim, kMinRim);
  else if (k == "thickness")
    p.thickness = readLength(x, p.thickness, kMinThickness);
  else if (k == "screws")
    p.screws = readScrewCircle(x);
  else if (k == "helix")
    p.helix = readHelix(x);
  else
    return false;
  return true;
}

bool rackField(RackRecord& p, const std::string& k, const Json& x) {
  if (k == "teeth")
    p.teeth = readInt(x, p.teeth, kRackTeeth);
  else if (k == "module")
    p.module = readModule(x, p.module);
  else if (k == "pressureAngle")
    p.pressureAngle = readPressureAngle(x, p.pressureAngle);
  else if (k == "bodyHeight")
    p.bodyHeight = readLength(x, p.bodyHeight, kMinBodyHeight);
  else if (k == "thickness")
    p.thickness = readLength(x, p.thickness, kMinThickness);
  else if (k == "display")
    p.display = readEnumKeeping(x, p.display, p.extra, k);
  else if (k == "endMargin")
    p.endMargin = readOptNumber(x, std::nullopt, 0, kMaxLength);
  else if (k == "helix")
    p.helix = readHelix(x);
  else
    return false;
  return true;
}

bool planetaryField(PlanetaryRecord& p, const std::string& k, const Json& x) {
  if (k == "sunN")
    p.sunN = readInt(x, p.sunN, kSunTeeth);
  else if (k == "planetN")
    p.planetN = readInt(x, p.planetN, kPlanetTeeth);
  else if (k == "ringN")
    p.ringN = readInt(x, p.ringN, kRingTeeth);
  else if (k == "planets")
    p.planets = readInt(x, p.planets, kPlanetCount);
  else if (k == "module")
    p.module = readModule(x, p.module);
  else if (k == "pressureAngle")
    p.pressureAngle = readPressureAngle(x, p.pressureAngle);
  else if (k == "backlash")
    p.backlash = readNumber(x, p.backlash, kBacklash);
  else if (k == "autoShift")
    p.autoShift = readBool(x, p.autoShift);
  else if (k == "rim")
    p.rim = readLength(x, p.rim, kMinRim);
  else if (k == "thickness")
    p.thickness = readLength(x, p.thickness, kMinThickness);
  else if (k == "roles")
    p.roles = readRoles(x);
  else if (k == "sunHole")
    p.sunHole = readHole(x, p.sunHole);
  else if (k == "planetHole")
    p.planetHole = readHole(x, p.planetHole);
  else if (k == "ringScrews")
    p.ringScrews = readScrewCircle(x);
  else if (k == "helix")
    p.helix = readHelix(x);
  else
    return false;
  return true;
}

bool chainField(ChainRecord& p, const std::string& k, const Json& x) {
  if (k == "chain") {
    if (x.is_string()) p.chain = x.get<std::string>();  // unknown types solve as "08A"
  } else if (k == "wheels") {
    p.wheels = readWheels<ChainWheel>(x, defaultChainWheels(), chainWheelField);
  } else if (k == "distanceTarget") {
    p.distanceTarget = readLength(x, p.distanceTarget, kMinWheelDistance);
  } else if (k == "chamfer") {
    p.chamfer = readOptNumber(x, degrees(10), 0, degrees(45));
  } else if (k == "helix") {
    p.helix = readHelix(x);
  } else {
    return false;
  }
  return true;
}

bool beltField(BeltRecord& p, const std::string& k, const Json& x) {
  if (k == "belt") {
    if (x.is_string()) p.belt = x.get<std::string>();  // unknown types solve as "HTD5M"
  } else if (k == "wheels") {
    p.wheels = readWheels<BeltWheel>(x, defaultBeltWheels(), beltWheelField);
  } else if (k == "distanceTarget") {
    p.distanceTarget = readLength(x, p.distanceTarget, kMinWheelDistance);
  } else if (k == "thickness") {
    p.thickness = readLength(x, p.thickness, kMinThickness);
  } else if (k == "helix") {
    p.helix = readHelix(x);
  } else {
    return false;
  }
  return true;
}

bool paramField(ObjectParams& params, const std::string& k, const Json& x) {
  return std::visit(
      [&](auto& p) -> bool {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, GearRecord>)
          return gearField(p, k, x);
        else if constexpr (std::is_same_v<P, InternalRecord>)
          return internalField(p, k, x);
        else if constexpr (std::is_same_v<P, RackRecord>)
          return rackField(p, k, x);
        else if constexpr (std::is_same_v<P, PlanetaryRecord>)
          return planetaryField(p, k, x);
        else if constexpr (std::is_same_v<P, ChainRecord>)
          return chainField(p, k, x);
        else
          return beltField(p, k, x);
      },
      params);
}

void writeParams(Json& out, const GearRecord& p) {
  out["N"] = p.N;
  out["module"] = num(p.module);
  out["pressureAngle"] = num(p.pressureAngle);
  out["shift"] = num(p.shift);
  out["backlash"] = num(p.backlash);
  out["thickness"] = num(p.thickness);
  out["hole"] = holeToJson(p.hole);
  out["screws"] = screwCircleToJson(p.screws);
  out["helix"] = helixToJson(p.helix);
}

void writeParams(Json& out, const InternalRecord& p) {
  out["N"] = p.N;
  out["module"] = num(p.module);
  out["pressureAngle"] = num(p.pressureAngle);
  out["shift"] = num(p.shift);
  out["backlash"] = num(p.backlash);
  out["rim"] = num(p.rim);
  out["thickness"] = num(p.thickness);
  out["screws"] = screwCircleToJson(p.screws);
  out["helix"] = helixToJson(p.helix);
}

void writeParams(Json& out, const RackRecord& p) {
  out["teeth"] = p.teeth;
  out["module"] = num(p.module);
  out["pressureAngle"] = num(p.pressureAngle);
  out["bodyHeight"] = num(p.bodyHeight);
  out["thickness"] = num(p.thickness);
  out["display"] = word(p.display, p.extra, "display", RackRecord{}.display);
  out["endMargin"] = optNum(p.endMargin);
  out["helix"] = helixToJson(p.helix);
}

void writeParams(Json& out, const PlanetaryRecord& p) {
  out["sunN"] = p.sunN;
  out["planetN"] = p.planetN;
  out["ringN"] = p.ringN;
  out["planets"] = p.planets;
  out["module"] = num(p.module);
  out["pressureAngle"] = num(p.pressureAngle);
  out["backlash"] = num(p.backlash);
  out["autoShift"] = p.autoShift;
  out["rim"] = num(p.rim);
  out["thickness"] = num(p.thickness);
  out["roles"] = rolesToJson(p.roles);
  out["sunHole"] = holeToJson(p.sunHole);
  out["planetHole"] = holeToJson(p.planetHole);
  out["ringScrews"] = screwCircleToJson(p.ringScrews);
  out["helix"] = helixToJson(p.helix);
}

void writeParams(Json& out, const ChainRecord& p) {
  out["chain"] = p.chain;
  Json wheels = Json::array();
  for (const ChainWheel& w : p.wheels) {
    Json wheel = Json::object();
    wheel["N"] = w.N;
    wheel["hole"] = holeToJson(w.hole);
    wheel["screws"] = screwCircleToJson(w.screws);
    wheel["hub"] = hubToJson(w.hub);
    appendExtra(wheel, w.extra);
    wheels.push_back(wheel);
  }
  out["wheels"] = wheels;
  out["distanceTarget"] = num(p.distanceTarget);
  out["chamfer"] = optNum(p.chamfer);
  out["helix"] = helixToJson(p.helix);
}

void writeParams(Json& out, const BeltRecord& p) {
  out["belt"] = p.belt;
  Json wheels = Json::array();
  for (const BeltWheel& w : p.wheels) {
    Json wheel = Json::object();
    wheel["N"] = w.N;
    wheel["D"] = num(w.D);
    wheel["hole"] = holeToJson(w.hole);
    wheel["screws"] = screwCircleToJson(w.screws);
    appendExtra(wheel, w.extra);
    wheels.push_back(wheel);
  }
  out["wheels"] = wheels;
  out["distanceTarget"] = num(p.distanceTarget);
  out["thickness"] = num(p.thickness);
  out["helix"] = helixToJson(p.helix);
}

}  // namespace

Json carriedJson(const Json& value) { return carried(value, 0); }

// ---- public readers --------------------------------------------------------------------

Helix readHelix(const Json& v) {
  Helix h;
  if (!v.is_object()) return h;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = it.value();
    if (k == "form")
      h.form = readEnumKeeping(x, h.form, h.extra, k);
    else if (k == "angle")
      h.angle = readNumber(x, h.angle, kHelixAngle);
    else if (k == "hand")
      h.hand = readEnumKeeping(x, h.hand, h.extra, k);
    else if (k == "gap")
      h.gap = readOptNumber(x, std::nullopt, 0, kMaxLength);
    else
      keep(h.extra, k, x);
  }
  return h;
}

Hole readHole(const Json& v, const Hole& defaults) {
  if (!v.is_object()) return defaults;
  Hole h;
  h.d.reset();
  h.type = defaults.type;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = it.value();
    auto length = [&](std::optional<double>& field) {
      field = readOptNumber(x, std::nullopt, 0, kMaxLength);
    };
    if (k == "type")
      h.type = readEnumKeeping(x, defaults.type, h.extra, k);
    else if (k == "d")
      length(h.d);
    else if (k == "angle")
      h.angle = readOptNumber(x, std::nullopt, -kMaxMagnitude, kMaxMagnitude);
    else if (k == "flat")
      length(h.flat);
    else if (k == "key") {
      if (x.is_string() || x.is_object())
        h.key = readHoleKey(x, HoleKey{});
      else
        h.key.reset();
    } else if (k == "af")
      length(h.af);
    else if (k == "size") {
      if (x.is_string()) h.size = x.get<std::string>();
    } else if (k == "count") {
      if (x.is_number()) h.count = readInt(x, 1, kNutTrapCount);
    } else if (k == "bcd")
      length(h.bcd);
    else if (k == "bore")
      length(h.bore);
    else if (k == "clearance")
      length(h.clearance);
    else
      keep(h.extra, k, x);
  }
  return h;
}

ScrewCircle readScrewCircle(const Json& v) {
  ScrewCircle s;
  if (!v.is_object()) return s;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = it.value();
    if (k == "count")
      s.count = readInt(x, s.count, kScrewCount);
    else if (k == "r")
      s.r = readLength(x, s.r);
    else if (k == "d")
      s.d = readLength(x, s.d);
    else if (k == "angle")
      s.angle = readFinite(x, s.angle);
    else
      keep(s.extra, k, x);
  }
  return s;
}

Hub readHub(const Json& v) {
  Hub hub;
  if (!v.is_object()) return hub;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = it.value();
    if (k == "side")
      hub.side = readEnumKeeping(x, hub.side, hub.extra, k);
    else if (k == "d")
      hub.d = readLength(x, hub.d);
    else if (k == "w")
      hub.w = readLength(x, hub.w);
    else
      keep(hub.extra, k, x);
  }
  return hub;
}

Settings readSettings(const Json& v) {
  Settings s;
  if (!v.is_object()) return s;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = it.value();
    if (k == "unitSystem")
      s.unitSystem = readEnumKeeping(x, s.unitSystem, s.extra, k);
    else if (k == "scale")
      s.scale = readNumber(x, s.scale, 1e-6, kMaxMagnitude);
    else if (k == "theme")
      s.theme = readEnumKeeping(x, s.theme, s.extra, k);
    else if (k == "grid")
      s.grid = readBool(x, s.grid);
    else if (k == "guides")
      s.guides = readBool(x, s.guides);
    else if (k == "labels")
      s.labels = readBool(x, s.labels);
    else if (k == "centerMarks")
      s.centerMarks = readBool(x, s.centerMarks);
    else if (k == "curveTypes")
      s.curveTypes = readBool(x, s.curveTypes);
    else if (k == "bezierNodes")
      s.bezierNodes = readBool(x, s.bezierNodes);
    else if (k == "lineOfAction")
      s.lineOfAction = readBool(x, s.lineOfAction);
    else if (k == "lostMotion")
      s.lostMotion = !(x.is_boolean() && !x.get<bool>());
    else if (k == "visibility")
      s.visibility = readEnumKeeping(x, s.visibility, s.extra, k);
    else if (k == "projection")
      s.projection = readEnumKeeping(x, s.projection, s.extra, k);
    else if (k == "curveTolerance")
      s.curveTolerance = readNumber(x, s.curveTolerance, kCurveTolerance);
    else
      keep(s.extra, k, x);
  }
  return s;
}

std::optional<Drive> readDrive(const Json& v) {
  if (!v.is_object()) return std::nullopt;
  Drive d;
  d.id = 0;  // an id that is missing or not a positive whole number is given a fresh one later
  d.load.value = 1;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = it.value();
    if (k == "id") {
      d.id = readInt(x, 0, 0, kMaxId);
    } else if (k == "target") {
      if (!x.is_object()) continue;
      for (auto t = x.begin(); t != x.end(); ++t) {
        if (t.key() == "objectId") {
          d.target.objectId = readInt(t.value(), 0, 0, kMaxId);
        } else if (t.key() == "member") {
          d.target.member = t.value().is_string()
                                ? parseKey<Member>(t.value().get_ref<const std::string&>())
                                : std::nullopt;
        } else {
          keep(d.target.extra, t.key(), t.value());
        }
      }
    } else if (k == "rpm") {
      d.rpm = readFinite(x, d.rpm);
    } else if (k == "load") {
      if (!x.is_object()) continue;
      for (auto t = x.begin(); t != x.end(); ++t) {
        if (t.key() == "mode")
          d.load.mode = readEnumKeeping(t.value(), d.load.mode, d.load.extra, t.key());
        else if (t.key() == "value")
          d.load.value = readNumber(t.value(), d.load.value, 0, kMaxLoad);
        else
          keep(d.load.extra, t.key(), t.value());
      }
    } else if (k == "backForth") {
      if (!x.is_object()) continue;
      BackForth b;
      for (auto t = x.begin(); t != x.end(); ++t) {
        const Json& y = t.value();
        if (t.key() == "on") {
          if (y.is_boolean()) b.on = y.get<bool>();
        } else if (t.key() == "interval") {
          if (y.is_number()) b.interval = readNumber(y, 2, 0.1, 3600);
        } else if (t.key() == "ease") {
          if (y.is_number()) b.ease = readNumber(y, 0.3, 0, 1);
        } else {
          keep(b.extra, t.key(), y);
        }
      }
      d.backForth = b;
    } else {
      keep(d.extra, k, x);
    }
  }
  return d;
}

std::optional<TrainObject> readObject(const Json& v, int id) {
  if (!v.is_object()) return std::nullopt;
  auto typeIt = v.find("type");
  if (typeIt == v.end() || !typeIt->is_string()) return std::nullopt;
  auto type = parseKey<ObjectType>(typeIt->get_ref<const std::string&>());
  if (!type) return std::nullopt;

  TrainObject o = createObject(*type, id);
  bool hasDisplay = false;
  std::optional<bool> endless;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = it.value();
    if (k == "id" || k == "type") continue;
    if (k == "name") {
      if (x.is_string()) o.name = x.get<std::string>();
    } else if (k == "parentId") {
      o.parentId = x.is_number() ? std::optional<int>(readInt(x, 0, -1, kMaxId)) : std::nullopt;
      if (o.parentId && *o.parentId < 0) o.parentId.reset();
    } else if (k == "connection") {
      o.connection =
          x.is_string() ? parseKey<Connection>(x.get_ref<const std::string&>()) : std::nullopt;
    } else if (k == "angle") {
      o.angle = readFinite(x, 0);
    } else if (k == "loadShare") {
      o.loadShare = readOptNumber(x, std::nullopt, kLoadShare.min, kLoadShare.max);
    } else if (k == "x") {
      o.x = readFinite(x, 0);
    } else if (k == "y") {
      o.y = readFinite(x, 0);
    } else if (*type == ObjectType::Rack && k == "endless") {
      if (x.is_boolean()) endless = x.get<bool>();
    } else if (paramField(o.params, k, x)) {
      if (k == "display") hasDisplay = true;
    } else {
      keep(o.extra, k, x);
    }
  }
  if (*type == ObjectType::Rack && endless && !hasDisplay) {
    o.rack().display = *endless ? RackDisplay::Fade : RackDisplay::Length;
  }
  if (isWheelSet(*type)) o.helix().form = HelixForm::Spur;
  return o;
}

// ---- public writers --------------------------------------------------------------------

Json helixToJson(const Helix& h) {
  Json out = Json::object();
  out["form"] = word(h.form, h.extra, "form", Helix{}.form);
  out["angle"] = num(h.angle);
  out["hand"] = word(h.hand, h.extra, "hand", Helix{}.hand);
  out["gap"] = optNum(h.gap);
  appendExtra(out, h.extra);
  return out;
}

Json holeToJson(const Hole& h) {
  Json out = Json::object();
  out["type"] = word(h.type, h.extra, "type", Hole{}.type);
  if (h.d) out["d"] = num(*h.d);
  if (h.angle) out["angle"] = num(*h.angle);
  if (h.flat) out["flat"] = num(*h.flat);
  if (h.key) out["key"] = holeKeyToJson(*h.key);
  if (h.af) out["af"] = num(*h.af);
  if (h.size) out["size"] = *h.size;
  if (h.count) out["count"] = *h.count;
  if (h.bcd) out["bcd"] = num(*h.bcd);
  if (h.bore) out["bore"] = num(*h.bore);
  if (h.clearance) out["clearance"] = num(*h.clearance);
  appendExtra(out, h.extra);
  return out;
}

Json screwCircleToJson(const ScrewCircle& s) {
  Json out = Json::object();
  out["count"] = s.count;
  out["r"] = num(s.r);
  out["d"] = num(s.d);
  out["angle"] = num(s.angle);
  appendExtra(out, s.extra);
  return out;
}

Json hubToJson(const Hub& hub) {
  Json out = Json::object();
  out["side"] = word(hub.side, hub.extra, "side", Hub{}.side);
  out["d"] = num(hub.d);
  out["w"] = num(hub.w);
  appendExtra(out, hub.extra);
  return out;
}

Json settingsToJson(const Settings& s) {
  Json out = Json::object();
  out["unitSystem"] = word(s.unitSystem, s.extra, "unitSystem", Settings{}.unitSystem);
  out["scale"] = num(s.scale);
  out["theme"] = word(s.theme, s.extra, "theme", Settings{}.theme);
  out["grid"] = s.grid;
  out["guides"] = s.guides;
  out["labels"] = s.labels;
  out["centerMarks"] = s.centerMarks;
  out["curveTypes"] = s.curveTypes;
  out["bezierNodes"] = s.bezierNodes;
  out["lineOfAction"] = s.lineOfAction;
  out["lostMotion"] = s.lostMotion;
  out["visibility"] = word(s.visibility, s.extra, "visibility", Settings{}.visibility);
  out["projection"] = word(s.projection, s.extra, "projection", Settings{}.projection);
  out["curveTolerance"] = num(s.curveTolerance);
  appendExtra(out, s.extra);
  return out;
}

Json driveToJson(const Drive& d) {
  Json out = Json::object();
  out["id"] = d.id;
  Json target = Json::object();
  target["objectId"] = d.target.objectId;
  target["member"] = d.target.member ? word(*d.target.member) : Json(nullptr);
  appendExtra(target, d.target.extra);
  out["target"] = target;
  out["rpm"] = num(d.rpm);
  Json load = Json::object();
  load["mode"] = word(d.load.mode, d.load.extra, "mode", DriveLoad{}.mode);
  load["value"] = num(d.load.value);
  appendExtra(load, d.load.extra);
  out["load"] = load;
  if (d.backForth) {
    Json b = Json::object();
    if (d.backForth->on) b["on"] = *d.backForth->on;
    if (d.backForth->interval) b["interval"] = num(*d.backForth->interval);
    if (d.backForth->ease) b["ease"] = num(*d.backForth->ease);
    appendExtra(b, d.backForth->extra);
    out["backForth"] = b;
  }
  appendExtra(out, d.extra);
  return out;
}

Json paramsToJson(const ObjectParams& params) {
  Json out = Json::object();
  std::visit([&](const auto& p) { writeParams(out, p); }, params);
  return out;
}

Json objectToJson(const TrainObject& o) {
  Json out = Json::object();
  out["id"] = o.id;
  out["type"] = word(o.type());
  out["name"] = o.name;
  out["parentId"] = o.parentId ? Json(*o.parentId) : Json(nullptr);
  out["connection"] = o.connection ? word(*o.connection) : Json(nullptr);
  out["angle"] = num(o.angle);
  out["loadShare"] = optNum(o.loadShare);
  if (o.x) out["x"] = num(*o.x);
  if (o.y) out["y"] = num(*o.y);
  std::visit([&](const auto& p) { writeParams(out, p); }, o.params);
  appendExtra(out, o.extra);
  return out;
}

Json documentToJson(const Document& doc) {
  Json out = Json::object();
  out["version"] = doc.version;
  out["settings"] = settingsToJson(doc.settings);
  Json drives = Json::array();
  for (const Drive& d : doc.drives) drives.push_back(driveToJson(d));
  out["drives"] = drives;
  Json objects = Json::object();
  for (const auto& [id, o] : doc.objects) append(objects, std::to_string(id), objectToJson(o));
  out["objects"] = objects;
  out["rootId"] = doc.rootId;
  out["nextId"] = doc.nextId;
  out["nextDriveId"] = doc.nextDriveId;
  out["selectedId"] = doc.selectedId ? Json(*doc.selectedId) : Json(nullptr);
  if (doc.view) out["view"] = *doc.view;
  if (doc.gears3d) out["gears3d"] = *doc.gears3d;
  if (doc.selected3d) out["selected3d"] = *doc.selected3d;
  if (doc.illustrations) out["illustrations"] = *doc.illustrations;
  appendExtra(out, doc.extra);
  return out;
}

std::optional<Document> documentFromJson(const Json& value) { return normalizeDocument(value); }

}  // namespace cw
