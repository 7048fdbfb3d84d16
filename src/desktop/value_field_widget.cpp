// The value field widget: forwards input to the core's field and mirrors it back.
#include "desktop/value_field_widget.h"
#include "desktop/qt_convert.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <cmath>

namespace cw::desktop {

namespace {

QPushButton* fieldButton(const FieldButton& button, QWidget* parent) {
  auto* b = new QPushButton(qs(button.text), parent);
  b->setToolTip(qs(button.title));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

void commitTypedValue() {
  // No value input has the focus when the cast gives null, and then nothing happens. Otherwise
  // clearFocus() runs focusOutEvent before it returns, so the field has already taken or refused
  // the text when the caller goes on.
  if (auto* input = dynamic_cast<ValueInput*>(QApplication::focusWidget())) input->clearFocus();
}

ValueInput::ValueInput(ValueFieldWidget& owner) : QLineEdit(&owner), owner_(owner) {}

QRect ValueInput::textArea() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  // The style reports the contents rectangle for its current frame, so a change of style or frame
  // moves the cut text along with it.
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  // Inside the text margins, QLineEdit keeps 2 px sideways and 1 px above and below free.
  return contents.marginsRemoved(textMargins()).adjusted(2, 1, -2, -1);
}

QString ValueInput::shownText() const {
  if (hasFocus()) return text();
  // The text comes back unchanged when it fits, and paintEvent relies on that to tell a cut text
  // from a whole one.
  return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
}

void ValueInput::paintEvent(QPaintEvent* event) {
  const QString shown = shownText();
  // Qt draws all the normal cases, with cursor and selection. Only an unfocused text wider than
  // textArea() goes on to the drawing below, which needs neither.
  if (shown == text()) {
    QLineEdit::paintEvent(event);
    return;
  }
  // The frame as QLineEdit draws it, the cut text in place of the scrolled one.
  QPainter p(this);
  QStyleOptionFrame option;
  initStyleOption(&option);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  p.drawText(textArea(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void ValueInput::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // The field pointer is null after detach(), and the input then behaves as a plain QLineEdit. The
  // handlers below make the same check.
  if (!owner_.field_) return;
  owner_.field_->focusIn();
  // After the click that gave the focus has placed the cursor, or it would undo the selection.
  QTimer::singleShot(0, this, [this] { owner_.afterInput(); });
}

void ValueInput::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!owner_.field_) return;
  // Leaving the input reaches the field here however it came about: a click elsewhere, Tab,
  // commitTypedValue() or the clearFocus() in afterInput().
  owner_.field_->focusOut(owner_.nowMs_());
  owner_.afterInput();
}

void ValueInput::keyPressEvent(QKeyEvent* event) {
  ValueField* field = owner_.field_;
  if (!field) return QLineEdit::keyPressEvent(event);
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      field->pressEnter(shift, owner_.nowMs_());
      break;
    case Qt::Key_Escape:
      field->pressEscape();
      break;
    case Qt::Key_Up:
      field->arrowKey(1, shift);
      break;
    case Qt::Key_Down:
      field->arrowKey(-1, shift);
      break;
    default:
      // Other keys edit the text in Qt, and the field hears of the result through the textEdited
      // connection made in the owner's constructor. The early return skips afterInput() for them.
      return QLineEdit::keyPressEvent(event);
  }
  event->accept();
  owner_.afterInput();
}

Stepper::Stepper(ValueFieldWidget& owner, int direction)
    : QWidget(&owner), owner_(owner), direction_(direction) {
  setFixedSize(20, 24);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::SizeHorCursor);
  setToolTip(qs(kStepperTitle));
}

void Stepper::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor background = palette().color(QPalette::Button);
  p.setPen(Qt::NoPen);
  p.setBrush(pressed_ ? palette().color(QPalette::Highlight) : background);
  p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 3, 3);
  p.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(rect(), Qt::AlignCenter, qs(direction_ < 0 ? kStepDownCaption : kStepUpCaption));
}

void Stepper::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !owner_.field_) return;
  pressed_ = true;
  // Global coordinates keep the drag distance independent of where the stepper lies in the window.
  owner_.field_->stepperPress(direction_, event->globalPosition().x());
  update();
}

void Stepper::mouseMoveEvent(QMouseEvent* event) {
  // Only a drag that began with the left button on this stepper counts.
  if (!pressed_ || !owner_.field_) return;
  owner_.field_->stepperMove(event->globalPosition().x(), event->modifiers() & Qt::ShiftModifier);
  // While dragging the whole window shows the sideways cursor, wherever the pointer is.
  if (owner_.field_ && owner_.field_->dragging() && !owner_.draggingCursor_) {
    // Override cursors form a stack for the whole application. The flag lets a drag push one only
    // once, however many moves it has, so that a single restore takes it off again.
    QApplication::setOverrideCursor(Qt::SizeHorCursor);
    owner_.draggingCursor_ = true;
  }
  owner_.afterInput();
}

void Stepper::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_) return;
  pressed_ = false;
  // The cursor is put back before the field is told and even if the field was detached during the
  // drag; otherwise the application would keep the sideways cursor.
  if (owner_.draggingCursor_) {
    QApplication::restoreOverrideCursor();
    owner_.draggingCursor_ = false;
  }
  if (owner_.field_) owner_.field_->stepperRelease(event->modifiers() & Qt::ShiftModifier);
  owner_.afterInput();
  update();
}

ValueFieldWidget::ValueFieldWidget(ValueField& field, std::function<double()> nowMs, bool showLabel,
                                   QWidget* parent)
    : QWidget(parent), field_(&field), nowMs_(std::move(nowMs)) {
  // The row is laid out from left to right: label, lead buttons, input, the two steppers, then the
  // other buttons. Only the input stretches. Without steppers down_ and up_ stay null, so
  // stepper() can return null.
  const ValueFieldOptions& o = field.options();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  if (showLabel && !o.label.empty()) layout->addWidget(new QLabel(qs(o.label), this));
  auto addButtons = [this, layout](const std::vector<FieldButton>& buttons, bool lead) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      QPushButton* b = fieldButton(buttons[i], this);
      connect(b, &QPushButton::clicked, this, [this, i, lead] {
        commitTypedValue();
        // The commit may run code that detaches this widget, so the field is checked after it and
        // not before.
        if (!field_) return;
        // The action is looked up by its index at the click, not copied here, so it is the field's
        // current one. The lists must therefore keep the order and length they had when the
        // buttons were made.
        const auto& list = lead ? field_->options().lead : field_->options().buttons;
        if (list[i].action) list[i].action();
      });
      layout->addWidget(b);
    }
  };
  addButtons(o.lead, true);
  input_ = new ValueInput(*this);
  input_->setMinimumWidth(48);
  layout->addWidget(input_, 1);
  // Qt emits textEdited for the user's edits only, not for setText(), so text mirrored back by
  // refresh() or afterInput() does not return to the field as input.
  connect(input_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (field_) field_->editText(text.toStdString());
  });
  if (field.showsSteppers()) {
    down_ = new Stepper(*this, -1);
    up_ = new Stepper(*this, 1);
    layout->addWidget(down_);
    layout->addWidget(up_);
  }
  addButtons(o.buttons, false);
  shakeTimer_ = new QTimer(this);
  shakeTimer_->setInterval(16);
  connect(shakeTimer_, &QTimer::timeout, this, [this] { shake(); });
  // Comes last because it uses both input_ and shakeTimer_.
  refresh();
}

ValueFieldWidget::~ValueFieldWidget() {
  // A widget destroyed in the middle of a drag gets no release event, so the application's cursor
  // is restored here.
  if (draggingCursor_) QApplication::restoreOverrideCursor();
}

void ValueFieldWidget::refresh() {
  if (!field_) return;
  // Text being typed is left alone while the field has the focus. Equal text is not set again,
  // since setText() drops the selection and the undo history.
  if (!field_->focused() && input_->text().toStdString() != field_->text())
    input_->setText(qs(field_->text()));
  // Unfocused, a field shows the start of its text: a long value cut off at its start reads
  // as another number (":32 mm (7 teeth)" for 23.28 mm).
  if (!field_->focused() && !input_->hasFocus() && input_->cursorPosition() != 0)
    input_->setCursorPosition(0);
  input_->setReadOnly(field_->options().readOnly);
  // A read-only input fades as a whole, its frame with its text.
  if (field_->inputOpacity() < 1 && !input_->graphicsEffect()) {
    auto* effect = new QGraphicsOpacityEffect(input_);
    effect->setOpacity(field_->inputOpacity());
    input_->setGraphicsEffect(effect);
  } else if (field_->inputOpacity() >= 1 && input_->graphicsEffect()) {
    // Setting null deletes the effect installed before, as the widget owns it.
    input_->setGraphicsEffect(nullptr);
  }
  setEnabled(!field_->isDisabled());
  // A disabled field fades as a whole, so its row reads as out of use.
  const double opacity = field_->rowOpacity();
  if (opacity < 1) {
    // The effect in place is reused, so a repeated refresh only changes its opacity.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
      effect = new QGraphicsOpacityEffect(this);
      setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
  } else if (graphicsEffect()) {
    setGraphicsEffect(nullptr);
  }
  const bool error = field_->hasError();
  // A property never set reads as false, so a first refresh without an error changes nothing here.
  if (input_->property("error").toBool() != error) {
    input_->setProperty("error", error);
    // Qt does not apply property-dependent style rules again by itself when a property changes;
    // unpolishing and polishing makes it do so.
    input_->style()->unpolish(input_);
    input_->style()->polish(input_);
    if (error) {
      shakeStartMs_ = nowMs_();
      shakeTimer_->start();
    }
  }
  input_->setToolTip(qs(field_->tooltip()));
}

void ValueFieldWidget::afterInput() {
  if (!field_) return;
  // Unlike refresh(), this replaces the text even while the input has the focus, because the event
  // itself may have changed it, as an arrow key does.
  if (input_->text().toStdString() != field_->text()) input_->setText(qs(field_->text()));
  // Selecting follows the text, since setText() would clear the selection.
  if (field_->takeSelectAll()) input_->selectAll();
  refresh();
  // A second bad entry shakes again, although the error outline was already on.
  if (field_->hasError() && field_->shakeOffset(nowMs_() + 10) != 0 && !shakeTimer_->isActive()) {
    // The test looks 10 ms ahead, so a shake that has just begun is found even if its offset is
    // still 0. A timer already started by refresh() keeps its start time.
    shakeStartMs_ = nowMs_();
    shakeTimer_->start();
  }
  // Clearing the focus runs focusOutEvent, which calls afterInput() again before this returns, so
  // it stays the last step.
  if (field_->takeLeaveRequest()) input_->clearFocus();
}

void ValueFieldWidget::shake() {
  const double offset = field_ ? field_->shakeOffset(nowMs_()) : 0;
  // A detached field ends the shake at the next tick, which also returns the input to its place.
  const bool over = !field_ || nowMs_() - shakeStartMs_ >= kShakeMs;
  // The input itself moves; the layout puts it back in place when the shake is over.
  if (!shakeBase_) shakeBase_ = input_->pos();
  // Each offset is added to the stored base, not to the current position, so the steps do not add
  // up: an offset of -3.6 puts the input 4 px left of its base.
  input_->move(*shakeBase_ + QPoint(over ? 0 : static_cast<int>(std::lround(offset)), 0));
  if (over) {
    shakeTimer_->stop();
    // Emptied so that the next shake reads the position afresh, as the layout may have moved the
    // input by then.
    shakeBase_.reset();
    if (layout()) layout()->invalidate();
  }
}

}  // namespace cw::desktop
