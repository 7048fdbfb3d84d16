// Planetary roles and drive synchronisation.
#include "core/model/drives.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/model/json.h"

namespace cw {
namespace {

bool sameTarget(const DriveTarget& a, const DriveTarget& b) {
  return a.objectId == b.objectId && a.member == b.member;
}

// Without an id (0); assignDriveIds gives it one.
Drive newDrive(const DriveTarget& target, double rpm, double torque) {
  Drive d;
  d.id = 0;
  d.target.objectId = target.objectId;
  d.target.member = target.member;
  d.rpm = rpm;
  d.load.mode = LoadMode::Torque;
  d.load.value = torque;
  return d;
}

}  // namespace

void assignDriveIds(Document& doc) {
  std::set<int> seen;
  std::vector<Drive*> fresh;
  for (Drive& d : doc.drives)
    if (d.id <= 0 || d.id > kMaxId || !seen.insert(d.id).second) fresh.push_back(&d);
  const int largest = seen.empty() ? 0 : *seen.rbegin();
  doc.nextDriveId = std::clamp(doc.nextDriveId, largest + 1, kMaxId + 1);
  int unused = 1;
  for (Drive* d : fresh) {
    if (doc.nextDriveId <= kMaxId) {
      d->id = doc.nextDriveId++;
    } else {
      while (seen.count(unused)) ++unused;
      d->id = unused;
    }
    seen.insert(d->id);
  }
}

void syncDrives(Document& doc) {
  DriveTarget driver;
  driver.objectId = doc.rootId;
  if (doc.drives.empty()) doc.drives.push_back(newDrive(driver, 6, 1));
  doc.drives.front().target.objectId = doc.rootId;
  doc.drives.front().target.member.reset();

  // Members past the last drive a document may hold keep their role and get no drive: the
  // walk holds them still and the solve says so.
  std::vector<DriveTarget> needed;
  for (const auto& [id, o] : doc.objects) {
    if (!o.is(ObjectType::Planetary)) continue;
    for (Member m : kMembers) {
      if (o.planetary().roles.of(m) != Role::Input2) continue;
      if (needed.size() + 1 >= kMaxDrives) continue;
      DriveTarget t;
      t.objectId = id;
      t.member = m;
      needed.push_back(t);
    }
  }

  std::vector<Drive> drives{doc.drives.front()};
  for (const DriveTarget& t : needed) {
    auto existing = std::find_if(doc.drives.begin() + 1, doc.drives.end(),
                                 [&](const Drive& d) { return sameTarget(d.target, t); });
    drives.push_back(existing != doc.drives.end() ? *existing : newDrive(t, 0, 0));
  }
  doc.drives = std::move(drives);
  assignDriveIds(doc);
}

namespace {

// A word a later release wrote for a role is written back only while the role holds the
// default it was read as; once an edit sets another role, the word is gone, as it would be
// from the file read again.
void forgetReplacedWords(Roles& roles) {
  if (!roles.extra.get()) return;
  Json& kept = jsonOf(roles.extra);
  if (!kept.is_object()) return;
  const Roles defaults;
  for (Member m : kMembers)
    if (roles.of(m) != defaults.of(m)) kept.erase(std::string(keyOf(m)));
  if (kept.empty()) roles.extra = JsonValue();
}

}  // namespace

bool setRole(Document& doc, int id, Member member, Role role) {
  TrainObject* o = doc.find(id);
  if (!o || !o->is(ObjectType::Planetary)) return false;
  Roles& roles = o->planetary().roles;
  const Role old = roles.of(member);
  if (old == role) return true;
  if (role == Role::Input2 && doc.drives.size() >= kMaxDrives) return false;
  if (!(isHeldRole(old) && isHeldRole(role))) {
    for (Member other : kMembers) {
      if (other == member) continue;
      const Role r = roles.of(other);
      if (r == role || (isHeldRole(role) && isHeldRole(r))) {
        roles.of(other) = old;
        break;
      }
    }
  }
  roles.of(member) = role;
  forgetReplacedWords(roles);
  syncDrives(doc);
  return true;
}

void removeDrive(Document& doc, int driveId) {
  if (doc.drives.empty() || doc.drives.front().id == driveId) return;
  auto it = std::find_if(doc.drives.begin() + 1, doc.drives.end(),
                         [&](const Drive& d) { return d.id == driveId; });
  if (it == doc.drives.end()) return;
  if (TrainObject* o = doc.find(it->target.objectId);
      o && o->is(ObjectType::Planetary) && it->target.member) {
    Role& r = o->planetary().roles.of(*it->target.member);
    if (r == Role::Input2) r = Role::Fixed;
  }
  syncDrives(doc);
}

}  // namespace cw
