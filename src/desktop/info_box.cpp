// The info box: rows of labels in a transparent scroll area on a rounded translucent box.
#include "desktop/info_box.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "desktop/panel_style.h"

namespace cw::desktop {

QColor infoSheetText() { return {242, 242, 242}; }
QColor infoSheetBackground() { return {0, 0, 0, 178}; }

namespace {

const QColor kText = infoSheetText();
const QColor kBackground = infoSheetBackground();
constexpr int kStackedGap = 1;  // between a label standing above its value and the value

QString colourCss(const QColor& c) {
  return QString("color: rgba(%1,%2,%3,%4);")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alphaF());
}

QLabel* label(const std::string& text, const QColor& colour, QWidget* parent) {
  auto* l = new QLabel(QString::fromStdString(text), parent);
  l->setStyleSheet(colourCss(colour));
  l->setProperty("colour", colour);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  return l;
}

// The width a label's text takes on one line, as the label draws it, rounded up.
double lineWidth(const QLabel& l, const QString& text) {
  const QFontMetrics metrics = l.fontMetrics();
  const QRect drawn = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 10), Qt::TextSingleLine, text);
  return std::ceil(std::max<double>(metrics.horizontalAdvance(text), drawn.width()));
}

int labelHeight(const QLabel& l, double width) {
  const int h = l.heightForWidth(static_cast<int>(std::ceil(width)));
  return h >= 0 ? h : l.sizeHint().height();
}

int px(double width) { return static_cast<int>(std::ceil(width)); }

}  // namespace

InfoRowWidget::InfoRowWidget(QLabel* term, QLabel* value, QWidget* parent)
    : QWidget(parent), term_(term), value_(value) {
  term_->setParent(this);
  value_->setParent(this);
  value_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  widths_.label = lineWidth(*term_, term_->text());
  widths_.value = lineWidth(*value_, value_->text());
  for (const QString& word : term_->text().split(' ', Qt::SkipEmptyParts))
    widths_.labelWord = std::max(widths_.labelWord, lineWidth(*term_, word));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int InfoRowWidget::heightForWidth(int width) const {
  const InfoRowSplit split = infoRowSplit(widths_, width, kInfoBoxGap);
  const int term = labelHeight(*term_, split.label);
  const int value = labelHeight(*value_, split.value);
  return split.stacked ? term + kStackedGap + value : std::max(term, value);
}

QSize InfoRowWidget::sizeHint() const {
  const int width = px(widths_.label + kInfoBoxGap + widths_.value);
  return {width, heightForWidth(width)};
}

// The box's width is chosen by the rows' widths, so a row never asks for more than it gets;
// its height at the width it gets is the layout's height for width.
QSize InfoRowWidget::minimumSizeHint() const { return {0, sizeHint().height()}; }

void InfoRowWidget::resizeEvent(QResizeEvent*) {
  const InfoRowSplit split = infoRowSplit(widths_, width(), kInfoBoxGap);
  const int termHeight = labelHeight(*term_, split.label);
  term_->setGeometry(0, 0, px(split.label), termHeight);
  const int valueTop = split.stacked ? termHeight + kStackedGap : 0;
  const int valueWidth = px(split.value);
  value_->setGeometry(width() - valueWidth, valueTop, valueWidth,
                      labelHeight(*value_, split.value));
}

InfoBox::InfoBox(QWidget* stage) : QWidget(stage) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kInfoBoxPadding, kInfoBoxPadding, kInfoBoxPadding / 2,
                             kInfoBoxPadding);
  area_ = new QScrollArea(this);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setWidgetResizable(true);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setStyleSheet("QScrollArea { background: transparent; }" +
                       scrollBarStyleSheet(scrollHandleColour(kText), Qt::transparent));
  area_->viewport()->setAutoFillBackground(false);
  area_->viewport()->setAttribute(Qt::WA_TranslucentBackground);
  layout->addWidget(area_);
  hide();
}

void InfoBox::setContent(const InfoList& rows, const std::vector<std::string>& warnings,
                         const std::string& note, Theme theme) {
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  content->setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, kInfoBoxPadding / 2, 0);
  column->setSpacing(2);
  QColor dim = kText;
  dim.setAlphaF(0.7f);
  const QColor warn = themeQColor(theme, &ThemeColours::warning);
  const QColor sheetWarn = themeQColor(theme, &ThemeColours::warningSheet);
  widths_.clear();
  int line = 0;
  if (rows.rows.empty()) {
    column->addWidget(label(note, kText, content));
    ++line;
  }
  for (const InfoRow& row : rows.rows) {
    if (row.heading) {
      QLabel* h = label(row.term, kText, content);
      QFont bold = h->font();
      bold.setBold(true);
      h->setFont(bold);
      // 6 px above every heading but the first row.
      if (line > 0) h->setContentsMargins(0, 6, 0, 0);
      column->addWidget(h);
      ++line;
      continue;
    }
    QLabel* term = label(row.term, dim, content);
    term->setObjectName("term");
    QLabel* value = label(row.value, row.valueClass.empty() ? kText : warn, content);
    value->setObjectName(QString::fromStdString(row.term));
    auto* pair = new InfoRowWidget(term, value, content);
    widths_.push_back(pair->widths());
    column->addWidget(pair);
    ++line;
  }
  for (const std::string& warning : warnings) {
    QLabel* w = label("\u26A0 " + warning, sheetWarn, content);
    w->setContentsMargins(0, line > 0 ? 6 : 0, 0, 0);
    column->addWidget(w);
    ++line;
  }
  column->addStretch(1);
  area_->setWidget(content);  // deletes the previous content
  // The scroll area fills its widget's background; the box's own shows through instead.
  content->setAutoFillBackground(false);
  content_ = content;
}

void InfoBox::place(QSize stage) {
  // The box's padding on the left, and on the right the layout's and the content's margins.
  const int chrome = 2 * kInfoBoxPadding;
  const double most = infoBoxMostWidth(stage.width(), kInfoBoxWidth, kInfoBoxRight);
  // The scroll area takes the box less its margins; the content takes all of it unless the
  // scroll bar shows.
  auto heightAt = [this](int width) {
    int h = 2 * kInfoBoxPadding;
    if (content_) {
      const int area = width - kInfoBoxPadding - kInfoBoxPadding / 2;
      QLayout* layout = content_->layout();
      h += layout->hasHeightForWidth() ? layout->heightForWidth(area)
                                       : content_->sizeHint().height();
    }
    return h;
  };
  const int tallest = std::max(2 * kInfoBoxPadding, stage.height() - kInfoBoxHeightMargin);
  int width = px(infoBoxWidth(widths_, {kInfoBoxWidth, most, double(chrome), kInfoBoxGap}));
  const int wanted = heightAt(width);
  // A box that scrolls makes room for its scroll bar beside the widest row. Whether it
  // scrolls is decided here, once: left to the scroll area, a bar once shown would stay
  // whenever the rows fit only without it.
  const bool scrolls = wanted > tallest;
  if (scrolls)
    width = px(infoBoxWidth(
        widths_, {kInfoBoxWidth, most, double(chrome + kInfoScrollBarWidth), kInfoBoxGap}));
  area_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setGeometry(stage.width() - kInfoBoxRight - width, kInfoBoxTop, width, std::min(wanted, tallest));
}

void InfoBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kBackground);
  p.drawRoundedRect(QRectF(rect()), kInfoBoxRadius, kInfoBoxRadius);
}

std::vector<const QLabel*> InfoBox::labels() const {
  std::vector<const QLabel*> out;
  if (!content_) return out;
  QLayout* layout = content_->layout();
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* w = layout->itemAt(i)->widget();
    if (const auto* row = dynamic_cast<const InfoRowWidget*>(w)) {
      out.push_back(&row->term());
      out.push_back(&row->value());
    } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
      out.push_back(l);
    }
  }
  return out;
}

std::vector<std::string> InfoBox::texts() const {
  std::vector<std::string> out;
  for (const QLabel* l : labels()) out.push_back(l->text().toStdString());
  return out;
}

QColor InfoBox::valueColour(const std::string& label) const {
  if (!content_) return {};
  const auto* l = content_->findChild<QLabel*>(QString::fromStdString(label));
  return l ? l->property("colour").value<QColor>() : QColor();
}

bool InfoBox::scrolls() const { return area_->verticalScrollBar()->maximum() > 0; }

const QWidget& InfoBox::viewport() const { return *area_->viewport(); }

}  // namespace cw::desktop
