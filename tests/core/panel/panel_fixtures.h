// A store on a manual platform with a side panel following it, for the panel tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/app/store.h"
#include "core/model/drives.h"
#include "core/model/train_edit.h"
#include "core/panel/panel.h"
#include "core/platform/manual_platform.h"

namespace cw::testing {

inline constexpr SectionId kProps = SectionId::Properties;
inline constexpr SectionId kHoles = SectionId::Holes;
inline constexpr SectionId k3d = SectionId::Properties3d;

// The labels of a section's rows that show.
inline std::vector<std::string> labels(const Panel& panel, SectionId id) {
  std::vector<std::string> out;
  for (const auto& row : panel.section(id).rows)
    if (!row->hidden) out.push_back(row->label);
  return out;
}

struct PanelBench {
  ManualPlatform host;
  Store store{host.platform()};
  Panel panel;

  explicit PanelBench(PanelHooks hooks = {}) : panel(store, std::move(hooks)) {
    store.setInitialDocument(createDocument());
    store.refresh();
  }

  // A structural change made directly on the document, as one undo step.
  void build(const std::function<void(Document&)>& change) { store.edit("", change); }
  // The new child's id.
  int add(int parent, ObjectType type) {
    int id = 0;
    build([&](Document& d) { id = addChildObject(d, parent, type).value_or(0); });
    return id;
  }
  void wait(double ms) { host.advance(ms); }
  double now() const { return host.clock.nowMs(); }

  // Types into a field and commits with Enter (Shift+Enter with `shift`).
  void type(ValueField& field, const std::string& text, bool shift = false) {
    field.focusIn();
    field.editText(text);
    field.pressEnter(shift, now());
    field.focusOut(now());
  }
  const PanelRow& row(SectionId section, const std::string& label) const {
    const PanelRow* found = panel.findRow(section, label);
    return found ? *found : missing;
  }
  ValueField& field(SectionId section, const std::string& label, size_t index = 0) {
    return *row(section, label).field(index);
  }

  PanelRow missing;
};

}  // namespace cw::testing
