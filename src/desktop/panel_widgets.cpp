// The stroke-font title, the object list and the type icons of the side panel.
#include "desktop/panel_widgets.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>
#include <cmath>
#include <numbers>

#include "desktop/qt_convert.h"

namespace cw::desktop {

namespace {

// Draws and drives the side panel's custom widgets. The title and the object list each work out
// their geometry in one place and use it for both size and painting, so the two cannot drift
// apart; the list uses the same rows for clicks and tooltips. The scroll area around the list
// holds a wanted position as pending until layout has settled the heights. Text inputs hand focus,
// typing and Enter to a row object they do not own, and look at a shared flag before touching it.
constexpr double kTitleMargin = 2.5;
constexpr int kIndentPx = 12;
// Layers deeper than this indent no further: the line shows its layer's number instead, so
// that a long serial train keeps its lines on the panel.
constexpr int kMaxIndentLevels = 8;

// Level 0 starts at 4 px and level 3 at 40; level 8 and anything deeper stay at 100.
int indentOf(const ObjectLine& line) {
  return 4 + kIndentPx * std::clamp(line.level, 0, kMaxIndentLevels);
}

// The leading space belongs to the sign, so its measured width already includes the gap after the
// text.
const QString kWarningSign = QStringLiteral(" \u26A0");

}  // namespace

TitleWidget::TitleWidget(std::vector<ScreenTextImage> images, const std::string& text,
                         QWidget* parent)
    : QWidget(parent), images_(std::move(images)) {
  setAccessibleName(qs(text));
  setToolTip(qs(text));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // A narrower title wraps into more rows, so the layout has to ask for a height at each width.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Fills rows greedily from the left, each image in a box with the margin rounded up to 3 px on
// every side. Two images 40 px wide take 46 each: at width 92 they share a row with corners at x =
// 3 and 49, at 91 the second wraps.
std::vector<QPoint> TitleWidget::layoutAt(int width) const {
  std::vector<QPoint> corners;
  const int margin = static_cast<int>(std::ceil(kTitleMargin));
  int x = 0;
  int y = 0;
  int lineHeight = 0;
  for (const ScreenTextImage& image : images_) {
    const int w = image.width + 2 * margin;
    const int h = image.height + 2 * margin;
    // Testing x > 0 leaves an image wider than the whole row at the row's start instead of putting
    // an empty row above it.
    if (x > 0 && x + w > width) {
      x = 0;
      y += lineHeight;
      lineHeight = 0;
    }
    corners.emplace_back(x + margin, y + margin);
    x += w;
    lineHeight = std::max(lineHeight, h);
  }
  return corners;
}

// Takes the lowest image edge over all rows, since images of one row share their top but not their
// height. Without images only the margin remains.
int TitleWidget::heightForWidth(int width) const {
  const std::vector<QPoint> corners = layoutAt(width);
  int bottom = 0;
  for (size_t i = 0; i < images_.size(); ++i)
    bottom = std::max(bottom, corners[i].y() + images_[i].height);
  return bottom + static_cast<int>(std::ceil(kTitleMargin));
}

// Asks for exactly the sum of the boxes, at which layoutAt does not wrap yet, so the hint is one
// row.
QSize TitleWidget::sizeHint() const {
  int width = 0;
  for (const ScreenTextImage& image : images_)
    width += image.width + 2 * static_cast<int>(std::ceil(kTitleMargin));
  return {width, heightForWidth(width)};
}

void TitleWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const std::vector<QPoint> corners = layoutAt(width());
  for (size_t i = 0; i < images_.size(); ++i) {
    const ScreenTextImage& image = images_[i];
    QPen pen(palette().color(QPalette::WindowText), image.lineWidth);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The restore undoes the move, or each image would be shifted by the corners of those before
    // it.
    p.save();
    p.translate(corners[i]);
    p.drawPath(toPainterPath(image.path));
    p.restore();
  }
}

ObjectListWidget::ObjectListWidget(std::function<void(int)> clicked, QWidget* parent)
    : QWidget(parent), clicked_(std::move(clicked)) {
  // The fixed height makes the resizable scroll area give the list its hinted height, which
  // ObjectListArea::apply waits for.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

void ObjectListWidget::setLines(std::vector<ObjectLine> lines) {
  if (lines == lines_) return;
  const bool resized = lines.size() != lines_.size();
  lines_ = std::move(lines);
  // Only the number of lines enters the size hint; a new text or selection needs no more than a
  // repaint.
  if (resized) updateGeometry();
  update();
}

// Measured with the regular font even for bold lines, so that rows do not move when the selection
// does.
int ObjectListWidget::lineHeight() const { return fontMetrics().height() + 6; }

// The 4 px are 2 above the first line and 2 below the last: three lines of 20 px give 64.
QSize ObjectListWidget::sizeHint() const {
  return {200, lineHeight() * static_cast<int>(lines_.size()) + 4};
}

int ObjectListWidget::textLeft(int index, bool* layerShown) const {
  // Returns before writing layerShown, so a caller must set its own starting value.
  if (index < 0 || index >= static_cast<int>(lines_.size())) return -1;
  const ObjectLine& line = lines_[index];
  const bool shown = line.level > kMaxIndentLevels;
  if (layerShown) *layerShown = shown;
  if (!shown) return indentOf(line);
  // The number is measured in the weight paintEvent draws it in; with the regular font a selected
  // line's text would run into its bold number.
  QFont font = this->font();
  font.setBold(line.selected);
  const QFontMetrics metrics(font);
  return indentOf(line) + metrics.horizontalAdvance(QString::number(line.level) + ' ');
}

// Does not check the index: ObjectListArea::sizeHint asks for a row that may lie past the last
// line.
QRect ObjectListWidget::lineRect(int index) const {
  return {0, 2 + index * lineHeight(), width(), lineHeight()};
}

// Rows span the full width, so a point right of the text still hits its line; the 2 px strips
// above and below the rows give -1.
int ObjectListWidget::lineAt(QPoint point) const {
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
    if (lineRect(i).contains(point)) return i;
  return -1;
}

void ObjectListWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    const ObjectLine& line = lines_[i];
    const QRect r = lineRect(i);
    QFont font = this->font();
    font.setBold(line.selected);
    p.setFont(font);
    const QFontMetrics metrics(font);
    if (line.selected) p.fillRect(r, pal.color(QPalette::Highlight));
    const QColor text = pal.color(line.selected ? QPalette::HighlightedText : QPalette::Text);
    bool layerShown = false;
    const int left = textLeft(i, &layerShown);
    if (layerShown) {
      QColor dim = text;
      dim.setAlphaF(0.6f);
      p.setPen(dim);
      p.drawText(QRect(indentOf(line), r.top(), left - indentOf(line), r.height()),
                 Qt::AlignVCenter | Qt::AlignLeft, QString::number(line.level));
    }
    const int warningWidth = line.warning ? metrics.horizontalAdvance(kWarningSign) : 0;
    // The sign's width is set aside before the text is cut, so a long text loses letters and not
    // its warning. At width 200, left 16 and a sign of 14 px, 166 px remain for the text.
    const int room = std::max(0, r.width() - left - warningWidth - 4);
    const QString shown = metrics.elidedText(qs(line.text), Qt::ElideRight, room);
    p.setPen(text);
    const QRect textRect(left, r.top(), room, r.height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (line.warning) {
      p.setPen(pal.color(QPalette::BrightText));
      // Placed after the text as cut, not at the right edge, so the sign stays next to a short
      // name.
      p.drawText(QRect(left + metrics.horizontalAdvance(shown), r.top(), warningWidth, r.height()),
                 Qt::AlignVCenter | Qt::AlignLeft, kWarningSign);
    }
  }
}

void ObjectListWidget::mousePressEvent(QMouseEvent* event) {
  const int index = lineAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || index < 0) return;
  // The handler may rebuild the panel and with it this widget: take the id first.
  const int id = lines_[index].id;
  if (clicked_) clicked_(id);
}

bool ObjectListWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = lineAt(help->pos());
    if (index >= 0) {
      const ObjectLine& line = lines_[index];
      // A line without a warning shows its full text, which the row itself may have cut.
      QToolTip::showText(help->globalPos(), line.warning ? qs(line.warningTitle) : qs(line.text),
                         this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QWidget::event(event);
}

ObjectListArea::ObjectListArea(ObjectListWidget* list, QWidget* parent)
    : QScrollArea(parent), list_(list) {
  setObjectName("objectListArea");
  // Like the panel's buttons, the list never takes the keys from the stage.
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  // The list follows the area's width, so long lines are cut with an ellipsis rather than scrolled
  // sideways.
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The panel's background shows through.
  viewport()->setAutoFillBackground(false);
  setWidget(list);
  // Must come after setWidget, which turns the list's background filling on.
  list->setAutoFillBackground(false);
  // The range changes when layout resizes the list or the area; that is the moment to retry a
  // position that did not hold.
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    if (pending_) apply();
  });
}

QSize ObjectListArea::sizeHint() const {
  const QSize all = list_->sizeHint();
  // The top of the row after the last one allowed, plus the lower 2 px: ten lines of 20 px give
  // 204, and a shorter list keeps its own height.
  const int most = list_->lineRect(kMostLines).top() + 2;
  return {all.width(), std::min(all.height(), most)};
}

// While a position is pending the scroll bar still has an old value; returning the intended one
// keeps the place if the panel is rebuilt in between.
int ObjectListArea::top() const { return pending_ ? intendedTop() : verticalScrollBar()->value(); }

std::optional<int> ObjectListArea::selectedId() const {
  for (const ObjectLine& line : list_->lines())
    if (line.selected) return line.id;
  return std::nullopt;
}

void ObjectListArea::follow(int top, std::optional<int> shownSelection) {
  updateGeometry();
  wantedTop_ = top;
  wantedLine_ = -1;
  const std::optional<int> selected = selectedId();
  // An unchanged selection is not brought into view, so a user who scrolled away from it stays
  // there.
  if (selected && selected != shownSelection) {
    for (size_t i = 0; i < list_->lines().size(); ++i)
      if (list_->lines()[i].id == *selected) wantedLine_ = static_cast<int>(i);
  }
  pending_ = true;
  apply();
}

int ObjectListArea::intendedTop() const {
  const int shown = sizeHint().height();
  int top = wantedTop_;
  if (wantedLine_ >= 0) {
    // As little as brings the whole line into view, with a little room beyond it.
    const QRect line = list_->lineRect(wantedLine_);
    top = std::max(top, line.bottom() + 3 - shown);
    // Applied second, so the line's top wins if the area is too short for both edges.
    top = std::min(top, line.top() - 2);
  }
  // The inner max keeps the upper bound from going below 0, which std::clamp does not allow.
  return std::clamp(top, 0, std::max(0, list_->sizeHint().height() - shown));
}

// Called by follow and then on range changes while pending; the scroll bar clamps what it is
// given, so the value is read back to see whether it held.
void ObjectListArea::apply() {
  const int top = intendedTop();
  verticalScrollBar()->setValue(top);
  // Until the list and the area have their heights, the range is about to change and the
  // position would be clamped to the old one.
  if (verticalScrollBar()->value() == top && list_->height() == list_->sizeHint().height() &&
      height() == sizeHint().height())
    pending_ = false;
}

TextRowInput::TextRowInput(TextRow& row, std::shared_ptr<bool> alive, QWidget* parent)
    : QLineEdit(parent), row_(row), alive_(std::move(alive)) {
  // textEdited fires for the user's edits but not for setText, so refresh does not echo the row's
  // text back to it.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (*alive_) row_.editText(text.toStdString());
  });
  refresh();
}

void TextRowInput::refresh() {
  if (!*alive_ || hasFocus()) return;
  const QString text = qs(row_.text());
  // setText moves the cursor and clears the undo history, so equal text is left alone.
  if (this->text() != text) setText(text);
}

void TextRowInput::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (*alive_) row_.focusIn();
}

void TextRowInput::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Writing the name may rebuild the panel and with it this input: keep it alive till then.
  std::shared_ptr<bool> alive = alive_;
  if (*alive) row_.focusOut();
  // The local copy of the flag can still be read if focusOut led to this input's deletion.
  if (*alive) refresh();
}

void TextRowInput::keyPressEvent(QKeyEvent* event) {
  if (*alive_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    row_.pressEnter();
    // pressEnter may have cleared the flag, so it is checked again. Clearing the focus then runs
    // focusOutEvent, and with it the row's focusOut.
    if (*alive_ && row_.takeLeaveRequest()) clearFocus();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

ScrollFade::ScrollFade(bool top, QWidget* parent) : QWidget(parent), top_(top) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void ScrollFade::setColour(const QColor& colour) {
  colour_ = colour;
  update();
}

void ScrollFade::setOpacity(double opacity) {
  if (opacity == opacity_) return;
  opacity_ = opacity;
  setVisible(opacity > 0);
  update();
}

void ScrollFade::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Runs from the panel's outer edge inwards: downwards for the top fade, upwards for the bottom
  // one.
  QLinearGradient gradient(0, top_ ? 0 : height(), 0, top_ ? height() : 0);
  QColor clear = colour_;
  clear.setAlpha(0);
  gradient.setColorAt(0, colour_);
  gradient.setColorAt(1, clear);
  p.setOpacity(opacity_);
  p.fillRect(rect(), gradient);
}

namespace {

// Qt's y axis points down, so growing angles turn clockwise and -π/2 points up.
QPointF polar(QPointF centre, double r, double a) {
  return centre + QPointF(r * std::cos(a), r * std::sin(a));
}

// A closed outline of `teeth` trapezoid teeth between the radii `root` and `tip`.
QPolygonF toothedRing(QPointF centre, int teeth, double root, double tip) {
  QPolygonF outline;
  const double pitch = 2 * std::numbers::pi / teeth;
  for (int k = 0; k < teeth; ++k) {
    const double a = k * pitch;
    // Each tooth takes 0.7 of the pitch and the gap 0.3. With 10 teeth the pitch is 36°: the flank
    // rises until 7.2°, the tip lasts until 18° and the root is reached at 25.2°.
    outline << polar(centre, root, a) << polar(centre, tip, a + 0.2 * pitch)
            << polar(centre, tip, a + 0.5 * pitch) << polar(centre, root, a + 0.7 * pitch);
  }
  outline << outline.front();
  return outline;
}

// The two outer tangents of circles on one horizontal line, as line segments.
void drawTangents(QPainter& p, QPointF c1, double r1, QPointF c2, double r2) {
  const double d = c2.x() - c1.x();
  // Both tangent points lie along the same normal n, whose x part is the difference of radii over
  // the distance. Radii 10 and 7.5 at 20 apart give nx = 0.125 and ny ≈ 0.992. The centres must
  // not coincide.
  const double nx = (r1 - r2) / d;
  const double ny = std::sqrt(std::max(0.0, 1 - nx * nx));
  for (double side : {-1.0, 1.0}) {
    const QPointF n(nx, side * ny);
    p.drawLine(c1 + r1 * n, c2 + r2 * n);
  }
}

void drawType(QPainter& p, ObjectType type) {
  const QPointF c(20, 16);
  switch (type) {
    case ObjectType::Gear:
      p.drawPolygon(toothedRing(c, 10, 10.5, 14));
      p.drawEllipse(c, 3.5, 3.5);
      break;
    case ObjectType::Internal:
      p.drawEllipse(c, 15, 15);
      // A tip radius smaller than the root turns the teeth inwards.
      p.drawPolygon(toothedRing(c, 12, 11.5, 8.5));
      break;
    case ObjectType::Rack: {
      QPolygonF outline;
      outline << QPointF(3, 27) << QPointF(3, 21);
      // Runs for x = 3, 11, 19 and 27: four teeth, ending at x = 35.
      for (double x = 3; x + 8 <= 38; x += 8)
        outline << QPointF(x + 1.5, 21) << QPointF(x + 3, 13) << QPointF(x + 5, 13)
                << QPointF(x + 6.5, 21) << QPointF(x + 8, 21);
      outline << QPointF(37, 27) << QPointF(3, 27);
      p.drawPolygon(outline);
      break;
    }
    case ObjectType::Planetary:
      p.drawEllipse(c, 15, 15);
      p.drawEllipse(c, 4.5, 4.5);
      for (int k = 0; k < 3; ++k) {
        const double a = -std::numbers::pi / 2 + k * 2 * std::numbers::pi / 3;
        // Planets reach from radius 5 to 14, clear of the sun at 4.5 and the ring at 15.
        p.drawEllipse(polar(c, 9.5, a), 4.5, 4.5);
      }
      break;
    case ObjectType::Chain:
    case ObjectType::Belt: {
      const QPointF a(11, 16), b(31, 16);
      p.drawEllipse(a, 8, 8);
      p.drawEllipse(b, 5.5, 5.5);
      // Changed only after the wheels are drawn, so just the two strands are dashed or thickened.
      // Dashes count in pen widths: 1.5 at width 1.3 is about 2 px.
      QPen pen = p.pen();
      if (type == ObjectType::Chain) {
        pen.setDashPattern({1.5, 1.5});
      } else {
        pen.setWidthF(pen.widthF() * 1.8);
      }
      p.setPen(pen);
      drawTangents(p, a, type == ObjectType::Chain ? 10 : 9, b,
                   type == ObjectType::Chain ? 7.5 : 6.5);
      break;
    }
  }
}

QPixmap typePixmap(ObjectType type, const QColor& colour) {
  QPixmap pixmap(40, 32);
  // A new pixmap's contents are undefined until filled.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 1.3));
  p.setBrush(Qt::NoBrush);
  drawType(p, type);
  return pixmap;
}

}  // namespace

QIcon typeIcon(ObjectType type, const QColor& colour, const QColor& disabledColour,
               const QColor& selectedColour) {
  QIcon icon;
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active}) {
    icon.addPixmap(typePixmap(type, colour), mode, QIcon::Off);
    icon.addPixmap(typePixmap(type, selectedColour), mode, QIcon::On);
  }
  // Set for both states, so a disabled button looks the same checked or not and Qt does not derive
  // a grey version itself.
  for (QIcon::State state : {QIcon::Off, QIcon::On})
    icon.addPixmap(typePixmap(type, disabledColour), QIcon::Disabled, state);
  return icon;
}

}  // namespace cw::desktop
