// Puts the desktop application together: the core's application with its store, the stage
// controller and 2D scene, the main window and the frame loop.
#pragma once

#include <QColor>
#include <memory>

#include "core/app/startup.h"
#include "core/panel/panel.h"
#include "core/view3d/view3d.h"
#include "core/views/scene_2d.h"
#include "core/views/scene_tree.h"
#include "core/views/stage_zoom.h"
#include "core/views/view_look.h"
#include "core/workflow/commands.h"
#include "desktop/frame_loop.h"
#include "desktop/main_window.h"
#include "desktop/stage_binding.h"

class QKeyEvent;

namespace cw::desktop {

class InfoBox;
class PanelView;
class StageArea;
class StageToolsBar;
class StatusBand;
class View3dWidget;

class DesktopApp {
 public:
  explicit DesktopApp(Platform platform);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Runs the core's start-up; call once the window has its size (after showing it).
  void start();
  // The desktop shell joins the start-up through this (set before `start`).
  // Keys that stand for a menu item (the info box) run its command.
  void setMenuAction(std::function<void(Command)> run) { menuAction_ = std::move(run); }
  void setAttachShell(std::function<void(Application&, Store&)> attach) {
    attachShell_ = std::move(attach);
  }

  Application& app() { return app_; }
  Store& store() { return app_.store(); }
  MainWindow& window() { return *window_; }
  StageWidget& stage();
  StageBinding& stageBinding() { return *stage_; }
  Scene2D& scene() { return *scene_; }
  const SceneTree& sceneTree() const { return tree_; }
  FrameLoop& frames() { return *loop_; }
  Panel& panel() { return *panel_; }
  PanelView& panelView() { return *panelView_; }
  // The info box over the stage: shown or hidden (the menu's mark and the I key decide),
  // filled from the selection after every panel update.
  void setInfoShown(bool shown);
  bool infoShown() const { return infoShown_; }
  InfoBox& infoBox() { return *infoBox_; }
  StatusBand& statusBand() { return *statusBand_; }
  // The 2D stage, the 3D canvas slot and the 3D notice, following the store's `StageDisplay`.
  StageArea& stageArea() { return *stageArea_; }
  // The 3D view's widget fills the canvas slot; it shows in 3D while the store has a 3D view.
  void setCanvas3d(QWidget* canvas);
  // The 3D view, and its canvas where this machine gives a GPU context (else none).
  View3d& view3d() { return *view3d_; }
  View3dWidget* canvas3d() { return canvas3d_; }
  // The zoom commands: the 2D stage's, or in 3D a fit of the layer.
  void zoom(ZoomKind kind);
  // The stage tools at the stage's top right, refreshed with every panel update.
  StageToolsBar& stageToolsBar() { return *toolsBar_; }
  // Whether another frame is due: the train turns, the view glides or zooms, a hand turns,
  // or the content is not revealed yet.
  bool moving() const;

 private:
  StartupHooks hooks();
  void createStage(Store& store);
  void createViews(Store& store);
  void createPanel(Store& store);
  void applyLook(const ViewLook& look);
  void syncScene();
  void sceneFrame();
  bool keyPressed(QKeyEvent* event);
  // Glides to a new object, or to the selected one grown out of view, clear of the info box.
  void revealChangedObject();
  void renderInfo();
  // The status texts and the scale display; at most every 100 ms unless `now`.
  void updateStatus(bool now);
  void refreshTools();

  Platform platform_;
  // Declared before the application: the store calls the panel until the store is gone.
  std::unique_ptr<Panel> panel_;
  Application app_;
  SceneTree tree_;
  SceneHost host_;
  std::unique_ptr<StageBinding> stage_;
  std::unique_ptr<Scene2D> scene_;
  std::unique_ptr<View3d> view3d_;
  View3dWidget* canvas3d_ = nullptr;  // owned by the stage
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<FrameLoop> loop_;
  PanelView* panelView_ = nullptr;  // owned by the window's panel column
  InfoBox* infoBox_ = nullptr;      // owned by the stage
  bool infoShown_ = false;
  std::unique_ptr<StatusBand> statusBand_;  // its widgets are the stage's
  std::unique_ptr<StageArea> stageArea_;    // its widgets are the stage's
  StageToolsBar* toolsBar_ = nullptr;       // owned by the stage
  double lastStatusMs_ = -1e300;
  TimerId statusTimer_ = 0;
  std::function<void(Application&, Store&)> attachShell_;
  std::function<void(Command)> menuAction_;
  RevealWatch reveal_;
};

}  // namespace cw::desktop
