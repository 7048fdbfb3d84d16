// The 3D canvas slot and the notice over the stage.
#include "desktop/stage_area.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/stage_notice.h"
#include "desktop/info_box.h"
#include "desktop/stage_widget.h"

namespace cw::desktop {

namespace {

QString qs(std::string_view text) {
  // The length is passed along because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* sheetLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  // palette() gives a copy, so the colour takes effect only once it is set back.
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, infoSheetText());
  l->setPalette(pal);
  return l;
}

}  // namespace

StageNoticeBox::StageNoticeBox(QWidget* stage) : QWidget(stage) {
  setObjectName("no3d");
  setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kNoticePadding, kNoticePadding, kNoticePadding, kNoticePadding);
  column->setSpacing(6);
  title_ = sheetLabel(qs(kNo3dNotice.title), this);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  column->addWidget(title_);
  QStringList lines;
  for (std::string_view line : kNo3dNotice.lines) lines << qs(line);
  // texts() splits the body at these newlines again, so a notice line must not contain one itself.
  body_ = sheetLabel(lines.join('\n'), this);
  column->addWidget(body_);
  hide();
}

void StageNoticeBox::place(QSize stage) {
  // Keeps 16 pixels free on each side: a stage 300 wide allows at most 268, and one narrower than
  // 32 gives 0 instead of a negative width.
  const int width = std::max(0, std::min(kNoticeWidth, stage.width() - 32));
  // The labels wrap, so the height depends on the width chosen above.
  const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width)
                                                   : layout()->sizeHint().height();
  setGeometry((stage.width() - width) / 2, (stage.height() - height) / 2, width, height);
}

QStringList StageNoticeBox::texts() const {
  return QStringList{title_->text()} + body_->text().split('\n');
}

void StageNoticeBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(infoSheetBackground());
  p.drawRoundedRect(QRectF(rect()), kNoticeRadius, kNoticeRadius);
}

StageArea::StageArea(StageWidget& stage)
    : stage_(stage), canvas_(new QWidget(&stage)), notice_(new StageNoticeBox(&stage)) {
  canvas_->setObjectName("view3d");
  canvas_->hide();
}

// The display is stored first because place() reads it, and placed last because a hidden notice is
// not kept in position.
void StageArea::apply(const StageDisplay& display) {
  display_ = display;
  stage_.setSceneVisible(display.stageVisible);
  canvas_->setVisible(display.canvasVisible);
  notice_->setVisible(display.noticeVisible);
  place(stage_.size());
}

void StageArea::setCanvas3d(QWidget* canvas) {
  // Passing the current canvas again must stop here, or it would be deleted as its own placeholder
  // below.
  if (!canvas || canvas == canvas_) return;
  QWidget* placeholder = canvas_;
  canvas_ = canvas;
  canvas_->setParent(&stage_);
  // Under the stage's other widgets, over its own painting.
  canvas_->lower();
  // setParent() hides a widget, so the visibility is set again after it.
  canvas_->setVisible(display_.canvasVisible);
  place(stage_.size());
  placeholder->deleteLater();
}

// The canvas follows the stage even while hidden; the notice waits until apply() shows it.
void StageArea::place(QSize stage) {
  canvas_->setGeometry(0, 0, stage.width(), stage.height());
  if (display_.noticeVisible) notice_->place(stage);
}

}  // namespace cw::desktop
