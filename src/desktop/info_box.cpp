// The info box: a grid of labels in a transparent scroll area on a rounded translucent box.
#include "desktop/info_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/panel_style.h"

namespace cw::desktop {

namespace {

const QColor kText(242, 242, 242);
const QColor kBackground(0, 0, 0, 178);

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
  return l;
}

}  // namespace

InfoBox::InfoBox(QWidget* stage) : QWidget(stage) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kInfoBoxPadding, kInfoBoxPadding, kInfoBoxPadding / 2,
                             kInfoBoxPadding);
  area_ = new QScrollArea(this);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setWidgetResizable(true);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setStyleSheet("QScrollArea { background: transparent; }");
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
  auto* grid = new QGridLayout(content);
  grid->setContentsMargins(0, 0, kInfoBoxPadding / 2, 0);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(2);
  QColor dim = kText;
  dim.setAlphaF(0.7f);
  const QColor warn = themeQColor(theme, &ThemeColours::warning);
  const QColor sheetWarn = themeQColor(theme, &ThemeColours::warningSheet);
  int line = 0;
  if (rows.rows.empty()) {
    QLabel* l = label(note, kText, content);
    l->setWordWrap(true);
    grid->addWidget(l, line++, 0, 1, 2);
  }
  for (const InfoRow& row : rows.rows) {
    if (row.heading) {
      QLabel* h = label(row.term, kText, content);
      QFont bold = h->font();
      bold.setBold(true);
      h->setFont(bold);
      // 6 px above every heading but the first row.
      if (line > 0) h->setContentsMargins(0, 6, 0, 0);
      grid->addWidget(h, line++, 0, 1, 2);
      continue;
    }
    QLabel* term = label(row.term, dim, content);
    term->setObjectName("term");
    QLabel* value = label(row.value, row.valueClass.empty() ? kText : warn, content);
    value->setObjectName(QString::fromStdString(row.term));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(term, line, 0);
    grid->addWidget(value, line++, 1);
  }
  for (const std::string& warning : warnings) {
    QLabel* w = label("\u26A0 " + warning, sheetWarn, content);
    w->setWordWrap(true);
    w->setContentsMargins(0, line > 0 ? 6 : 0, 0, 0);
    grid->addWidget(w, line++, 0, 1, 2);
  }
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(line, 1);
  area_->setWidget(content);  // deletes the previous content
  // The scroll area fills its widget's background; the box's own shows through instead.
  content->setAutoFillBackground(false);
  content_ = content;
}

void InfoBox::place(QSize stage) {
  // The scroll area's width less the room its scrollbar may take.
  const int inner = kInfoBoxWidth - kInfoBoxPadding - kInfoBoxPadding / 2;
  int wanted = 2 * kInfoBoxPadding;
  if (content_) {
    QLayout* layout = content_->layout();
    wanted +=
        layout->hasHeightForWidth() ? layout->heightForWidth(inner) : content_->sizeHint().height();
  }
  const int most = std::max(2 * kInfoBoxPadding, stage.height() - kInfoBoxHeightMargin);
  setGeometry(stage.width() - kInfoBoxRight - kInfoBoxWidth, kInfoBoxTop, kInfoBoxWidth,
              std::min(wanted, most));
}

void InfoBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kBackground);
  p.drawRoundedRect(QRectF(rect()), kInfoBoxRadius, kInfoBoxRadius);
}

std::vector<std::string> InfoBox::texts() const {
  std::vector<std::string> out;
  if (!content_) return out;
  for (const QLabel* l : content_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    out.push_back(l->text().toStdString());
  return out;
}

QColor InfoBox::valueColour(const std::string& label) const {
  if (!content_) return {};
  const auto* l = content_->findChild<QLabel*>(QString::fromStdString(label));
  return l ? l->property("colour").value<QColor>() : QColor();
}

bool InfoBox::scrolls() const { return area_->verticalScrollBar()->maximum() > 0; }

}  // namespace cw::desktop
