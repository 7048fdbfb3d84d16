// Planetary roles and the drive list that follows from them.
#pragma once

#include "core/model/document.h"

namespace cw {

// Gives a planetary member a new role, handing its old role to the member that had the new
// one, so the set keeps one input, one output and one held member; then syncs the drives.
void setRole(Document& doc, int id, Member member, Role role);

// Drive 1 turns the driver; one further drive per planetary member with role "input2", in
// ascending object id and member order, kept when it already exists.
void syncDrives(Document& doc);

// Drops a second drive: its member becomes "fixed" again. Drive 1 and unknown ids are
// ignored.
void removeDrive(Document& doc, int driveId);

}  // namespace cw
