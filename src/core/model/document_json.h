// The document as JSON: key names and order for writing, and tolerant readers for any value.
#pragma once

#include <optional>

#include "core/model/document.h"
#include "core/model/json.h"

namespace cw {

// Writing: every known key in the document's field order, then the record's unknown keys.
// Object map keys are decimal strings in ascending id order. Whole numbers are written as
// JSON integers.
Json documentToJson(const Document& doc);
Json settingsToJson(const Settings& settings);
Json driveToJson(const Drive& drive);
Json objectToJson(const TrainObject& object);
Json paramsToJson(const ObjectParams& params);
Json helixToJson(const Helix& helix);
Json holeToJson(const Hole& hole);
Json screwCircleToJson(const ScrewCircle& screws);
Json hubToJson(const Hub& hub);

// Reading never fails on a value's shape: each known key of the wrong type or not finite
// takes its default, a number outside its range is clamped into it, whole counts are
// rounded, and unknown keys are kept in `extra`. A missing or non-record value gives the
// defaults.
Settings readSettings(const Json& value);
Helix readHelix(const Json& value);
Hole readHole(const Json& value, const Hole& defaults);
ScrewCircle readScrewCircle(const Json& value);
Hub readHub(const Json& value);
// None when the value is not a record.
std::optional<Drive> readDrive(const Json& value);
// The type's defaults overlaid with the stored record, with `id` set to `id`; none when the
// value is not a record or its `type` is not one of the six types. Migrates a rack's old
// `endless` flag and forces a chain or belt set's tooth form to spur.
std::optional<TrainObject> readObject(const Json& value, int id);

// A copy of a value carried through unread (unknown keys, view, 3D pairs, web views): numbers
// that are not finite become null, as the file writer would write them, and anything nested
// deeper than 64 levels becomes null so that no later copy or write recurses without bound.
Json carriedJson(const Json& value);

// A deep copy through JSON (what undo snapshots and storage hold); equal to the original
// for every normalised document.
std::optional<Document> documentFromJson(const Json& value);

}  // namespace cw
