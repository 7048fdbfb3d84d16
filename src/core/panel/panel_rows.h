// The side panel as row descriptions: what each row shows and does, for a widget layer to draw.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/editor/rows.h"
#include "core/editor/value_field.h"
#include "core/model/enums.h"
#include "core/views/stroke_font.h"

namespace cw {

struct PanelButton {
  std::string text;
  std::string title;  // tooltip
  bool enabled = true;
  bool selected = false;  // drawn pressed (a toggle that is on, the current choice)
  bool visible = true;    // an invisible button keeps its space
  std::function<void()> action;
};

// A press as the widget layer reports it: ignored when the button is disabled or invisible.
void pressButton(const PanelButton& button);

// One line of the Gears section's object list.
struct ObjectLine {
  int id = 0;
  int level = 0;  // the object's layer
  std::string text;
  bool selected = false;  // highlighted and bold
  bool warning = false;   // a warning sign after the text
  std::string warningTitle;
  bool operator==(const ObjectLine&) const = default;
};

// One button of the type bar.
struct TypeButton {
  ObjectType type = ObjectType::Gear;
  std::string name;
  std::string title;
  bool selected = false;
  bool enabled = true;
  bool operator==(const TypeButton&) const = default;
};

enum class RowKind {
  Title,       // `images` drawn side by side, wrapping between them; `text` is their alternative
  Heading,     // `label` as a heading; `textClass` "small" for a heading inside a section
  Note,        // `label` as a line of text, styled by `textClass` ("warn": a warning note)
  Controls,    // `label`, `text`, then `lead`, `fields`, `radio`, `select`, `check` or
               // `textRow`, then `buttons`
  ObjectList,  // `lines`
  TypeBar,     // `types`
};

struct PanelRow {
  RowKind kind = RowKind::Controls;
  std::string label;
  std::string text;
  std::string textClass;
  bool hidden = false;
  std::vector<PanelButton> lead;
  // Owned here so that a widget can keep a pointer to its field while the row lives.
  std::vector<std::unique_ptr<ValueField>> fields;
  std::optional<RadioGroup> radio;
  std::optional<SelectRow> select;
  std::optional<CheckRow> check;
  std::unique_ptr<TextRow> textRow;
  std::vector<PanelButton> buttons;
  std::vector<ObjectLine> lines;
  std::vector<TypeButton> types;
  std::vector<ScreenTextImage> images;
  // Brings the row's own texts and marks up to date; the fields refresh themselves.
  std::function<void(PanelRow&)> refresh;

  void update();
  ValueField* field(size_t index = 0) const {
    return index < fields.size() ? fields[index].get() : nullptr;
  }
};

using PanelRows = std::vector<std::unique_ptr<PanelRow>>;

enum class SectionId {
  Title,
  Animation,
  Gears,
  Connection,
  Properties,    // the selection's type properties
  Holes,         // the selection's holes
  Properties3d,  // the selection's 3D properties
  Document,
};

struct PanelSection {
  SectionId id = SectionId::Title;
  std::string heading;  // empty: none
  bool hidden = false;
  PanelRows rows;
};

}  // namespace cw
