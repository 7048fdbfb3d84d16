// The start-up hooks of the desktop and the per-frame work they do.
#include "desktop/desktop_app.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>

#include "core/app/status_lines.h"
#include "core/app/warnings.h"
#include "core/views/theme_colours.h"
#include "core/workflow/menu.h"
#include "core/workflow/stage_keys.h"
#include "core/workflow/stage_tools.h"
#include "desktop/info_box.h"
#include "desktop/panel_style.h"
#include "desktop/panel_view.h"
#include "desktop/stage_area.h"
#include "desktop/stage_tools_bar.h"
#include "desktop/stage_widget.h"
#include "desktop/status_band.h"
#include "desktop/view3d_widget.h"

namespace cw::desktop {

namespace {

// Ties the window, the core application and the frame loop together. The constructor builds the
// widgets and the loop; the start-up hooks create the stage, views and panel, and register store
// callbacks that refresh widgets and wake the loop. Frames run through app_ and reach the scene,
// the 3D canvas and the status texts by way of the hooks. Tool presses and shortcuts both leave
// through menuAction_.
SceneContext sceneContext(const DisplayContext& ctx) {
  return {ctx.unitSystem, ctx.labels, ctx.construction, ctx.lineOfAction};
}

// The key as a browser names it, for the core's shortcut table.
StageKey stageKeyOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Delete:
      return StageKey::Delete;
    case Qt::Key_Backspace:
      return StageKey::Backspace;
    case Qt::Key_Escape:
      return StageKey::Escape;
    case Qt::Key_Space:
      return StageKey::Space;
    case Qt::Key_C:
      return StageKey::C;
    case Qt::Key_F:
      return StageKey::F;
    case Qt::Key_H:
      return StageKey::H;
    case Qt::Key_I:
      return StageKey::I;
    case Qt::Key_S:
      return StageKey::S;
    case Qt::Key_Y:
      return StageKey::Y;
    case Qt::Key_Z:
      return StageKey::Z;
    case Qt::Key_1:
      return StageKey::Digit1;
    default:
      return StageKey::Other;
  }
}

}  // namespace

// hooks() runs in the initializer list, before the window and the loop are made. That works
// because its lambdas capture only `this` and look the members up when they are called.
DesktopApp::DesktopApp(Platform platform)
    : platform_(platform), app_(platform, hooks()), host_(createStageTree(tree_)) {
  window_ = std::make_unique<MainWindow>();
  // In stacking order: the 3D canvas and notice under the read-outs, the tools on top.
  stageArea_ = std::make_unique<StageArea>(window_->stage());
  infoBox_ = new InfoBox(&window_->stage());
  statusBand_ = std::make_unique<StatusBand>(&window_->stage());
  toolsBar_ = new StageToolsBar(&window_->stage(), [this](Command command) {
    if (menuAction_) menuAction_(command);
    // The loop may be asleep when a tool is pressed, so it is woken to show what the action
    // changed.
    loop_->wake();
  });
  toolsBar_->hide();  // with the panel, once the application is ready
  loop_ = std::make_unique<FrameLoop>(
      platform_.clock, platform_.timers, [this](double now) { app_.frame(now); },
      [this] { return moving(); });
  stage().onInput([this] { loop_->wake(); });
  window_->onKey([this](QKeyEvent* event) { return keyPressed(event); });
  window_->onHidden([this] { store().windowHidden(); });
  // Colours the window before start() runs. The panel view does not exist yet, which is why
  // applyLook tests for it.
  applyLook(storedViewLook(app_.initialClasses()));
}

// The order matters. The status timer's callback captures `this`, so it is cancelled first; the
// store hears windowHidden while the window and views still stand; and the store lets go of the 3D
// view before that view is destroyed.
DesktopApp::~DesktopApp() {
  if (statusTimer_) platform_.timers.cancel(statusTimer_);
  // The window's stage paints the scene tree and its panel column shows the panel's rows:
  // it goes first.
  panelView_ = nullptr;
  // However the program ends, the design and view are stored first.
  store().windowHidden();
  window_.reset();
  store().attachView3d(nullptr);
  view3d_.reset();
  scene_.reset();
}

StageWidget& DesktopApp::stage() { return window_->stage(); }

void DesktopApp::start() {
  app_.start();
  // While the store has no display classes, the look comes from the application's initial ones;
  // after that the document's view settings decide.
  applyLook(store().displayClassList().empty() ? storedViewLook(app_.initialClasses())
                                               : viewLook(store().doc().settings.view));
  if (const std::optional<std::string>& key = app_.setAsideDocumentKey()) {
    // Window-modal and not waited for, so the frame loop and automation go on.
    auto* box = new QMessageBox(
        QMessageBox::Warning, "Cogwright Pro",
        QString::fromStdString("The stored design could not be read, so a new design was "
                               "started. Its text is kept under \"" +
                               *key + "\"."),
        QMessageBox::Ok, window_.get());
    // open() returns at once, so the box has to outlive this function; it deletes itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  }
}

// Tells the frame loop whether frames are still needed: until the reveal, while the train runs,
// and while either view is animating or being dragged. Changes outside these cases get their frame
// from an explicit wake(), as the input and store callbacks do.
bool DesktopApp::moving() const {
  if (!app_.revealed()) return true;
  const Store& s = app_.store();
  if (s.hasKinematics() && !s.isStopped()) return true;
  if (s.viewMode() == ViewMode::Solid && view3d_ &&
      (view3d_->animating() || view3d_->orbit().dragging()))
    return true;
  if (!stage_) return false;
  const StageView& v = stage_->view();
  return v.animating() || v.gliding() || v.dragKind() != StageDrag::None;
}

StartupHooks DesktopApp::hooks() {
  StartupHooks h;
  h.createStage = [this](Store& store) { createStage(store); };
  h.createViews = [this](Store& store) { createViews(store); };
  h.createPanel = [this](Store& store) { createPanel(store); };
  h.attachShell = [this](Store& store) {
    if (attachShell_) attachShell_(app_, store);
  };
  // stage_ is used without a test here, so createStage must have run before the first stage step.
  h.stageStep = [this](double, double nowMs) { stage_->view().step(nowMs); };
  h.sceneFrame = [this](double) { sceneFrame(); };
  h.view3dFrame = [this](double) {
    if (canvas3d_) canvas3d_->update();
    updateStatus(false);
  };
  h.reveal = [this] {
    window_->reveal();
    refreshTools();
    toolsBar_->show();
  };
  h.requestFrame = [this] { loop_->request(); };
  return h;
}

void DesktopApp::createStage(Store& store) {
  stage_ = std::make_unique<StageBinding>(store, host_, [this] { stage().redraw(); });
  // Passes on the size the widget has now; the handler below takes care of later resizes.
  stage_->setSize(stage().width(), stage().height());
  // The widget gets pointers to the tree and the view, not its own copies, so both must last as
  // long as it paints.
  stage().attach(&tree_, &stage_->view());
  stage().onResize([this](double w, double h) {
    stage_->setSize(w, h);
    infoBox_->place(stage().size());
    statusBand_->place(stage().size());
    stageArea_->place(stage().size());
    toolsBar_->place(stage().size());
    loop_->wake();
  });
  store.attachStage(stage_.get());
  store.hooks().stageGrid.push_back(
      [this, &store] { stage_->view().setUnitSystem(store.doc().settings.unitSystem); });
  store.hooks().displayClasses.push_back(
      [this, &store](const std::string&) { applyLook(viewLook(store.doc().settings.view)); });
  store.hooks().stageDisplay.push_back([this](const StageDisplay& display) {
    stageArea_->apply(display);
    statusBand_->setScaleVisible(display.scaleVisible);
    refreshTools();
  });
  store.onChange([this] {
    // A store change can alter the tools' marks, so they are refreshed here; view and animation
    // changes below only wake the loop.
    refreshTools();
    loop_->wake();
  });
  store.onViewChange([this] { loop_->wake(); });
  store.onAnimationChange([this] { loop_->wake(); });
}

void DesktopApp::createViews(Store& store) {
  scene_ = std::make_unique<Scene2D>(host_);
  store.hooks().scene.push_back([this](SyncCause) { syncScene(); });

  // Qt composes the canvas as an opaque widget: the frame brings the stage's background.
  View3dOptions options;
  options.opaque = true;
  view3d_ = std::make_unique<View3d>(store, options);
  const bool gpu = gpuContextAvailable();
  // The 3D view is created and attached even without a GPU context, so its hooks always have an
  // object to call. Only the canvas is left out, and view3dFrame therefore tests canvas3d_ before
  // updating it.
  view3d_->expectBackend(gpu);
  store.attachView3d(view3d_.get());
  store.hooks().view3d.push_back([this](SyncCause) {
    view3d_->sync();
    loop_->wake();
  });
  store.hooks().view3dEnter.push_back([this] {
    view3d_->enter();
    loop_->wake();
  });
  if (!gpu) return;
  canvas3d_ = new View3dWidget(*view3d_, platform_.clock);
  canvas3d_->onInput([this] { loop_->wake(); });
  canvas3d_->onFailure([this, &store](const std::string& problem) {
    logDiagnostic(platform_.log, "the 3D view is unavailable: " + problem);
    // Shown again, the stage area takes the notice in place of the canvas.
    platform_.timers.once(0, [&store] {
      // The timer fires after the failure callback has returned, and the view may be back in 2D by
      // then; switching it to Solid would pull the user into 3D again.
      if (store.viewMode() != ViewMode::Solid) return;
      store.setViewMode(ViewMode::Flat);
      store.setViewMode(ViewMode::Solid);
    });
  });
  setCanvas3d(canvas3d_);
}

// In 3D `kind` makes no difference: each request becomes a fit of the layer.
void DesktopApp::zoom(ZoomKind kind) {
  if (store().viewMode() == ViewMode::Solid) {
    // The layer is all there is to fit in 3D.
    view3d_->fit(true);
    loop_->wake();
    return;
  }
  stage_->zoom(kind, true);
}

// Runs after each store change and moves the 2D view only when reveal_ names an object and
// revealBox finds that a new view is needed. Either one returning nothing leaves the view alone.
void DesktopApp::revealChangedObject() {
  const Store& s = store();
  if (!s.hasKinematics() || !stage_) return;
  const std::optional<WorldBox> object = reveal_.afterChange(s.doc(), s.geo(), s.kin());
  if (!object) return;
  const QWidget& area = stage();
  // The width the info box takes from the stage's right side, measured from its left edge: on a
  // stage 1200 px wide with the box starting at 900, 300 px are covered. A hidden box covers
  // nothing, and max keeps the width from going negative.
  const double covered = infoBox_ && infoBox_->isVisible()
                             ? std::max(0, area.width() - infoBox_->geometry().left())
                             : 0;
  const std::optional<WorldBox> target =
      revealBox(stage_->view().visibleWorld(), area.width(), covered, *object);
  if (!target) return;
  stage_->view().setView(*target, true, 1.0);
  loop_->wake();
}

void DesktopApp::createPanel(Store& store) {
  // The result is dropped on purpose: this shows reveal_ the starting design without moving the
  // view, before change callbacks begin.
  if (store.hasKinematics()) reveal_.afterChange(store.doc(), store.geo(), store.kin());
  store.onChange([this] { revealChangedObject(); });
  PanelHooks hooks;
  hooks.updated.push_back([this] {
    // Panel updates also refresh what lies outside the panel: the info box, the status texts,
    // without their usual wait, and the tools.
    if (panelView_) panelView_->refresh();
    window_->updateScrollFades();
    renderInfo();
    updateStatus(true);
    refreshTools();
  });
  panel_ = std::make_unique<Panel>(store, std::move(hooks));
  panelView_ = new PanelView(*panel_, [this] { return platform_.clock.nowMs(); });
  panelView_->setTheme(stage().options().style.theme);
  window_->setPanelContent(panelView_);
}

void DesktopApp::setInfoShown(bool shown) {
  infoShown_ = shown;
  renderInfo();
  refreshTools();
}

void DesktopApp::setCanvas3d(QWidget* canvas) { stageArea_->setCanvas3d(canvas); }

void DesktopApp::refreshTools() {
  // applyLook calls this from the constructor too, when the store may have no document to derive a
  // menu state from.
  if (!toolsBar_ || !store().hasDocument()) return;
  toolsBar_->setTools(stageTools(menuStateOf(store(), infoShown_)), stage().options().style.theme);
}

// Fills the info box from the selection, or hides it when it is switched off or there is no
// solution yet. With nothing selected it stays visible with empty lists and the hint text.
void DesktopApp::renderInfo() {
  const Store& s = store();
  if (!infoShown_ || !s.hasKinematics()) {
    infoBox_->hide();
    return;
  }
  const std::optional<int> id = s.doc().selectedId;
  infoBox_->setContent(id ? s.infoRows(*id) : InfoList{},
                       id ? warningTexts(s.doc(), s.geo(), *id) : std::vector<std::string>{},
                       "Select an object to see its details.", stage().options().style.theme);
  infoBox_->place(stage().size());
  infoBox_->show();
  infoBox_->raise();
}

void DesktopApp::syncScene() {
  const Store& s = store();
  // Both the document and its solution are needed, as the sync reads geometry and kinematics
  // together.
  if (!s.hasDocument() || !s.hasKinematics()) return;
  const DisplayContext ctx = s.ctx();
  scene_->sync(s.doc(), s.geo(), s.kin(), sceneContext(ctx));
  // A drawing built by the sync is in place only after a frame; paint none half placed.
  sceneFrame();
  loop_->wake();
}

void DesktopApp::sceneFrame() {
  const Store& s = store();
  // While the stage draws a long frame in the background the scene keeps its pose (a change
  // would wait for that frame); the loop comes back with the train's pose at that time.
  if (stage().drawing() && !s.isStopped()) {
    updateStatus(false);
    loop_->request();
    return;
  }
  const DisplayContext ctx = s.ctx();
  scene_->frame(s.doc(), s.geo(), s.kin(), s.animation().thetas, sceneContext(ctx),
                stage_->view().pxPerUnit());
  stage().setAnimationStopped(s.isStopped());  // repaints
  updateStatus(false);
}

// The scale is set on each call, but the status lines are limited to one update per interval
// unless `now` is true. Calls that come too early share a single timer, which writes the latest
// texts when the wait is over.
void DesktopApp::updateStatus(bool now) {
  const Store& s = store();
  if (!app_.revealed() || !s.hasKinematics() || !stage_) return;
  statusBand_->setScale(stage_->view().scale());
  const double t = platform_.clock.nowMs();
  // What is left of the interval: if it were 100 ms and the last update 30 ms ago, wait would be
  // 70. Zero or less means the texts are due.
  const double wait = kStatusIntervalMs - (t - lastStatusMs_);
  if (!now && wait > 0) {
    // The last frame before the loop sleeps must not leave old texts behind.
    if (!statusTimer_)
      statusTimer_ = platform_.timers.once(wait, [this] {
        // Cleared before the update, so that later calls can set a new timer; a stale value would
        // block them.
        statusTimer_ = 0;
        updateStatus(true);
      });
    return;
  }
  lastStatusMs_ = t;
  statusBand_->setStatus(s.statusLines(), statusHint(s.viewMode() == ViewMode::Solid));
}

void DesktopApp::applyLook(const ViewLook& look) {
  PaintOptions options = stage().options();
  options.hidden = look.hidden;
  options.style.theme = look.theme;
  window_->setColours(themeQColor(options.style.theme, &ThemeColours::background),
                      themeQColor(options.style.theme, &ThemeColours::text));
  if (panelView_) panelView_->setTheme(options.style.theme);
  if (statusBand_) statusBand_->setColour(themeQColor(options.style.theme, &ThemeColours::text));
  // Must come before the info box and tools are redrawn, because both read the theme back from the
  // stage's options.
  stage().setOptions(std::move(options));
  if (infoBox_ && infoShown_) renderInfo();
  refreshTools();
}

// Returns true only when a command was run; false leaves the key to the focused widget. `desktop`,
// `manualOpen` and `webViewSelected` keep their defaults, so Ctrl/Cmd keys are left to the native
// menu, and Escape gives View2d in 3D and ClearSelection in 2D.
bool DesktopApp::keyPressed(QKeyEvent* event) {
  StageKeyPress press;
  press.key = stageKeyOf(*event);
  // Leaves early for keys the stage has no use for, before any focus or modal state is looked up.
  if (press.key == StageKey::Other) return false;
  const Qt::KeyboardModifiers mods = event->modifiers();
  press.ctrl = mods & Qt::ControlModifier;
  press.meta = mods & Qt::MetaModifier;
  press.alt = mods & Qt::AltModifier;
  press.shift = mods & Qt::ShiftModifier;
  press.textFocus = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
  press.modalOpen = QApplication::activeModalWidget() != nullptr;
  press.view3d = store().viewMode() == ViewMode::Solid;
  const StageKeyResult result = stageKey(press);
  // A key whose feature is not built yet is left to the focused widget.
  if (!result.command || isPendingFeature(*result.command) || !menuAction_) return false;
  menuAction_(*result.command);
  loop_->wake();
  return true;
}

}  // namespace cw::desktop
