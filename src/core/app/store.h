// The one owner of the current document and everything derived from it: history, refresh,
// selection, animation, autosave and the view kept with the document.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/history.h"
#include "core/app/info_rows.h"
#include "core/app/status_lines.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/document.h"
#include "core/model/train_edit.h"
#include "core/model/view_state.h"
#include "core/platform/platform.h"
#include "core/sim/animation.h"
#include "core/sim/forces.h"
#include "core/sim/kinematics.h"
#include "core/sim/lost_motion.h"
#include "core/sim/solution.h"

namespace cw {

inline constexpr const char* kDocumentKey = "cw3.document";
inline constexpr double kAutosaveMs = 400;
inline constexpr double kViewPollMs = 1000;

// Handed to formatters and views.
struct DisplayContext {
  UnitSystem unitSystem = UnitSystem::Metric;
  double pxPerMm = 4;  // the settings' scale
  bool labels = true;
  bool lineOfAction = false;
  bool construction = false;  // curve kinds or Bézier nodes shown
};

// What the stage area shows; the host applies it to its widgets.
struct StageDisplay {
  bool stageVisible = true;    // the 2D stage (it keeps its size while invisible)
  bool canvasVisible = false;  // the 3D canvas
  bool noticeVisible = false;  // the notice shown in 3D without a 3D view
  bool scaleVisible = true;    // the scale display
};

// Why a view or the panel is asked to follow the store.
enum class SyncCause { Refresh, Selection, ViewMode };

// Where the parts that arrive later join a refresh, in the order they run.
struct StoreHooks {
  // Lost motion brought up to date after a walk; may walk again (`rewalk`).
  std::vector<std::function<void()>> lostMotion;
  // Lost motion's memory and state cleared (a new document, a reset); with `handPhaseOnly`
  // only the hand phase (the animation started).
  std::vector<std::function<void(bool handPhaseOnly)>> lostMotionReset;
  // Loads recomputed; also after a walk without new geometry.
  std::vector<std::function<void()>> loads;
  // The 2D stage's grid takes the unit system.
  std::vector<std::function<void()>> stageGrid;
  // The 2D scene follows the document.
  std::vector<std::function<void(SyncCause)>> scene;
  // The 3D view follows the document (only in 3D mode), and enters when 3D mode starts.
  std::vector<std::function<void(SyncCause)>> view3d;
  std::vector<std::function<void()>> view3dEnter;
  // The side panel, which renders the info box.
  std::vector<std::function<void(SyncCause)>> panel;
  // The display classes changed (the host sets them on the window's root element).
  std::vector<std::function<void(const std::string&)>> displayClasses;
  // What the stage area shows changed.
  std::vector<std::function<void(const StageDisplay&)>> stageDisplay;
};

struct ReplaceOptions {
  bool resetHistory = false;
  bool fit = false;
};

class Store {
 public:
  explicit Store(Platform platform);
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

  // --- State (read-only to everyone else) ---
  bool hasDocument() const { return hasDoc_; }
  const Document& doc() const { return doc_; }
  const Solution& geo() const { return geo_; }
  const Kinematics& kin() const { return kin_; }
  // False until the first refresh.
  bool hasKinematics() const { return hasKin_; }
  const History& history() const { return history_; }
  const ParameterBank& bank() const { return bank_; }
  ViewMode viewMode() const { return viewMode_; }
  const AnimationState& animation() const { return anim_; }
  const std::optional<std::string>& fileName() const { return fileName_; }
  void setFileName(std::optional<std::string> name) { fileName_ = std::move(name); }
  DisplayContext ctx() const;
  const std::string& displayClassList() const { return displayClasses_; }
  const StageDisplay& stageDisplay() const { return stageDisplay_; }
  StoreHooks& hooks() { return hooks_; }
  const Platform& platform() const { return platform_; }

  // The take-up of each mesh as the lost-motion state last set it; meshes without one take
  // their full backlash.
  const std::map<int, double>& takes() const { return takes_; }
  void setTakes(std::map<int, double> takes) { takes_ = std::move(takes); }
  KinematicsOptions kinematicsOptions() const;

  // --- Lost motion ---
  // Solves the play of the train with the drive angles, the hand and the hand phase and
  // walks again; false exactly when it has just been switched off.
  bool updateLostMotion();
  // Empties the memory and drops the state and the hand phase.
  void clearLostMotion();
  const LostMotionMemory& lostMotionMemory() const { return play_; }
  // Loads and tooth forces of the current walk.
  const Forces& forces() const { return forces_; }
  // The text under a drive's load field: drive 1's input, a second drive's coupled
  // requirement, else empty.
  std::string driveNote(size_t driveIndex) const;
  // What a second drive's member must supply, following its load mode (N·m or W, as a
  // magnitude); none for drive 1 or before the loads are worked out.
  std::optional<double> requiredLoad(size_t driveIndex) const;
  // The info box's rows of an object; empty before the first walk or for an unplaced id.
  InfoList infoRows(int id) const {
    return hasKin_ ? cw::infoRows(doc_, geo_, kin_, forces_, id) : InfoList{};
  }
  // The status line's texts for the selection at the current drive angles.
  std::vector<std::string> statusLines() const {
    return hasKin_ ? cw::statusLines(doc_, geo_, kin_, anim_.thetas, doc_.selectedId)
                   : std::vector<std::string>{};
  }

  // --- Document and history ---
  // The starting document, taken without a refresh, history step or autosave.
  void setInitialDocument(Document doc);
  void refresh();
  void onChange(std::function<void()> listener);
  void edit(const std::string& key, const std::function<void(Document&)>& change);
  // `key` is the settings key ("unitSystem", "scale", …), under which edits coalesce; a view
  // setting's key goes to editView.
  void editSettings(const std::string& key, const std::function<void(Settings&)>& change);
  // View settings change the document without a history step.
  void editView(const std::function<void(ViewSettings&)>& change);
  void replaceDocument(Document doc, ReplaceOptions options);
  void newDocument();
  void undo();
  void redo();
  void clearHistory() { history_.clear(); }
  void select(std::optional<int> id);

  void addChild(ObjectType type);
  void removeSelected();
  void clearAll();
  // The refusal of the type change, or ok (also when nothing was to be done).
  EditResult changeType(ObjectType type);
  void removeDrive(int driveId);

  // --- Animation ---
  // Runs after every animation command (start, stop, freeze, reset, drive direction, hand
  // turns): a sleeping frame loop must wake to show it.
  void onAnimationChange(std::function<void()> listener);
  bool togglePlay();
  void freeze();
  void resetAnimation();
  bool isStopped() const;
  // `drive` is the index in the drive list; `dir` +1 or −1.
  void setDriveDir(int drive, int dir);
  bool startTurn(int id, const std::string& member, Point point);
  void moveTurn(Point point);
  void endTurn();
  // One frame of the animation clock: `seconds` since the previous frame.
  void stepAnimation(double seconds, double nowSeconds);
  // A walk with the current geometry (direction overrides or the hand changed), then loads.
  void rewalk();

  // --- View mode, view and autosave ---
  void setViewMode(ViewMode mode);
  void attachStage(StageViewport* stage) { stage_ = stage; }
  void attachView3d(OrbitViewport* view) { view3d_ = view; }
  bool view3dAvailable() const { return view3d_ && view3d_->available(); }
  // The view as it is now; none without a stage.
  std::optional<ViewState> currentViewState() const;
  void captureView();
  void onViewChange(std::function<void()> listener);
  // False (and nothing changes) when the view lacks a usable v2 or the stage is not larger
  // than 1 × 1 pixels.
  bool restoreView(const std::optional<JsonValue>& view);
  void fitAll();
  void scheduleAutosave();
  void saveNow();
  // The window was hidden or is closing: store at once (after start-up only).
  void windowHidden();
  void startViewPoll();
  void pollView();

  // --- Start-up ---
  bool started() const { return started_; }
  // Start-up finished: views are captured, polled and stored on hiding from now on.
  void markStarted();
  // Runs `listener` once start-up has finished (at once when it has).
  void whenReady(std::function<void()> listener);
  void fireReady();
  bool readyFired() const { return readyFired_; }

 private:
  void applyDisplayClasses();
  void follow(SyncCause cause);
  void notifyChange();
  void notifyAnimation();
  AnimationHost animationHost();
  double nowMs() const { return platform_.clock.nowMs(); }
  // Puts a document from the history in place, with the view settings given.
  void restore(Document doc, const ViewSettings& view);

  Platform platform_;
  StoreHooks hooks_;
  bool hasDoc_ = false;
  Document doc_;
  GeometryCache cache_;
  Solution geo_;
  Kinematics kin_;
  bool hasKin_ = false;
  History history_;
  ParameterBank bank_;
  ViewMode viewMode_ = ViewMode::Flat;
  AnimationState anim_;
  std::map<int, double> takes_;
  std::map<int, double> phases_;
  LostMotionMemory play_;
  Forces forces_;
  bool slackOn_ = false;
  bool handPlaced_ = false;
  std::optional<std::string> fileName_;
  std::string displayClasses_;
  std::optional<std::string> storedClasses_;
  bool classesRead_ = false;
  StageDisplay stageDisplay_;
  StageViewport* stage_ = nullptr;
  OrbitViewport* view3d_ = nullptr;
  std::vector<std::function<void()>> changeListeners_;
  std::vector<std::function<void()>> animationListeners_;
  std::vector<std::function<void()>> viewListeners_;
  std::vector<std::function<void()>> readyListeners_;
  TimerId autosaveTimer_ = 0;
  TimerId pollTimer_ = 0;
  std::string lastPolledView_;
  bool started_ = false;
  bool readyFired_ = false;
};

// Whether a settings key names a view setting (a key of the view settings' field table).
bool isViewSetting(const std::string& key);

}  // namespace cw
