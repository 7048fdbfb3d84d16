// A value field on screen: the core's ValueField drawn as an input with steppers and extra
// buttons. Every key, focus and pointer event is forwarded to the field; the widget only
// mirrors the field's text, error and state back.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/editor/value_field.h"

class QPushButton;
class QTimer;

namespace cw::desktop {

class ValueFieldWidget;

// The input: forwards focus and keys to the field before Qt handles them. Out of focus, a
// text too long for it shows its start and an ellipsis: a tail alone reads as another number.
class ValueInput : public QLineEdit {
 public:
  explicit ValueInput(ValueFieldWidget& owner);
  // What the input shows: its whole text while it has the focus or when it fits, else its
  // start cut with an ellipsis.
  QString shownText() const;
  // The part of the input its text is drawn in.
  QRect textArea() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ValueFieldWidget& owner_;
};

// A "–" or "+" stepper: a click steps, a sideways drag changes the value continuously.
class Stepper : public QWidget {
 public:
  Stepper(ValueFieldWidget& owner, int direction);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ValueFieldWidget& owner_;
  int direction_;
  bool pressed_ = false;
};

// Commits what is being typed into a value field, as leaving it would. Panel buttons never take
// the focus, so a click on one calls this first: the typed value is not lost to the click.
void commitTypedValue();

class ValueFieldWidget : public QWidget {
 public:
  // `nowMs` is the clock the field's error shake runs on.
  ValueFieldWidget(ValueField& field, std::function<double()> nowMs, bool showLabel,
                   QWidget* parent = nullptr);
  ~ValueFieldWidget() override;

  // Mirrors the field: text (unless being typed in), error, tooltip, enabled state.
  void refresh();
  // The panel row behind this widget was replaced: input is no longer forwarded.
  void detach() { field_ = nullptr; }
  bool shows(const ValueField& field) const { return field_ == &field; }

  ValueInput& input() { return *input_; }
  Stepper* stepper(int direction) { return direction < 0 ? down_ : up_; }

 private:
  friend class ValueInput;
  friend class Stepper;
  // Applies what the field asks for after an event: its text, select-all, leaving the input.
  void afterInput();
  void shake();

  ValueField* field_;
  std::function<double()> nowMs_;
  ValueInput* input_ = nullptr;
  Stepper* down_ = nullptr;
  Stepper* up_ = nullptr;
  QTimer* shakeTimer_ = nullptr;
  double shakeStartMs_ = 0;
  std::optional<QPoint> shakeBase_;  // where the layout put the input before it shook
  bool draggingCursor_ = false;
};

}  // namespace cw::desktop
