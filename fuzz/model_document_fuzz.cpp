// Feeds arbitrary bytes through document reading, normalisation, edits and a JSON round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/model/document_json.h"
#include "core/model/drives.h"
#include "core/model/json_text.h"
#include "core/model/mesh_groups.h"
#include "core/model/normalize.h"
#include "core/model/train_edit.h"
#include "core/model/tree_index.h"

#include "fuzz_checks.h"

namespace {

using namespace cw;

using cw::fuzz::check;

// What every document handed to the rest of the system must satisfy.
void checkInvariants(const Document& doc) {
  check(doc.find(doc.rootId) != nullptr);
  check(!doc.drives.empty());
  check(doc.drives.front().target.objectId == doc.rootId);
  check(!doc.selectedId || doc.find(*doc.selectedId));
  check(doc.nextId > doc.objects.rbegin()->first);
  check(doc.objects.size() <= kMaxObjects);
  for (const Drive& d : doc.drives) check(doc.nextDriveId > d.id);
  for (const auto& [id, o] : doc.objects) check(o.id == id);
  // Objects cut off from the driver may stay, unplaced; the placed ones form a tree.
  for (int id : placedObjects(doc)) {
    if (id == doc.rootId) continue;
    const TrainObject& o = doc.objects.at(id);
    check(o.parentId && doc.find(*o.parentId));
    check(o.connection.has_value());
  }
}

// A deep copy through JSON text gives the same document.
void checkRoundTrip(const Document& doc) {
  const std::string text = documentToJson(doc).dump(1, ' ', false, Json::error_handler_t::replace);
  Json again = Json::parse(text, nullptr, false);
  check(!again.is_discarded());
  auto copy = normalizeDocument(again);
  check(copy.has_value());
  check(*copy == doc);
}

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t next() { return at < size ? data[at++] : 0; }
  bool done() const { return at >= size; }
};

int pickId(const Document& doc, std::uint8_t b) {
  if (b == 255) return 9999;  // an unknown id
  std::size_t i = b % doc.objects.size();
  auto it = doc.objects.begin();
  std::advance(it, i);
  return it->first;
}

void runEdits(Document& doc, Bytes ops) {
  ParameterBank bank;
  int steps = 0;
  while (!ops.done() && steps++ < 64) {
    const std::uint8_t op = ops.next();
    const int id = pickId(doc, ops.next());
    const std::uint8_t arg = ops.next();
    const auto type = static_cast<ObjectType>(arg % 6);
    switch (op % 14) {
      case 0:
        addChildObject(doc, id, type);
        break;
      case 1:
        removeObject(doc, id);
        break;
      case 2:
        changeObjectType(doc, id, type, (arg & 0x80) ? &bank : nullptr);
        break;
      case 3:
        setConnection(doc, id, (arg & 1) ? Connection::Mesh : Connection::Axle);
        break;
      case 4:
        setInMeshGroup(doc, id, (arg & 1) ? "module" : "pressureAngle", arg * 0.37 - 3);
        break;
      case 5: {
        HelixChanges changes;
        changes.form = static_cast<HelixForm>(arg % 4);
        changes.hand = (arg & 4) ? Hand::Left : Hand::Right;
        if (arg & 8) changes.angle = arg * 0.01;
        if (arg & 16) changes.gap = std::optional<double>(arg * 0.1);
        spreadHelix(doc, id, changes);
        break;
      }
      case 6:
        setRole(doc, id, static_cast<Member>(arg % 3), static_cast<Role>((arg / 3) % 4));
        break;
      case 7:
        if (!doc.drives.empty()) removeDrive(doc, doc.drives[arg % doc.drives.size()].id);
        break;
      case 8:
        if (arg == 0) clearTrain(doc);
        break;
      case 9:
        clampTeeth(doc, id);
        (void)teethRange(doc, id);
        break;
      case 10:
        (void)freeDirection(doc, id);
        (void)meshGroup(doc, id);
        break;
      case 11:
        adoptMeshGroup(doc, id);
        break;
      case 12:
        (void)canChangeType(doc, id, type);
        if (const TrainObject* o = doc.find(id)) {
          (void)grooveWidth(*o);
          (void)memberHand(*o, static_cast<SetWheel>(arg % 3));
          (void)objectLabel(*o);
        }
        break;
      default:
        syncDrives(doc);
        break;
    }
    checkInvariants(doc);
  }
}

}  // namespace

// Layout: the first byte is the length of the edit script at the end of the input; the
// rest is the document text. A text that does not read as a document edits a new one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t scriptSize = std::min<std::size_t>(data[0], size - 1);
  const std::size_t textSize = size - 1 - scriptSize;
  const std::string text(reinterpret_cast<const char*>(data + 1), textSize);
  Bytes script{data + 1 + textSize, scriptSize};

  // Through the depth-checked reader every document from outside passes.
  Json value = parseJsonText(text);
  std::optional<Document> doc;
  if (!value.is_discarded()) doc = normalizeDocument(value);
  if (!doc) doc = createDocument();
  checkInvariants(*doc);
  checkRoundTrip(*doc);
  runEdits(*doc, script);
  checkRoundTrip(*doc);
  return 0;
}
