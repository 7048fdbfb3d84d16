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
    if (!a[i].image.path.sameCommands(b[i].image.path) || a[i].opacity != b[i].opacity)
      return false;
  return true;
}

}  // namespace

StrokeTextRow::StrokeTextRow(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

bool StrokeTextRow::setImages(std::vector<StatusImage> images) {
  if (sameImages(images, images_)) return false;
  // An image whose strokes did not change keeps the path read from them.
  std::vector<QPainterPath> paths;
  paths.reserve(images.size());
  for (std::size_t i = 0; i < images.size(); ++i)
    paths.push_back(i < images_.size() && images[i].image.path.sameCommands(images_[i].image.path)
                        ? paths_[i]
                        : toPainterPath(images[i].image.path));
  images_ = std::move(images);
  paths_ = std::move(paths);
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

int StrokeTextRow::shownCount() const {
  int x = 0, shown = 0;
  for (const StatusImage& image : images_) {
    x += (shown ? kStatusGap : 0) + image.image.width;
    if (x > width()) break;
    ++shown;
  }
  return shown;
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
  const std::size_t shown = static_cast<std::size_t>(shownCount());
  for (std::size_t i = 0; i < shown; ++i) {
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
  // Asked ten times a second while the train turns: only the lines that changed are drawn
  // again, and nothing at all when none did.
  if (lines == lines_ && hint == hint_) return;
  lineImages_.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (i >= lines_.size() || lines[i] != lines_[i]) lineImages_[i] = statusImages(lines[i], "");
  if (hint != hint_ || hintImage_.empty()) {
    hintImage_.clear();
    if (!hint.empty()) hintImage_.push_back({screenText(normaliseScreenText(hint)), true, 0.45});
  }
  lines_ = lines;
  hint_ = hint;
  std::vector<StatusImage> images;
  for (const std::vector<StatusImage>& line : lineImages_)
    images.insert(images.end(), line.begin(), line.end());
  images.insert(images.end(), hintImage_.begin(), hintImage_.end());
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
  // The texts do not wrap: the items that do not fit before the scale display are left out.
  const int room = stage.width() - 2 * kStatusBandSide - scaleWidth - kStatusGap;
  status_->setGeometry(kStatusBandSide, top, std::max(0, room), kStatusBandHeight);
}

}  // namespace cw::desktop
