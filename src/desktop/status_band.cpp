// The status band: stroke-font images painted side by side, the status line passing the
// pointer through to the stage.
#include "desktop/status_band.h"

#include <QPainter>

#include "desktop/qt_convert.h"

namespace cw::desktop {

namespace {

bool sameImages(const std::vector<StatusImage>& a, const std::vector<StatusImage>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].image.path != b[i].image.path || a[i].opacity != b[i].opacity) return false;
  return true;
}

}  // namespace

StrokeTextRow::StrokeTextRow(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

bool StrokeTextRow::setImages(std::vector<StatusImage> images) {
  if (sameImages(images, images_)) return false;
  images_ = std::move(images);
  paths_.clear();
  for (const StatusImage& item : images_) paths_.push_back(toPainterPath(item.image.path));
  makePens();
  std::string accessible;
  for (const StatusImage& image : images_)
    accessible += (accessible.empty() ? "" : " ") + image.image.label;
  setAccessibleName(QString::fromStdString(accessible));
  update();
  return true;
}

void StrokeTextRow::setColour(const QColor& colour) {
  if (colour == colour_) return;
  colour_ = colour;
  makePens();
  update();
}

void StrokeTextRow::makePens() {
  pens_.clear();
  for (const StatusImage& item : images_) {
    QColor colour = colour_;
    colour.setAlphaF(static_cast<float>(item.opacity));
    QPen pen(colour, item.image.lineWidth);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(2);
    pens_.push_back(pen);
  }
}

int StrokeTextRow::naturalWidth() const {
  int width = 0;
  for (const StatusImage& image : images_) width += (width ? kStatusGap : 0) + image.image.width;
  return width;
}

std::vector<std::string> StrokeTextRow::labels() const {
  std::vector<std::string> out;
  for (const StatusImage& image : images_) out.push_back(image.image.label);
  return out;
}

void StrokeTextRow::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  int x = 0;
  for (std::size_t i = 0; i < images_.size(); ++i) {
    const ScreenTextImage& image = images_[i].image;
    p.setPen(pens_[i]);
    p.setTransform(QTransform::fromTranslate(x, (height() - image.height) / 2));
    p.drawPath(paths_[i]);
    x += image.width + kStatusGap;
  }
}

StatusBand::StatusBand(QWidget* stage)
    : status_(new StrokeTextRow(stage)), scale_(new StrokeTextRow(stage)) {
  // The stage under the texts keeps its wheel, drags and clicks.
  status_->setAttribute(Qt::WA_TransparentForMouseEvents);
  scale_->setToolTip(kScaleTooltip);
}

void StatusBand::setStatus(const std::vector<std::string>& lines, const std::string& hint) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  std::vector<StatusImage> images =
      lines.empty() ? std::vector<StatusImage>{} : statusImages(text, "");
  if (!hint.empty()) images.push_back({screenText(normaliseScreenText(hint)), true, 0.45});
  status_->setImages(std::move(images));
}

void StatusBand::setScale(const std::string& text) {
  // Asked on every frame: the text is compared before any image is made of it.
  if (text == scaleText_) return;
  scaleText_ = text;
  if (!scale_->setImages({{screenText(text), false, 0.75}})) return;
  place(scale_->parentWidget()->size());
}

void StatusBand::setScaleVisible(bool visible) { scale_->setVisible(visible); }

void StatusBand::setColour(const QColor& colour) {
  status_->setColour(colour);
  scale_->setColour(colour);
}

void StatusBand::place(QSize stage) {
  const int top = stage.height() - kStatusBandHeight;
  const int scaleWidth = scale_->naturalWidth();
  scale_->setGeometry(stage.width() - kStatusBandSide - scaleWidth, top, scaleWidth,
                      kStatusBandHeight);
  // The texts do not wrap: what does not fit before the scale display is cut off.
  const int room = stage.width() - 2 * kStatusBandSide - scaleWidth - kStatusGap;
  status_->setGeometry(kStatusBandSide, top, std::max(0, room), kStatusBandHeight);
}

}  // namespace cw::desktop
