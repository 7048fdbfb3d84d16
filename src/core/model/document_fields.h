// The field table of every document record: its JSON keys in writing order, each with its
// member and how it is read (range, kind) and written. Both directions of the JSON mapping
// (document_json.cpp) run from these tables: a new field of a record is one line in its table.
#pragma once

#include <optional>

#include "core/model/field_table.h"

namespace cw {

template <>
struct RecordFields<Helix> : fields::Kinds {
  static constexpr auto list = std::tuple{
      field("form", &Helix::form),
      number("angle", &Helix::angle, kHelixAngle),
      field("hand", &Helix::hand),
      nullable("gap", &Helix::gap, kAnyLength),
  };
};

template <>
struct RecordFields<ScrewCircle> : fields::Kinds {
  static constexpr auto list = std::tuple{
      integer("count", &ScrewCircle::count, kScrewCount),
      length("r", &ScrewCircle::r),
      length("d", &ScrewCircle::d),
      finite("angle", &ScrewCircle::angle),
  };
};

template <>
struct RecordFields<HoleKey> : fields::Kinds {
  static constexpr auto list = std::tuple{
      length("b", &HoleKey::b),
      length("t2", &HoleKey::t2),
  };
  // A key stored as a record has explicit sizes.
  static HoleKey start(const HoleKey&) {
    HoleKey key;
    key.isAuto = false;
    return key;
  }
};

template <>
struct RecordFields<Hole> : fields::Kinds {
  // Any word is the automatic key ("auto" is what is written); anything but a word or a
  // record is no key.
  static void readKey(Hole& h, const Json& x) {
    if (x.is_string()) {
      h.key = HoleKey{};
    } else if (x.is_object()) {
      h.key = HoleKey{};
      fields::readNested(x, *h.key);
    } else {
      h.key.reset();
    }
  }
  static std::optional<Json> keyJson(const Hole& h) {
    if (!h.key) return std::nullopt;
    return h.key->isAuto ? Json("auto") : fields::recordJson(*h.key);
  }

  static constexpr auto list = std::tuple{
      field("type", &Hole::type),
      optional("d", &Hole::d),
      optional("angle", &Hole::angle, kAnyMagnitude),
      optional("flat", &Hole::flat),
      custom("key", &readKey, &keyJson),
      optional("af", &Hole::af),
      field("size", &Hole::size),
      setByNumber("count", &Hole::count, kNutTrapCount, 1),
      optional("bcd", &Hole::bcd),
      optional("bore", &Hole::bore),
      optional("clearance", &Hole::clearance),
  };
  // A stored hole keeps only the shape of the one it replaces; sizes left out take the
  // shape's defaults in the geometry.
  static Hole start(const Hole& defaults) {
    Hole h;
    h.type = defaults.type;
    return h;
  }
};

template <>
struct RecordFields<Hub> : fields::Kinds {
  static constexpr auto list = std::tuple{
      field("side", &Hub::side),
      length("d", &Hub::d),
      length("w", &Hub::w),
  };
};

template <>
struct RecordFields<Roles> : fields::Kinds {
  static constexpr auto list = std::tuple{
      field("sun", &Roles::sun),
      field("carrier", &Roles::carrier),
      field("ring", &Roles::ring),
  };
  // Exactly one input, one output and one held member; anything else cannot be solved and
  // falls back to the default roles (unknown words stay kept).
  static void finish(Roles& roles) {
    int inputs = 0, outputs = 0, held = 0;
    for (Member m : kMembers) {
      const Role r = roles.of(m);
      inputs += r == Role::Input;
      outputs += r == Role::Output;
      held += isHeldRole(r);
    }
    if (inputs == 1 && outputs == 1 && held == 1) return;
    JsonValue extra = std::move(roles.extra);
    roles = Roles{};
    roles.extra = std::move(extra);
  }
};

template <>
struct RecordFields<GearRecord> : fields::Kinds {
  static constexpr auto list = std::tuple{
      integer("N", &GearRecord::N, kGearTeeth),
      number("module", &GearRecord::module, kModule),
      number("pressureAngle", &GearRecord::pressureAngle, kPressureAngle),
      number("shift", &GearRecord::shift, kProfileShift),
      number("backlash", &GearRecord::backlash, kBacklash),
      length("thickness", &GearRecord::thickness, kMinThickness),
      field("hole", &GearRecord::hole),
      field("screws", &GearRecord::screws),
      field("helix", &GearRecord::helix),
  };
};

template <>
struct RecordFields<InternalRecord> : fields::Kinds {
  static constexpr auto list = std::tuple{
      integer("N", &InternalRecord::N, kRingTeeth),
      number("module", &InternalRecord::module, kModule),
      number("pressureAngle", &InternalRecord::pressureAngle, kPressureAngle),
      number("shift", &InternalRecord::shift, kProfileShift),
      number("backlash", &InternalRecord::backlash, kBacklash),
      length("rim", &InternalRecord::rim, kMinRim),
      length("thickness", &InternalRecord::thickness, kMinThickness),
      field("screws", &InternalRecord::screws),
      field("helix", &InternalRecord::helix),
  };
};

template <>
struct RecordFields<RackRecord> : fields::Kinds {
  static constexpr auto list = std::tuple{
      integer("teeth", &RackRecord::teeth, kRackTeeth),
      number("module", &RackRecord::module, kModule),
      number("pressureAngle", &RackRecord::pressureAngle, kPressureAngle),
      length("bodyHeight", &RackRecord::bodyHeight, kMinBodyHeight),
      length("thickness", &RackRecord::thickness, kMinThickness),
      field("display", &RackRecord::display),
      nullable("endMargin", &RackRecord::endMargin, kAnyLength),  // null: automatic
      field("helix", &RackRecord::helix),
  };
};

template <>
struct RecordFields<PlanetaryRecord> : fields::Kinds {
  static constexpr auto list = std::tuple{
      integer("sunN", &PlanetaryRecord::sunN, kSunTeeth),
      integer("planetN", &PlanetaryRecord::planetN, kPlanetTeeth),
      integer("ringN", &PlanetaryRecord::ringN, kRingTeeth),
      integer("planets", &PlanetaryRecord::planets, kPlanetCount),
      number("module", &PlanetaryRecord::module, kModule),
      number("pressureAngle", &PlanetaryRecord::pressureAngle, kPressureAngle),
      number("backlash", &PlanetaryRecord::backlash, kBacklash),
      field("autoShift", &PlanetaryRecord::autoShift),
      length("rim", &PlanetaryRecord::rim, kMinRim),
      length("thickness", &PlanetaryRecord::thickness, kMinThickness),
      field("roles", &PlanetaryRecord::roles),
      field("sunHole", &PlanetaryRecord::sunHole),
      field("planetHole", &PlanetaryRecord::planetHole),
      field("ringScrews", &PlanetaryRecord::ringScrews),
      field("helix", &PlanetaryRecord::helix),
  };
};

template <>
struct RecordFields<ChainWheel> : fields::Kinds {
  static constexpr auto list = std::tuple{
      integer("N", &ChainWheel::N, kSprocketTeeth),
      field("hole", &ChainWheel::hole),
      field("screws", &ChainWheel::screws),
      field("hub", &ChainWheel::hub),
  };
};

template <>
struct RecordFields<BeltWheel> : fields::Kinds {
  static constexpr auto list = std::tuple{
      integer("N", &BeltWheel::N, kPulleyTeeth),
      length("D", &BeltWheel::D, kMinFlatPulleyDiameter),
      field("hole", &BeltWheel::hole),
      field("screws", &BeltWheel::screws),
  };
};

// A stored wheel list replaces the default one position by position; a set always keeps
// exactly two wheels.
template <>
struct RecordFields<ChainRecord> : fields::Kinds {
  static constexpr auto list = std::tuple{
      field("chain", &ChainRecord::chain),  // an unknown type solves as "08A"
      field("wheels", &ChainRecord::wheels),
      length("distanceTarget", &ChainRecord::distanceTarget, kMinWheelDistance),
      nullable("chamfer", &ChainRecord::chamfer, {0, degrees(45)}),  // null also means 10°
      field("helix", &ChainRecord::helix),
  };
};

template <>
struct RecordFields<BeltRecord> : fields::Kinds {
  static constexpr auto list = std::tuple{
      field("belt", &BeltRecord::belt),  // an unknown type solves as "HTD5M"
      field("wheels", &BeltRecord::wheels),
      length("distanceTarget", &BeltRecord::distanceTarget, kMinWheelDistance),
      length("thickness", &BeltRecord::thickness, kMinThickness),
      field("helix", &BeltRecord::helix),
  };
};

// The view settings, in the order they stand among the settings' keys.
template <>
struct RecordFields<ViewSettings> : fields::Kinds {
  static constexpr auto list = std::tuple{
      field("theme", &ViewSettings::theme),
      field("grid", &ViewSettings::grid),
      field("guides", &ViewSettings::guides),
      field("labels", &ViewSettings::labels),
      field("centerMarks", &ViewSettings::centerMarks),
      field("curveTypes", &ViewSettings::curveTypes),
      field("bezierNodes", &ViewSettings::bezierNodes),
      field("lineOfAction", &ViewSettings::lineOfAction),
      field("lostMotion", &ViewSettings::lostMotion),  // on unless stored false
      field("visibility", &ViewSettings::visibility),
      field("projection", &ViewSettings::projection),
  };
};

template <>
struct RecordFields<Settings> : fields::Kinds {
  static constexpr auto list = std::tuple{
      field("unitSystem", &Settings::unitSystem),
      number("scale", &Settings::scale, {1e-6, kMaxMagnitude}),
      flat(&Settings::view),
      number("curveTolerance", &Settings::curveTolerance, kCurveTolerance),
  };
};

inline constexpr ValueRange<int> kStoredId{0, kMaxId};

template <>
struct RecordFields<DriveTarget> : fields::Kinds {
  static constexpr auto list = std::tuple{
      integer("objectId", &DriveTarget::objectId, kStoredId),
      field("member", &DriveTarget::member),
  };
};

template <>
struct RecordFields<DriveLoad> : fields::Kinds {
  static constexpr auto list = std::tuple{
      field("mode", &DriveLoad::mode),
      number("value", &DriveLoad::value, {0, kMaxLoad}),
  };
};

template <>
struct RecordFields<BackForth> : fields::Kinds {
  static constexpr auto list = std::tuple{
      field("on", &BackForth::on),
      setByNumber("interval", &BackForth::interval, {0.1, 3600}, 2.0),
      setByNumber("ease", &BackForth::ease, {0, 1}, 0.3),
  };
};

template <>
struct RecordFields<Drive> : fields::Kinds {
  static constexpr auto list = std::tuple{
      integer("id", &Drive::id, kStoredId),
      field("target", &Drive::target),
      finite("rpm", &Drive::rpm),
      field("load", &Drive::load),
      field("backForth", &Drive::backForth),
  };
  // An id that is missing or not a positive whole number is given a fresh one later.
  static Drive start(const Drive&) {
    Drive d;
    d.id = 0;
    return d;
  }
};

// An object's own keys; its type's parameter keys follow them in the same JSON record.
template <>
struct RecordFields<TrainObject> : fields::Kinds {
  // The id comes from the object's key in the document, the type decides the parameters.
  static std::optional<Json> idJson(const TrainObject& o) { return Json(o.id); }
  static std::optional<Json> typeJson(const TrainObject& o) { return fields::wordJson(o.type()); }
  // A negative parent is none.
  static void readParent(TrainObject& o, const Json& x) {
    o.parentId =
        x.is_number() ? std::optional<int>(fields::readInt(x, 0, -1, kMaxId)) : std::nullopt;
    if (o.parentId && *o.parentId < 0) o.parentId.reset();
  }
  static std::optional<Json> parentJson(const TrainObject& o) {
    return o.parentId ? Json(*o.parentId) : Json(nullptr);
  }

  static constexpr auto list = std::tuple{
      custom("id", nullptr, &idJson),
      custom("type", nullptr, &typeJson),
      field("name", &TrainObject::name),
      custom("parentId", &readParent, &parentJson),
      field("connection", &TrainObject::connection),
      finite("angle", &TrainObject::angle),
      nullable("loadShare", &TrainObject::loadShare, kLoadShare),  // null: an equal split
      position("x", &TrainObject::x),
      position("y", &TrainObject::y),
  };
};

}  // namespace cw
