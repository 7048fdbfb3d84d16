// Planetary roles and the drive list that follows from them.
#pragma once

#include "core/model/document.h"

namespace cw {

// Gives a planetary member a new role, handing its old role to the member that had the new
// one, so the set keeps one input, one output and one held member; then syncs the drives.
// False (nothing changed) for an unknown id or object that is no planetary set, and for a
// second input beyond the kMaxDrives drives a document may hold.
bool setRole(Document& doc, int id, Member member, Role role);

// Drive 1 turns the driver; one further drive per planetary member with role "input2", in
// ascending object id and member order, kept when it already exists; members past the
// kMaxDrives-th drive get none (they stand still, with a finding). Every drive ends with an
// id of its own within kMaxId, and nextDriveId above them all.
void syncDrives(Document& doc);

// Gives every drive without an id of its own (none, one out of range or one an earlier
// drive has) a fresh one, in list order: the next id while ids stay within kMaxId, else the
// smallest free one. Ids never pass kMaxId, so a document read back keeps them; nextDriveId
// ends above every id.
void assignDriveIds(Document& doc);

// Drops a second drive: its member becomes "fixed" again. Drive 1 and unknown ids are
// ignored.
void removeDrive(Document& doc, int driveId);

}  // namespace cw
