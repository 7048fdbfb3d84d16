// Layout of the main window.
#include "desktop/main_window.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>

#include "core/panel/panel.h"
#include "desktop/panel_style.h"
#include "desktop/panel_widgets.h"
#include "desktop/stage_widget.h"

namespace cw::desktop {

MainWindow::MainWindow() {
  setWindowTitle("Cogwright Pro");
  resize(kWindowWidth, kWindowHeight);
  setMinimumSize(kMinWindowWidth, kMinWindowHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  panelArea_ = new QScrollArea(this);
  panelArea_->setFixedWidth(kPanelWidth);
  panelArea_->setWidgetResizable(true);
  panelArea_->setFrameShape(QFrame::NoFrame);
  panelArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scrollbar keeps its place whether the panel is long or short, so the rows never
  // shift sideways when a selection adds or removes sections, and never run under it.
  panelArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Hidden until ready, but keeping its place so the stage has its final size at start.
  QSizePolicy policy = panelArea_->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  panelArea_->setSizePolicy(policy);
  panelArea_->setVisible(false);
  layout->addWidget(panelArea_);
  topFade_ = new ScrollFade(true, panelArea_);
  bottomFade_ = new ScrollFade(false, panelArea_);
  QScrollBar* bar = panelArea_->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this] { updateScrollFades(); });
  connect(bar, &QScrollBar::rangeChanged, this, [this] { updateScrollFades(); });
  panelArea_->viewport()->installEventFilter(this);

  stage_ = new StageWidget(this);
  stage_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  layout->addWidget(stage_, 1);
  setAutoFillBackground(true);
}

void MainWindow::setPanelContent(QWidget* content) {
  QWidget* old = panelArea_->takeWidget();
  panelArea_->setWidget(content);
  if (old) old->deleteLater();
}

void MainWindow::updateScrollFades() {
  const QRect area = panelArea_->viewport()->geometry();
  const int height = static_cast<int>(kScrollFadePx);
  topFade_->setGeometry(area.left(), area.top(), area.width(), height);
  bottomFade_->setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
  const QScrollBar* bar = panelArea_->verticalScrollBar();
  const ScrollFades fades = scrollFades(bar->value(), bar->maximum() - bar->value());
  topFade_->setOpacity(fades.top);
  bottomFade_->setOpacity(fades.bottom);
  topFade_->raise();
  bottomFade_->raise();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panelArea_->viewport() && event->type() == QEvent::Resize) updateScrollFades();
  return QWidget::eventFilter(watched, event);
}

void MainWindow::reveal() {
  revealed_ = true;
  panelArea_->setVisible(true);
  stage_->setRevealed(true);
  // The keys start on the stage, not in the panel's first input: Space then starts and
  // stops the train instead of typing into the Speed field.
  stage_->setFocus();
}

void MainWindow::setColours(const QColor& background, const QColor& text) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, background);
  pal.setColor(QPalette::WindowText, text);
  setPalette(pal);
  topFade_->setColour(background);
  bottomFade_->setColour(background);
  // The panel's scroll bar in the panel's colours, not the platform's.
  panelArea_->verticalScrollBar()->setStyleSheet(
      scrollBarStyleSheet(scrollHandleColour(text), background));
}

void MainWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (hidden_) hidden_();
}

void MainWindow::setMenuBar(QWidget* bar) { layout()->setMenuBar(bar); }

void MainWindow::onDrop(std::function<void(const QStringList&)> dropped) {
  drop_ = std::move(dropped);
  setAcceptDrops(true);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (drop_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (drop_ && !paths.isEmpty()) {
    event->acceptProposedAction();
    drop_(paths);
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closeRequest_ && !closeRequest_()) {
    event->ignore();
    return;
  }
  if (hidden_) hidden_();
  QWidget::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized() && hidden_) hidden_();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (key_ && key_(event)) return;
  QWidget::keyPressEvent(event);
}

}  // namespace cw::desktop
