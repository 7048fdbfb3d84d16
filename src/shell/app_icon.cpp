// Drawing the application icon at its sizes.
#include "shell/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace cw::shell {

namespace {

QPixmap drawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#0071b8"));
  p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
  // Twelve trapezoid teeth around a ring, with a bore.
  const int teeth = 12;
  const double root = s * 0.31, tip = s * 0.42, pi = 3.14159265358979;
  QPainterPath gear;
  for (int i = 0; i < teeth; ++i) {
    // Twelve teeth give a pitch of 30 degrees, and w is half of that, 15. A tooth therefore spans
    // 8.25 degrees either side of its centre at the root and 4.5 at the tip, which makes the
    // flanks slope inwards.
    const double a = 2 * pi * i / teeth, w = pi / teeth;
    const double pts[4][2] = {
        {root, a - w * 0.55}, {tip, a - w * 0.3}, {tip, a + w * 0.3}, {root, a + w * 0.55}};
    for (int k = 0; k < 4; ++k) {
      const QPointF q(s / 2 + pts[k][0] * std::cos(pts[k][1]),
                      s / 2 + pts[k][0] * std::sin(pts[k][1]));
      if (i == 0 && k == 0)
        gear.moveTo(q);
      else
        gear.lineTo(q);
    }
    const double next = 2 * pi * (i + 1) / teeth - w * 0.55;
    // Qt counts arc angles counter-clockwise, while the points above turn clockwise because y
    // grows downwards, hence the minus signs. After the first tooth the arc runs from 8.25 to
    // 21.75 degrees, where the second tooth starts.
    gear.arcTo(QRectF(s / 2 - root, s / 2 - root, 2 * root, 2 * root), -(a + w * 0.55) * 180 / pi,
               -(next - (a + w * 0.55)) * 180 / pi);
  }
  gear.closeSubpath();
  gear.addEllipse(QPointF(s / 2, s / 2), s * 0.11, s * 0.11);
  // The bore lies inside the gear's outline, so the odd-even rule leaves it unpainted and the blue
  // shows through.
  gear.setFillRule(Qt::OddEvenFill);
  p.setBrush(QColor("#fefefe"));
  p.drawPath(gear);
  return pixmap;
}

}  // namespace

QIcon appIcon() {
  QIcon icon;
  for (int size : {32, 128, 256}) icon.addPixmap(drawIcon(size));
  return icon;
}

}  // namespace cw::shell
