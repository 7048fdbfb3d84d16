// Normalisation of documents from outside: defaults, ranges, ids, tree repair, drives.
#include "core/model/normalize.h"

#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <type_traits>

#include "core/model/connections.h"
#include "core/model/document_json.h"
#include "core/model/drives.h"
#include "core/model/mesh_groups.h"
#include "core/model/tree_index.h"

namespace cw {
namespace {

// An object key is a decimal id: digits only, at most kMaxId.
std::optional<int> parseId(const std::string& key) {
  if (key.empty() || key.size() > 10) return std::nullopt;
  long long value = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMaxId) return std::nullopt;
  return static_cast<int>(value);
}

// A whole number in [lo, hi], or none when the value is not a finite number.
std::optional<int> readId(const Json& v, int lo, int hi) {
  if (!v.is_number()) return std::nullopt;
  const double x = v.get<double>();
  if (!std::isfinite(x)) return std::nullopt;
  return static_cast<int>(std::clamp(std::floor(x + 0.5), double(lo), double(hi)));
}

const Json* member(const Json& record, const char* key) {
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

// Cuts every free text of an object; true when one was cut.
bool limitTexts(TrainObject& o) {
  bool cut = limitText(o.name);
  auto hole = [&cut](Hole& h) {
    if (h.size) cut |= limitText(*h.size);
  };
  std::visit(
      [&](auto& p) {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, GearRecord>) {
          hole(p.hole);
        } else if constexpr (std::is_same_v<P, PlanetaryRecord>) {
          hole(p.sunHole);
          hole(p.planetHole);
        } else if constexpr (std::is_same_v<P, ChainRecord>) {
          cut |= limitText(p.chain);
          for (ChainWheel& w : p.wheels) hole(w.hole);
        } else if constexpr (std::is_same_v<P, BeltRecord>) {
          cut |= limitText(p.belt);
          for (BeltWheel& w : p.wheels) hole(w.hole);
        }
      },
      o.params);
  return cut;
}

void readDrives(const Json* stored, Document& doc) {
  doc.drives.clear();
  if (stored && stored->is_array()) {
    for (const Json& d : *stored) {
      if (auto drive = readDrive(d)) doc.drives.push_back(*drive);
    }
  }
  if (doc.drives.empty()) doc.drives.push_back(defaultDrive(doc.rootId));

  // Missing or repeated ids get fresh ones so that every drive stays addressable.
  assignDriveIds(doc);
}

}  // namespace

std::optional<Document> normalizeDocument(const Json& value, std::string* refusal,
                                          NormalizeNotes* notes) {
  auto refuse = [refusal](const std::string& why) -> std::optional<Document> {
    if (refusal) *refusal = why;
    return std::nullopt;
  };
  const char* const notADocument = "is not a Cogwright document (no objects or driver)";
  if (!value.is_object()) return refuse(notADocument);
  const Json* objects = member(value, "objects");
  const Json* rootId = member(value, "rootId");
  if (!objects || !rootId || !objects->is_object()) return refuse(notADocument);
  if (objects->size() > kMaxObjects)
    return refuse("holds " + std::to_string(objects->size()) + " objects, more than the " +
                  std::to_string(kMaxObjects) + " a document may hold");
  const auto root = readId(*rootId, -1, kMaxId);
  if (!root || *root < 0) return refuse(notADocument);

  Document doc;
  doc.rootId = *root;
  doc.objects.clear();
  doc.settings = readSettings(value.contains("settings") ? value["settings"] : Json());
  doc.version = 1;

  for (auto it = objects->begin(); it != objects->end(); ++it) {
    const auto id = parseId(it.key());
    if (!id || doc.objects.count(*id)) continue;
    if (auto object = readObject(it.value(), *id)) {
      if (limitTexts(*object) && notes) notes->textsCut = true;
      doc.objects.emplace(*id, std::move(*object));
    }
  }
  if (!doc.objects.count(doc.rootId)) return refuse(notADocument);
  connectReachedObjects(doc);
  // The teeth rule of editing holds for documents from outside too: a ring has more teeth
  // than every gear meshing with it (raised first, then a gear lowered where the ring is
  // already at its ceiling).
  for (auto& [id, o] : doc.objects)
    if (o.is(ObjectType::Internal)) clampTeeth(doc, id);
  for (auto& [id, o] : doc.objects)
    if (o.is(ObjectType::Gear)) clampTeeth(doc, id);

  // An id that a parent reference names counts as taken: an object added later under it would
  // otherwise become the parent of the objects naming it once the file is read again.
  int largest = doc.objects.rbegin()->first;
  for (const auto& [id, o] : doc.objects)
    if (o.parentId) largest = std::max(largest, std::min(*o.parentId, kMaxId));
  const auto storedNext =
      member(value, "nextId") ? readId(value["nextId"], 1, kMaxId + 1) : std::nullopt;
  doc.nextId = std::max(storedNext.value_or(1), largest + 1);

  const auto storedDriveNext =
      member(value, "nextDriveId") ? readId(value["nextDriveId"], 0, kMaxId + 1) : std::nullopt;
  doc.nextDriveId = storedDriveNext.value_or(0);
  readDrives(member(value, "drives"), doc);

  const Json* selected = member(value, "selectedId");
  const auto selectedId = selected ? readId(*selected, -1, kMaxId) : std::nullopt;
  doc.selectedId = selectedId && placedObjects(doc).count(*selectedId) ? *selectedId : doc.rootId;

  doc.view.reset();
  doc.gears3d.reset();
  doc.selected3d.reset();
  doc.illustrations.reset();
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& k = it.key();
    if (k == "view")
      doc.view = jsonValue(carriedJson(it.value()));
    else if (k == "gears3d")
      doc.gears3d = jsonValue(carriedJson(it.value()));
    else if (k == "selected3d")
      doc.selected3d = jsonValue(carriedJson(it.value()));
    else if (k == "illustrations")
      doc.illustrations = jsonValue(carriedJson(it.value()));
    else if (k != "version" && k != "settings" && k != "drives" && k != "objects" &&
             k != "rootId" && k != "nextId" && k != "nextDriveId" && k != "selectedId") {
      jsonOf(doc.extra)[k] = carriedJson(it.value());
    }
  }

  syncDrives(doc);
  return doc;
}

}  // namespace cw
