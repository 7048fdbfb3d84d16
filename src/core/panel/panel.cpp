// The side panel's sections, its render and update cycle and the guard around widget input.
#include "core/panel/panel.h"

#include <algorithm>
#include <cmath>

#include "core/panel/structure_key.h"

namespace cw {

// A disabled or hidden button, or one without an action, ignores the press, so callers need not
// test first.
void pressButton(const PanelButton& button) {
  if (button.enabled && button.visible && button.action) button.action();
}

void PanelRow::update() {
  // The row's own refresh runs first, so whatever it changes in the row is in place when the
  // fields and the text update.
  if (refresh) refresh(*this);
  for (const auto& f : fields) f->update();
  if (textRow) textRow->update();
}

ScrollFades scrollFades(double scrolledFromTop, double leftBelow) {
  // Each fade reaches full strength once 32 px of the panel lie beyond its edge.
  auto fade = [](double px) { return std::clamp(px, 0.0, 32.0) / 32; };
  // With 16 px scrolled past the top, the top fade is 0.5; a negative distance counts as 0.
  return {fade(scrolledFromTop), fade(leftBelow)};
}

// With one sibling given 0.5 and two automatic, the rest is 0.5 and each automatic one takes 0.25.
// Given 0.8 and 0.6 beside one automatic, the rest is 0 and the total 1.4, so the shares become
// about 0.571, 0.429 and 0. An object without a parent takes the whole.
double effectiveLoadShare(const Document& doc, int id) {
  const TrainObject* parent = parentOf(doc, id);
  if (!parent) return 1;
  double given = 0;
  int automatic = 0;
  const std::vector<const TrainObject*> siblings = childrenOf(doc, parent->id);
  for (const TrainObject* c : siblings) {
    if (c->loadShare)
      given += *c->loadShare;
    else
      ++automatic;
  }
  const double rest = std::max(0.0, 1 - given);
  const double total = given + (automatic ? rest : 0);
  const TrainObject* self = doc.find(id);
  // An object without a share of its own is itself counted in `automatic`, so the divisor is at
  // least 1.
  double share = self->loadShare ? *self->loadShare : rest / automatic;
  // The 1e-9 keeps rounding in a sum such as 0.1 + 0.2 + 0.7 from triggering a rescale. When all
  // are given, 0.2 and 0.3 become 0.4 and 0.6; when all are given as 0, the total test avoids
  // dividing by zero.
  if (total > 1 + 1e-9 || (automatic == 0 && total > 0)) share /= total;
  return share;
}

Panel::Panel(Store& store, PanelHooks hooks) : store_(store), hooks_(std::move(hooks)) {
  // The drive notes and coupled loads come from the store's forces unless a host says else.
  if (!hooks_.driveNote) hooks_.driveNote = [this](size_t i) { return store_.driveNote(i); };
  if (!hooks_.requiredLoad)
    hooks_.requiredLoad = [this](size_t i) { return store_.requiredLoad(i); };
  // This order is the order of sections(). section() dereferences its search result without
  // testing it, so an id that is asked for has to be listed here, before buildFixed adds rows.
  for (SectionId id :
       {SectionId::Title, SectionId::Animation, SectionId::Gears, SectionId::Connection,
        SectionId::Properties, SectionId::Holes, SectionId::Properties3d, SectionId::Document}) {
    PanelSection section;
    section.id = id;
    sections_.push_back(std::move(section));
  }
  section(SectionId::Connection).heading = "Connection properties";
  section(SectionId::Holes).heading = "Holes & shaft joints";
  section(SectionId::Document).heading = "Document";
  buildFixed();
  store_.hooks().panel.push_back([this](SyncCause) { render(false); });
}

PanelSection& Panel::section(SectionId id) {
  return *std::find_if(sections_.begin(), sections_.end(),
                       [id](const PanelSection& s) { return s.id == id; });
}

const PanelSection& Panel::section(SectionId id) const {
  return *std::find_if(sections_.begin(), sections_.end(),
                       [id](const PanelSection& s) { return s.id == id; });
}

const PanelRow* Panel::findRow(SectionId id, const std::string& label) const {
  for (const auto& row : section(id).rows)
    if (row->label == label) return row.get();
  return nullptr;
}

// A block is a first index and a count: with blocks {1, 5} and {6, 4}, drive 1 has rows 6 to 9. An
// unknown drive gives an empty list.
std::vector<const PanelRow*> Panel::driveRows(size_t index) const {
  std::vector<const PanelRow*> rows;
  if (index >= driveBlocks_.size()) return rows;
  const PanelRows& all = section(SectionId::Animation).rows;
  const auto [first, count] = driveBlocks_[index];
  for (size_t i = first; i < first + count && i < all.size(); ++i) rows.push_back(all[i].get());
  return rows;
}

// Rows are held by unique_ptr, so the returned reference stays valid while the section's vector
// grows.
PanelRow& Panel::addRow(SectionId id, RowKind kind, std::string label) {
  auto row = std::make_unique<PanelRow>();
  row->kind = kind;
  row->label = std::move(label);
  PanelRow& added = *row;
  section(id).rows.push_back(std::move(row));
  return added;
}

void Panel::buildFixed() {
  buildTitle();
  buildAnimationHeader();
  buildGears();
  buildDocument();
}

// Rows past the first `keep` are moved to retired_ instead of destroyed, because a callback
// belonging to one of them may be what led here.
void Panel::retire(PanelSection& s, size_t keep) {
  while (s.rows.size() > keep) {
    retired_.push_back(std::move(s.rows.back()));
    s.rows.pop_back();
  }
}

// The depth is a count, not a flag, because guarded calls can nest: when an inner one returns, the
// outer one still holds the retired rows.
void Panel::guarded(const std::function<void()>& action) {
  ++depth_;
  action();
  --depth_;
}

std::function<void()> Panel::guard(std::function<void()> action) {
  return [this, action = std::move(action)] { guarded(action); };
}

std::function<void(double, ValueFlags)> Panel::guardSet(
    std::function<void(double, ValueFlags)> set) {
  return
      [this, set = std::move(set)](double v, ValueFlags flags) { guarded([&] { set(v, flags); }); };
}

UnitContext Panel::unitContext() const {
  UnitContext context;
  context.unitSystem = store_.doc().settings.unitSystem;
  context.pxPerMm = store_.doc().settings.scale;
  return context;
}

std::unique_ptr<ValueField> Panel::makeField(ValueFieldOptions options) {
  // The context is worked out at each call, so a field follows a change of unit system or scale
  // without being rebuilt. A context supplied by the caller is kept.
  if (!options.ctx) options.ctx = [this] { return unitContext(); };
  if (options.set) options.set = guardSet(std::move(options.set));
  return std::make_unique<ValueField>(std::move(options));
}

void Panel::render(bool force) {
  // A row replaced inside a widget's callback may still be running; it goes once that is over.
  if (depth_ == 0) retired_.clear();
  if (!store_.hasDocument()) return;
  StructureKey key = cw::structureKey(store_.doc(), store_.viewMode());
  if (force || key != key_) {
    key_ = std::move(key);
    rebuild();
  }
  update();
}

void Panel::rebuild() {
  ++generation_;
  mode3d_ = store_.viewMode() == ViewMode::Solid;
  // The first Animation row, the header, is kept; the drive blocks after it are built anew, and
  // their recorded indices with them.
  retire(section(SectionId::Animation), 1);
  driveBlocks_.clear();
  for (size_t i = 0; i < store_.doc().drives.size(); ++i) buildDriveBlock(i);

  // Emptied before the selection is looked at, so deselecting leaves no rows of the previous
  // object behind.
  for (SectionId id :
       {SectionId::Connection, SectionId::Properties, SectionId::Holes, SectionId::Properties3d})
    retire(section(id), 0);
  const Document& doc = store_.doc();
  const TrainObject* selected = doc.selectedId ? doc.find(*doc.selectedId) : nullptr;
  if (!selected) return;
  const int id = selected->id;
  const std::string type(typeName(selected->type()));
  section(SectionId::Properties).heading = type + " properties";
  section(SectionId::Properties3d).heading = type + " 3D properties";
  // The 2D and 3D sections exclude each other: in 3D the three 2D sections stay empty. In both
  // modes a hook runs after the built-in rows are in place and can add to them.
  if (mode3d_) {
    buildProperties3d(id);
    if (hooks_.properties3d) hooks_.properties3d(section(SectionId::Properties3d), id);
    return;
  }
  buildConnection(id);
  buildProperties(id);
  if (hooks_.properties) hooks_.properties(section(SectionId::Properties), id);
  buildHoles(id);
  if (hooks_.holes) hooks_.holes(section(SectionId::Holes), id);
}

void Panel::update() {
  if (!store_.hasDocument()) return;
  const Document& doc = store_.doc();
  // A selected id that no object has counts as no selection.
  const bool selected = doc.selectedId && doc.find(*doc.selectedId);
  for (SectionId id : {SectionId::Connection, SectionId::Properties, SectionId::Holes})
    section(id).hidden = !selected || mode3d_;
  // A type without hole editors (the rack) has no holes section at all.
  if (section(SectionId::Holes).rows.empty()) section(SectionId::Holes).hidden = true;
  section(SectionId::Properties3d).hidden = !selected || !mode3d_;
  visibilityRow_->hidden = mode3d_;
  typeBar_->hidden = !selected || mode3d_;
  for (PanelSection& s : sections_)
    for (const auto& row : s.rows) row->update();
  // Runs last, so the listeners see rows that are already up to date.
  for (const auto& f : hooks_.updated) f();
}

void Panel::clickLine(int id) {
  guarded([&] {
    const std::optional<int>& current = store_.doc().selectedId;
    // Clicking the line that is already selected clears the selection.
    store_.select(current && *current == id ? std::nullopt : std::optional<int>(id));
  });
}

EditResult Panel::clickType(ObjectType type) {
  EditResult result;
  // Refused before the store is touched, so the document stays unchanged and the reason goes to
  // the caller.
  if (!typeAvailable(type)) return {false, std::string(typeName(type)) + ": not available yet"};
  guarded([&] { result = store_.changeType(type); });
  return result;
}

}  // namespace cw
