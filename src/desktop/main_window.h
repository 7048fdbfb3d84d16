// The main window: the side panel column on the left, the stage on the right.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QScrollArea;
class QKeyEvent;

namespace cw::desktop {

class ScrollFade;
class StageWidget;

inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 820;
inline constexpr int kMinWindowWidth = 800;
inline constexpr int kMinWindowHeight = 600;
inline constexpr int kPanelWidth = 368;

class MainWindow : public QWidget {
 public:
  MainWindow();

  StageWidget& stage() { return *stage_; }
  QScrollArea& panelArea() { return *panelArea_; }
  // The panel's content widget; replaced when the panel is rebuilt.
  void setPanelContent(QWidget* content);
  // Shows the content once the application is ready; before that only the background.
  void reveal();
  bool revealed() const { return revealed_; }
  // The background and text colours of the panel column.
  void setColours(const QColor& background, const QColor& text);
  void onKey(std::function<bool(QKeyEvent*)> handler) { key_ = std::move(handler); }
  // Hidden, minimised or closing: the host stores the design at once.
  void onHidden(std::function<void()> hidden) { hidden_ = std::move(hidden); }
  // The menu bar above the panel and the stage.
  void setMenuBar(QWidget* bar);
  // Asked on every close: false keeps the window open.
  void onCloseRequest(std::function<bool()> allow) { closeRequest_ = std::move(allow); }
  // Local files dropped on the window; accepting drops starts with the handler.
  void onDrop(std::function<void(const QStringList&)> dropped);
  // The gradients over the top and bottom of the panel, following its scroll position.
  void updateScrollFades();
  const ScrollFade& fade(bool top) const { return top ? *topFade_ : *bottomFade_; }
  ScrollFade& fade(bool top) { return top ? *topFade_ : *bottomFade_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  StageWidget* stage_;
  QScrollArea* panelArea_;
  ScrollFade* topFade_;
  ScrollFade* bottomFade_;
  bool revealed_ = false;
  std::function<bool(QKeyEvent*)> key_;
  std::function<void()> hidden_;
  std::function<bool()> closeRequest_;
  std::function<void(const QStringList&)> drop_;
};

}  // namespace cw::desktop
