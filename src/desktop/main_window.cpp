// Layout of the main window.
#include "desktop/main_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>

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
  // Hidden until ready, but keeping its place so the stage has its final size at start.
  QSizePolicy policy = panelArea_->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  panelArea_->setSizePolicy(policy);
  panelArea_->setVisible(false);
  layout->addWidget(panelArea_);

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

void MainWindow::reveal() {
  revealed_ = true;
  panelArea_->setVisible(true);
  stage_->setRevealed(true);
}

void MainWindow::setColours(const QColor& background, const QColor& text) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, background);
  pal.setColor(QPalette::WindowText, text);
  setPalette(pal);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (key_ && key_(event)) return;
  QWidget::keyPressEvent(event);
}

}  // namespace cw::desktop
