// The automation line protocol over standard input and output.
#include "desktop/automation.h"

#include <unistd.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSocketNotifier>
#include <QToolButton>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/common/math.h"
#include "core/views/scene_hit.h"
#include "desktop/desktop_app.h"
#include "desktop/info_box.h"
#include "desktop/panel_view.h"
#include "desktop/panel_widgets.h"
#include "desktop/stage_area.h"
#include "desktop/stage_tools_bar.h"
#include "desktop/stage_widget.h"
#include "desktop/status_band.h"
#include "desktop/value_field_widget.h"
#include "desktop/view3d_widget.h"

namespace cw::desktop {

namespace {

using nlohmann::json;

json rectJson(const QWidget& widget, const QRect& local) {
  const QPoint corner = widget.mapToGlobal(local.topLeft());
  return json::array({corner.x(), corner.y(), local.width(), local.height()});
}

json pointJson(const QWidget& widget, QPointF local) {
  const QPoint p = widget.mapToGlobal(local.toPoint());
  return json::array({p.x(), p.y()});
}

// A stage pixel whose hit test finds the object's body, searched on rings about its centre
// from the inside out; none when no part of it is on the stage.
std::optional<QPointF> bodyPixel(DesktopApp& app, int id, QPointF centre, double outerPx) {
  StageWidget& stage = app.stage();
  for (double r = 2; r <= outerPx; r += 2) {
    for (int k = 0; k < 24; ++k) {
      const double a = k * 2 * kPi / 24;
      const QPointF p = centre + QPointF(r * std::cos(a), r * std::sin(a));
      if (!stage.rect().contains(p.toPoint())) continue;
      // The body itself: marks, guides and labels of the object take a press as well, but a
      // pixel on them shows their stroke, not the body's fill.
      const SceneNode* under = stage.elementAt(p);
      const SceneNode* object = objectElement(under);
      if (under && under->role() == StyleRole::Body && object && object->dataId() == id) return p;
    }
  }
  return std::nullopt;
}

// An action's text as the user reads it: the keyboard letter's marker left out.
std::string shownText(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out.toStdString();
}

json colourJson(const QColor& c) { return json::array({c.red(), c.green(), c.blue(), c.alpha()}); }

// The open drop-down list: its items, and the colours its view's palette gives their text and
// their background, for the item under the pointer as well.
json dropDownJson() {
  QWidget* popup = QApplication::activePopupWidget();
  auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
  if (!view || !view->isVisible()) return nullptr;
  const QPalette& pal = view->palette();
  json palette;
  const std::pair<const char*, QPalette::ColorRole> roles[] = {
      {"base", QPalette::Base},           {"text", QPalette::Text},
      {"window", QPalette::Window},       {"windowText", QPalette::WindowText},
      {"button", QPalette::Button},       {"buttonText", QPalette::ButtonText},
      {"highlight", QPalette::Highlight}, {"highlightedText", QPalette::HighlightedText}};
  for (const auto& [name, role] : roles) palette[name] = colourJson(pal.color(role));
  json items = json::array();
  QAbstractItemModel* model = view->model();
  for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
    const QModelIndex index = model->index(row, 0, view->rootIndex());
    items.push_back({{"text", index.data().toString().toStdString()},
                     {"current", index == view->currentIndex()},
                     {"rect", rectJson(*view->viewport(), view->visualRect(index))}});
  }
  return {{"rect", rectJson(*popup, popup->rect())}, {"palette", palette}, {"items", items}};
}

// The menu bar's titles, the open popup menu's items and the modal dialog's title.
void menusJson(DesktopApp& app, json& out) {
  out["title"] = app.window().windowTitle().toStdString();
  out["window"] = rectJson(app.window(), app.window().rect());
  json menus = json::array();
  if (auto* bar = app.window().findChild<QMenuBar*>()) {
    for (QAction* a : bar->actions())
      menus.push_back(
          {{"text", shownText(a->text())}, {"rect", rectJson(*bar, bar->actionGeometry(a))}});
  }
  out["menus"] = menus;
  json popup = json::array();
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      popup.push_back({{"text", shownText(a->text().section('\t', 0, 0))},
                       {"enabled", a->isEnabled()},
                       {"checked", a->isChecked()},
                       {"rect", rectJson(*menu, menu->actionGeometry(a))}});
    }
  }
  out["popup"] = popup;
  out["dropDown"] = dropDownJson();
  QWidget* modal = QApplication::activeModalWidget();
  out["modal"] = modal ? json(modal->windowTitle().toStdString()) : json(nullptr);
}

// The info box as laid out: its rectangle, the part its rows scroll in, and every label
// with its text, its rectangle and the width its text needs on one line, so that a test can
// tell a label cut off from one wrapped in full.
json infoJson(DesktopApp& app) {
  const InfoBox& box = app.infoBox();
  json out = {{"visible", box.isVisible()}};
  if (!box.isVisible()) return out;
  out["rect"] = rectJson(box, box.rect());
  out["viewport"] = rectJson(box.viewport(), box.viewport().rect());
  json labels = json::array();
  for (const QLabel* l : box.labels()) {
    const QString text = l->text();
    const QMargins m = l->contentsMargins();
    labels.push_back({{"text", text.toStdString()},
                      {"rect", rectJson(*l, l->rect())},
                      {"needed", l->fontMetrics().horizontalAdvance(text)},
                      {"margins", json::array({m.left(), m.top(), m.right(), m.bottom()})},
                      {"wraps", l->wordWrap()},
                      {"neededHeight", l->heightForWidth(l->width())},
                      {"lineHeight", l->fontMetrics().height()},
                      {"visible", l->isVisibleTo(&box)}});
  }
  out["labels"] = labels;
  return out;
}

// The view mode, which of the stage area's parts shows, the notice's texts and the stage
// tools with their marks and rectangles.
json rgbaJson(const Rgba& c) { return json::array({c.r * 255, c.g * 255, c.b * 255, c.a}); }

// The 3D view: its camera, the frames drawn, the colours it draws with and where each part
// of the layer stands on the screen (its centre on its top face).
void view3dJson(DesktopApp& app, json& out) {
  const View3d& view = app.view3d();
  const OrbitPose& pose = view.orbit().pose();
  json v = {{"available", view.available()},
            {"frames", view.frameCount()},
            {"level", view.level()},
            {"yaw", pose.yaw},
            {"pitch", pose.pitch},
            {"dist", pose.dist},
            {"ortho", pose.ortho}};
  const RenderFrame& frame = view.lastFrame();
  v["fill"] = rgbaJson(frame.colours.fill);
  v["selectedFill"] = rgbaJson(frame.colours.selected);
  v["background"] = frame.background ? rgbaJson(*frame.background) : json(nullptr);
  json parts = json::array();
  if (const View3dWidget* canvas = app.canvas3d()) {
    for (const ViewPart& p : view.parts()) {
      const Vec3 centre = transformPoint(p.model, {0, 0, topFaceZ(p.part)});
      const auto at = view.canvasPoint(centre);
      if (!at) continue;
      const QPoint global =
          canvas->mapToGlobal(QPoint(int(std::lround(at->x)), int(std::lround(at->y))));
      parts.push_back({{"id", p.part.id}, {"name", p.part.name}, {"at", {global.x(), global.y()}}});
    }
    v["rect"] = rectJson(*canvas, canvas->rect());
  }
  v["parts"] = parts;
  out["view3d"] = v;
}

void stageAreaJson(DesktopApp& app, json& out) {
  out["viewMode"] = app.store().viewMode() == ViewMode::Solid ? "3d" : "2d";
  const StageArea& area = app.stageArea();
  const StageNoticeBox& notice = area.notice();
  json texts = json::array();
  for (const QString& t : notice.texts()) texts.push_back(t.toStdString());
  out["stageArea"] = {{"stage", app.stage().isVisible() && app.stage().sceneVisible()},
                      {"canvas", area.canvas3d().isVisible()},
                      {"notice", notice.isVisible()},
                      {"noticeTexts", texts},
                      {"noticeRect", rectJson(notice, notice.rect())},
                      {"scale", app.statusBand().scale().isVisible()}};
  json tools = json::array();
  const StageToolsBar& bar = app.stageToolsBar();
  for (const QToolButton* b : bar.buttons()) {
    if (!b->isVisible()) continue;
    tools.push_back(
        {{"text", (b->text().isEmpty() ? b->accessibleName() : b->text()).toStdString()},
         {"title", b->toolTip().toStdString()},
         {"enabled", b->isEnabled()},
         {"checked", b->isChecked()},
         {"icon", !b->icon().isNull()},
         {"rect", rectJson(*b, b->rect())}});
  }
  out["tools"] = tools;
  out["toolsRect"] = rectJson(bar, bar.rect());
  view3dJson(app, out);
}

// With `objects`, each placed object's centre and a pixel of its body, which takes a search
// of hit tests per object.
json stateJson(DesktopApp& app, bool objects) {
  json out;
  out["ready"] = app.app().revealed();
  menusJson(app, out);
  if (!app.app().revealed()) return out;
  const Store& store = app.store();
  const Document& doc = store.doc();
  out["selected"] = doc.selectedId ? json(*doc.selectedId) : json(nullptr);
  out["theme"] = std::string(keyOf(doc.settings.view.theme));
  if (const TrainObject* root = doc.root(); root && root->is(ObjectType::Gear))
    out["rootTeeth"] = root->gear().N;
  StageWidget& stage = app.stage();
  out["stage"] = rectJson(stage, stage.rect());
  const StageView& view = app.stageBinding().view();
  out["pxPerMm"] = 1 / view.pxPerUnit();
  out["playing"] = !store.isStopped();
  json placed = json::array();
  for (int id : objects ? store.kin().order : std::vector<int>{}) {
    const ObjectState* state = store.kin().find(id);
    const auto geometry = store.geo().objects.find(id);
    if (!state || geometry == store.geo().objects.end()) continue;
    const Point c = view.worldToClient({state->x, state->y});
    const QPointF centre(c.x, c.y);
    json o = {{"id", id}, {"centre", pointJson(stage, centre)}};
    // The teeth of the outline the stage draws: one tip land per tooth.
    const ObjectGeometry& g = geometry->second;
    const Outline* outline = g.gear ? static_cast<const Outline*>(g.gear.get())
                                    : static_cast<const Outline*>(g.ring.get());
    if (outline) {
      int tips = 0;
      for (size_t i = 0; i < outline->types.size(); ++i)
        if (outline->types[i] == SegmentKind::Tip &&
            (i == 0 || outline->types[i - 1] != SegmentKind::Tip))
          ++tips;
      // A tip land split by the outline's start is one tooth.
      if (tips > 1 && outline->types.front() == SegmentKind::Tip &&
          outline->types.back() == SegmentKind::Tip)
        --tips;
      o["teeth"] = tips;
    }
    const double outer = std::max(geometry->second.ra, 1.0) / view.pxPerUnit();
    if (std::optional<QPointF> body = bodyPixel(app, id, centre, std::min(outer, 4000.0)))
      o["body"] = pointJson(stage, *body);
    placed.push_back(o);
  }
  out["objects"] = placed;
  json buttons = json::array();
  // Icon buttons (the type bar) go by their accessible names.
  for (const QAbstractButton* b : app.window().findChildren<QAbstractButton*>()) {
    const QString text = b->text().isEmpty() ? b->accessibleName() : b->text();
    if (b->isVisible() && b->isEnabled() && !text.isEmpty())
      buttons.push_back({{"text", text.toStdString()}, {"rect", rectJson(*b, b->rect())}});
  }
  out["buttons"] = buttons;
  json lines = json::array();
  if (ObjectListWidget* list = app.panelView().objectList()) {
    for (size_t i = 0; i < list->lines().size(); ++i) {
      const ObjectLine& line = list->lines()[i];
      const int index = static_cast<int>(i);
      lines.push_back({{"id", line.id},
                       {"text", line.text},
                       {"selected", line.selected},
                       {"rect", rectJson(*list, list->lineRect(index))},
                       {"textLeft", list->mapToGlobal(QPoint(list->textLeft(index), 0)).x()}});
    }
  }
  out["lines"] = lines;
  // The part of the panel the list scrolls in.
  if (ObjectListArea* area = app.panelView().objectListArea())
    out["listArea"] = rectJson(*area->viewport(), area->viewport()->rect());
  // The panel's own scroll area.
  QWidget* panel = app.window().panelArea().viewport();
  out["panel"] = rectJson(*panel, panel->rect());
  // The panel's inputs and drop-downs by their row labels.
  json controls = json::array();
  for (const PanelSection& section : app.panel().sections()) {
    if (section.hidden) continue;
    for (const auto& row : section.rows) {
      QWidget* widget = app.panelView().rowWidget(*row);
      if (!widget || !widget->isVisible() || row->label.empty()) continue;
      QWidget* control = widget->findChild<QLineEdit*>();
      if (!control) control = widget->findChild<QComboBox*>();
      if (!control || !control->isVisible()) continue;
      json c = {{"label", row->label}, {"rect", rectJson(*control, control->rect())}};
      if (auto* edit = qobject_cast<QLineEdit*>(control)) c["text"] = edit->text().toStdString();
      // A value field's text as drawn, and the room it is drawn in.
      if (auto* input = dynamic_cast<ValueInput*>(control)) {
        const QString shown = input->shownText();
        c["shown"] = shown.toStdString();
        c["shownWidth"] = input->fontMetrics().horizontalAdvance(shown);
        c["room"] = input->textArea().width();
      }
      if (auto* combo = qobject_cast<QComboBox*>(control))
        c["text"] = combo->currentText().toStdString();
      controls.push_back(c);
    }
  }
  out["controls"] = controls;
  out["info"] = infoJson(app);
  stageAreaJson(app, out);
  return out;
}

}  // namespace

std::string automationReply(DesktopApp& app, const std::string& command) {
  if (command == "state") return stateJson(app, true).dump();
  if (command == "panel") return stateJson(app, false).dump();
  if (command == "quit") return "";
  // Presses a stage tool as a click would: only a shown, enabled one.
  if (command.rfind("tool ", 0) == 0) {
    const QString label = QString::fromStdString(command.substr(5));
    QToolButton* b = app.stageToolsBar().button(label);
    if (!b || !b->isVisible()) return json{{"error", "no stage tool " + command.substr(5)}}.dump();
    if (!b->isEnabled()) return json{{"error", "disabled: " + command.substr(5)}}.dump();
    b->click();
    return json{{"pressed", command.substr(5)}}.dump();
  }
  return json{{"error", "unknown command: " + command}}.dump();
}

void startAutomation(DesktopApp& app) {
  auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [&app, notifier] {
    std::string line;
    char c = 0;
    // One byte at a time: buffered reading would keep the next command from the notifier.
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') line += c;
    if (line.empty() && c != '\n') {  // end of input
      notifier->setEnabled(false);
      QApplication::exit(0);
      return;
    }
    const std::string reply = automationReply(app, line);
    if (line == "quit") {
      // Straight out: the close path would stop to ask about unsaved changes.
      QApplication::exit(0);
      return;
    }
    std::fputs((reply + "\n").c_str(), stdout);
    std::fflush(stdout);
  });
}

}  // namespace cw::desktop
