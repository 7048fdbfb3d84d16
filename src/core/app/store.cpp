// The store: document, history, refresh, selection and the structural commands.
#include "core/app/store.h"

#include "core/app/display_classes.h"
#include "core/model/document_fields.h"
#include "core/model/drives.h"
#include "core/sim/solve_geometry.h"

namespace cw {

// Takes document changes through one path: the document is replaced, then `refresh` solves
// geometry and kinematics, brings lost motion and loads up to date, and lets views, autosave and
// listeners follow. `edit` adds the undo step, while view settings bypass the history and survive
// undo and redo. `select` skips the solving and only informs the followers. The order inside
// `refresh` matters, since later steps read what earlier ones stored in the shared members.
bool isViewSetting(const std::string& key) { return fields::hasKey<ViewSettings>(key); }

Store::Store(Platform platform) : platform_(platform) {
  // Hooks run in the order they were added, so these built-in ones precede those registered later.
  // They capture `this`, which ties them to a store that cannot be copied.
  hooks_.lostMotion.push_back([this] {
    if (!updateLostMotion()) anim_.handPhase.reset();
  });
  hooks_.loads.push_back([this] { forces_ = computeForces(doc_, geo_, kin_); });
  hooks_.lostMotionReset.push_back([this](bool handPhaseOnly) {
    if (handPhaseOnly)
      anim_.handPhase.reset();
    else
      clearLostMotion();
  });
}

Store::~Store() {
  if (autosaveTimer_) platform_.timers.cancel(autosaveTimer_);
  if (pollTimer_) platform_.timers.cancel(pollTimer_);
}

DisplayContext Store::ctx() const {
  const Settings& s = doc_.settings;
  // The values are matched to the fields of `DisplayContext` by position, so reordering either
  // side changes their meaning.
  return {s.unitSystem, s.scale, s.view.labels, s.view.lineOfAction,
          s.view.curveTypes || s.view.bezierNodes};
}

KinematicsOptions Store::kinematicsOptions() const {
  KinematicsOptions options;
  options.driveDirs = anim_.driveDirs;
  options.hand = anim_.driveHand;
  // These are the results of the last lost-motion solve. A walk made before `updateLostMotion`
  // therefore uses the previous ones, and that method walks again after replacing them.
  options.takes = takes_;
  options.phases = phases_;
  return options;
}

void Store::setInitialDocument(Document doc) {
  doc_ = std::move(doc);
  hasDoc_ = true;
}

void Store::onChange(std::function<void()> listener) {
  changeListeners_.push_back(std::move(listener));
}

void Store::notifyChange() {
  // A listener may add listeners; those run from the next change on.
  const std::size_t n = changeListeners_.size();
  for (std::size_t i = 0; i < n; ++i) changeListeners_[i]();
}

void Store::follow(SyncCause cause) {
  for (auto& f : hooks_.scene) f(cause);
  if (viewMode_ == ViewMode::Solid)
    for (auto& f : hooks_.view3d) f(cause);
  for (auto& f : hooks_.panel) f(cause);
}

void Store::refresh() {
  if (!hasDoc_) return;
  geo_ = solveGeometry(doc_, cache_);
  // The number of drives may have changed, and the options for the walk below read the drive
  // directions from `anim_`.
  fitDrives(anim_, doc_.drives.size());
  kin_ = solveKinematics(doc_, geo_, kinematicsOptions());
  // Must be set before the hooks run, because `updateLostMotion` returns early without it.
  hasKin_ = true;
  // This may replace `kin_`, so the loads are worked out afterwards.
  for (auto& f : hooks_.lostMotion) f();
  for (auto& f : hooks_.loads) f();
  applyDisplayClasses();
  for (auto& f : hooks_.stageGrid) f();
  follow(SyncCause::Refresh);
  scheduleAutosave();
  notifyChange();
}

void Store::rewalk() {
  if (!hasDoc_ || !hasKin_) return;
  fitDrives(anim_, doc_.drives.size());
  kin_ = solveKinematics(doc_, geo_, kinematicsOptions());
  // The lost-motion hooks are left out on purpose: they may call `rewalk` themselves and would
  // recurse.
  for (auto& f : hooks_.loads) f();
}

void Store::applyDisplayClasses() {
  const std::string classes = displayClasses(doc_.settings.view);
  if (classes != displayClasses_) {
    displayClasses_ = classes;
    for (auto& f : hooks_.displayClasses) f(displayClasses_);
  }
  if (!classesRead_) {
    storedClasses_ = platform_.storage.get(kViewClassKey);
    classesRead_ = true;
  }
  // Remembered only once written, so a failed write is tried again on the next change.
  if (storedClasses_ != classes && platform_.storage.set(kViewClassKey, classes))
    storedClasses_ = classes;
}

void Store::edit(const std::string& key, const std::function<void(Document&)>& change) {
  if (!hasDoc_) return;
  // The change works on a copy so that one that changes nothing (a refused command, the
  // value the field already had) leaves no empty undo step and keeps the redo list.
  Document next = doc_;
  change(next);
  if (!(next == doc_)) {
    // The document is replaced right after: a step pushed takes it rather than a copy.
    history_.record(key, nowMs(), [this] { return std::move(doc_); });
    // Needed whether or not a step was pushed: a pushed step has emptied `doc_`, and a coalesced
    // edit still has to bring in the new document.
    doc_ = std::move(next);
  }
  refresh();
}

void Store::editSettings(const std::string& key, const std::function<void(Settings&)>& change) {
  if (!hasDoc_) return;
  if (isViewSetting(key)) {
    change(doc_.settings);
    refresh();
    return;
  }
  // The prefix keeps settings apart from other edit keys; "scale" is recorded as "settings:scale".
  edit("settings:" + key, [&](Document& d) { change(d.settings); });
}

void Store::editView(const std::function<void(ViewSettings&)>& change) {
  if (!hasDoc_) return;
  change(doc_.settings.view);
  refresh();
}

void Store::replaceDocument(Document doc, ReplaceOptions options) {
  if (options.resetHistory)
    history_.clear();
  else if (hasDoc_)
    history_.record("", nowMs(), [this] { return std::move(doc_); });
  doc_ = std::move(doc);
  hasDoc_ = true;
  anim_.thetas.assign(doc_.drives.size(), 0.0);
  anim_.backForthClocks.assign(doc_.drives.size(), 0.0);
  // A turn or throw in progress belongs to the old train.
  anim_.turn.reset();
  anim_.throwing.reset();
  takes_.clear();
  // Comes before the refresh so that the new train is not solved with the old train's play.
  for (auto& f : hooks_.lostMotionReset) f(false);
  refresh();
  // With `fit` set, a usable view stored in the document wins and fitting is only the fallback;
  // without it the view stays put.
  if (options.fit && !restoreView(doc_.view)) fitAll();
}

void Store::newDocument() {
  fileName_.reset();
  Document fresh = createDocument();
  if (hasDoc_) fresh.settings.view = doc_.settings.view;
  replaceDocument(std::move(fresh), {true, true});
}

void Store::restore(Document doc, const ViewSettings& view) {
  doc.settings.view = view;
  doc_ = std::move(doc);
  refresh();
}

void Store::undo() {
  // Checked before the document is moved into the history, since with no step to return nothing
  // would refill `doc_`.
  if (!hasDoc_ || !history_.canUndo()) return;
  // The current document goes to the redo list as it is; the view settings stay as they are.
  const ViewSettings view = doc_.settings.view;
  if (std::optional<Document> past = history_.undo(std::move(doc_)))
    restore(std::move(*past), view);
}

void Store::redo() {
  if (!hasDoc_ || !history_.canRedo()) return;
  // Copied first because the next statement moves the document away.
  const ViewSettings view = doc_.settings.view;
  if (std::optional<Document> future = history_.redo(std::move(doc_)))
    restore(std::move(*future), view);
}

void Store::select(std::optional<int> id) {
  if (!hasDoc_) return;
  // An id the document does not know clears the selection.
  doc_.selectedId = id && doc_.find(*id) ? id : std::nullopt;
  follow(SyncCause::Selection);
  scheduleAutosave();
  notifyChange();
}

void Store::addChild(ObjectType type) {
  if (!hasDoc_) return;
  const int parent =
      doc_.selectedId && doc_.find(*doc_.selectedId) ? *doc_.selectedId : doc_.rootId;
  edit("", [&](Document& d) { addChildObject(d, parent, type); });
}

void Store::removeSelected() {
  if (!hasDoc_ || !doc_.selectedId || *doc_.selectedId == doc_.rootId) return;
  const int id = *doc_.selectedId;
  edit("", [&](Document& d) { removeObject(d, id); });
}

void Store::clearAll() {
  edit("", [](Document& d) { clearTrain(d); });
}

EditResult Store::changeType(ObjectType type) {
  if (!hasDoc_ || !doc_.selectedId) return {};
  const TrainObject* obj = doc_.find(*doc_.selectedId);
  if (!obj || obj->type() == type) return {};
  // The id is copied because `obj` points into `doc_`, which the edit replaces.
  const int id = obj->id;
  EditResult result = canChangeType(doc_, id, type);
  if (!result.ok) return result;
  // The change reports its own result, which overwrites the one from the check above.
  edit("", [&](Document& d) { result = changeObjectType(d, id, type, &bank_); });
  return result;
}

void Store::removeDrive(int driveId) {
  // The `cw::` prefix picks the free function; the bare name would find this method.
  edit("removeDrive", [&](Document& d) { cw::removeDrive(d, driveId); });
}

}  // namespace cw
