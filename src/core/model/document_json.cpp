// Maps every document record to and from JSON through its field table (document_fields.h),
// clamping whatever a foreign file holds.
#include "core/model/document_json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "core/common/numbers.h"
#include "core/model/document_fields.h"
#include "core/model/normalize.h"

namespace cw {

namespace fields {

// The fallback comes back exactly as given, even outside lo..hi; only a stored finite number is
// clamped. With the range 0 to 1, a stored 3 reads as 1 and a stored "3" reads as the fallback.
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
  // Rounding and clamping happen while the value is still a double, so the cast below always gets
  // a number that fits an int. A stored 1e300 becomes hi, and a parentId of -7 becomes -1, which
  // readParent then turns into no parent.
  x = std::clamp(roundHalfUp(x), static_cast<double>(lo), static_cast<double>(hi));
  return static_cast<int>(x);
}

Json num(double x) {
  // Below 1e15 a double holds whole numbers exactly and the cast to 64 bits cannot overflow, so
  // 20.0 is written as 20. Larger whole numbers stay floating point.
  if (std::isfinite(x) && std::trunc(x) == x && std::fabs(x) < 1e15) {
    return Json(static_cast<std::int64_t>(x));
  }
  // JSON has no infinity or NaN, so they are written as null.
  if (!std::isfinite(x)) return Json(nullptr);
  return Json(x);
}

// Adds at the end without looking for the key, which keeps the writing order and avoids a search.
// The record must already be an object, and the caller must make sure the key is not in it yet.
void append(Json& record, std::string_view key, Json value) {
  record.get_ref<Json::object_t&>().push_back({std::string(key), std::move(value)});
}

// The value goes through carriedJson, so what is kept has bounded nesting and no infinite numbers.
// An extra that is not yet an object is replaced by an empty one first.
void keep(JsonValue& extra, std::string_view key, const Json& value) {
  Json& kept = jsonOf(extra);
  if (!kept.is_object()) kept = Json::object();
  append(kept, key, carriedJson(value));
}

void appendExtra(Json& out, const JsonValue& carried) {
  const Json& extra = jsonOf(carried);
  if (!extra.is_object()) return;
  for (auto it = extra.begin(); it != extra.end(); ++it) {
    // A key already written wins over a carried one, so old kept data can never overwrite a
    // current field.
    if (!out.contains(it.key())) out[it.key()] = it.value();
  }
}

// Rebuilds the kept keys with the known ones first, in table order, then the others in the order
// they were stored. For a helix, kept keys "hand", "zz", "form" become "form", "hand", "zz".
void orderKept(JsonValue& extra, std::span<const std::string_view> known) {
  if (!extra.get()) return;
  Json& kept = jsonOf(extra);
  if (!kept.is_object() || kept.size() < 2) return;
  Json ordered = Json::object();
  for (std::string_view key : known) {
    auto it = kept.find(std::string(key));
    if (it != kept.end()) append(ordered, key, std::move(*it));
  }
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    // Known keys were moved out by the loop above and still stand in kept with emptied values, so
    // they must be skipped here.
    const bool isKnown =
        std::find(known.begin(), known.end(), std::string_view(it.key())) != known.end();
    if (!isKnown) append(ordered, it.key(), std::move(it.value()));
  }
  kept = std::move(ordered);
}

}  // namespace fields

namespace {

// An object's keys and its type's parameter keys share one JSON record.
template <typename P>
constexpr bool objectKeysDistinct =
    fields::distinctKeys(std::tuple_cat(RecordFields<TrainObject>::list, RecordFields<P>::list));
// readObject offers each key to the object's table before the parameter table, so a parameter
// sharing an object's key would never be read.
static_assert(objectKeysDistinct<GearRecord> && objectKeysDistinct<InternalRecord> &&
                  objectKeysDistinct<RackRecord> && objectKeysDistinct<PlanetaryRecord> &&
                  objectKeysDistinct<ChainRecord> && objectKeysDistinct<BeltRecord>,
              "an object key stands again among its parameters");

Json carried(const Json& v, int depth) {
  // The outermost value has depth 0, so a container at depth 64 is still copied, but everything
  // inside it becomes null.
  if (depth > 64) return Json(nullptr);
  if (v.is_number_float()) return std::isfinite(v.get<double>()) ? v : Json(nullptr);
  if (v.is_object()) {
    Json out = Json::object();
    for (auto it = v.begin(); it != v.end(); ++it)
      fields::append(out, it.key(), carried(it.value(), depth + 1));
    return out;
  }
  if (v.is_array()) {
    Json out = Json::array();
    for (const Json& x : v) out.push_back(carried(x, depth + 1));
    return out;
  }
  return v;
}

template <typename R>
R readRecord(const Json& v, R defaults) {
  fields::readNested(v, defaults);
  return defaults;
}

}  // namespace

Json carriedJson(const Json& value) { return carried(value, 0); }

// ---- public readers --------------------------------------------------------------------

Helix readHelix(const Json& v) { return readRecord(v, Helix{}); }
Hole readHole(const Json& v, const Hole& defaults) { return readRecord(v, defaults); }
ScrewCircle readScrewCircle(const Json& v) { return readRecord(v, ScrewCircle{}); }
Hub readHub(const Json& v) { return readRecord(v, Hub{}); }
Settings readSettings(const Json& v) { return readRecord(v, Settings{}); }

std::optional<Drive> readDrive(const Json& v) {
  if (!v.is_object()) return std::nullopt;
  return readRecord(v, Drive{});
}

std::optional<TrainObject> readObject(const Json& v, int id) {
  if (!v.is_object()) return std::nullopt;
  auto typeIt = v.find("type");
  if (typeIt == v.end() || !typeIt->is_string()) return std::nullopt;
  auto type = parseKey<ObjectType>(typeIt->get_ref<const std::string&>());
  if (!type) return std::nullopt;

  // The parameters must already be of the stored type before any key is read, because the visit
  // below picks the field table from them. The type is therefore looked up first, wherever it
  // stands in the record.
  TrainObject o = createObject(*type, id);
  // Only remembered during the loop, since "display" may come later in the record and takes
  // precedence over it.
  std::optional<bool> endless;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = it.value();
    if (fields::readField(o, k, x)) continue;
    if (*type == ObjectType::Rack && k == "endless") {
      // An `endless` that is not a boolean is dropped, not kept among the unknown keys.
      if (x.is_boolean()) endless = x.get<bool>();
    } else if (!std::visit([&](auto& p) { return fields::readField(p, k, x); }, o.params)) {
      fields::keep(o.extra, k, x);
    }
  }
  // The object's own fields are written first, so their kept words come before the unknown
  // keys; its type's record keeps its own words in its own `extra`.
  static constexpr auto objectKeys = fields::tableKeys<TrainObject>();
  fields::orderKept(o.extra, objectKeys);
  std::visit(
      [](auto& p) {
        using P = std::decay_t<decltype(p)>;
        if constexpr (requires { p.extra; }) {
          static constexpr auto paramKeys = fields::tableKeys<P>();
          fields::orderKept(p.extra, paramKeys);
        }
      },
      o.params);
  // Racks of early releases stored `endless` where `display` is now.
  if (*type == ObjectType::Rack && endless && !v.contains("display")) {
    o.rack().display = *endless ? RackDisplay::Fade : RackDisplay::Length;
  }
  // Done after all keys are read, so a stored helix form cannot override it.
  if (isWheelSet(*type)) o.helix().form = HelixForm::Spur;
  return o;
}

// ---- public writers --------------------------------------------------------------------

Json helixToJson(const Helix& h) { return fields::recordJson(h); }
Json holeToJson(const Hole& h) { return fields::recordJson(h); }
Json screwCircleToJson(const ScrewCircle& s) { return fields::recordJson(s); }
Json hubToJson(const Hub& hub) { return fields::recordJson(hub); }
Json settingsToJson(const Settings& s) { return fields::recordJson(s); }
Json driveToJson(const Drive& d) { return fields::recordJson(d); }

Json paramsToJson(const ObjectParams& params) {
  Json out = Json::object();
  std::visit([&](const auto& p) { fields::writeFields(out, p); }, params);
  return out;
}

Json objectToJson(const TrainObject& o) {
  Json out = Json::object();
  fields::writeFields(out, o);
  std::visit([&](const auto& p) { fields::writeFields(out, p); }, o.params);
  // Must come last: appendExtra skips keys already present, so the object's and the parameters'
  // fields have to be written by then.
  fields::appendExtra(out, o.extra);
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
  // Ids are unique in the map, so append's missing check for duplicates does no harm here.
  for (const auto& [id, o] : doc.objects)
    fields::append(objects, std::to_string(id), objectToJson(o));
  out["objects"] = objects;
  out["rootId"] = doc.rootId;
  out["nextId"] = doc.nextId;
  out["nextDriveId"] = doc.nextDriveId;
  // No selection is written as an explicit null, whereas the optional parts below are left out
  // entirely when absent.
  out["selectedId"] = doc.selectedId ? Json(*doc.selectedId) : Json(nullptr);
  if (doc.view) out["view"] = jsonOf(*doc.view);
  if (doc.gears3d) out["gears3d"] = jsonOf(*doc.gears3d);
  if (doc.selected3d) out["selected3d"] = jsonOf(*doc.selected3d);
  if (doc.illustrations) out["illustrations"] = jsonOf(*doc.illustrations);
  fields::appendExtra(out, doc.extra);
  return out;
}

// Goes through the same normalisation as any foreign value, so even a copy of a document held in
// memory is checked again.
std::optional<Document> documentFromJson(const Json& value) { return normalizeDocument(value); }

}  // namespace cw
