// The side panel: its sections as row descriptions, rebuilt when the structure key changes and
// refreshed after every change, with every action routed to the store.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/store.h"
#include "core/model/mesh_groups.h"
#include "core/panel/panel_rows.h"
#include "core/panel/property_rules.h"
#include "core/panel/structure_key.h"

namespace cw {

inline constexpr const char* kPanelTitle = "Cogwright 3";

// What later parts of the editor supply to the panel.
struct PanelHooks {
  // The magnitude a second drive's member must supply (N·m or W, following the drive's load
  // mode), by drive index; none before the loads have been worked out.
  std::function<std::optional<double>(size_t driveIndex)> requiredLoad;
  // The note under a drive's load field, by drive index.
  std::function<std::string(size_t driveIndex)> driveNote;
  // Fill the selection's sections when they are rebuilt (the id is the selection's).
  std::function<void(PanelSection&, int id)> properties;
  std::function<void(PanelSection&, int id)> holes;
  std::function<void(PanelSection&, int id)> properties3d;
  // After every update: the info box, the scroll fades, the Undo and Redo buttons.
  std::vector<std::function<void()>> updated;
};

// Where a hole editor reads and writes its record: `pick` finds it in an object (null when the
// object has none); it is called on a const object to read and on a mutable one to write.
struct HoleSlot {
  std::function<const Hole*(const TrainObject&)> read;
  std::function<Hole*(TrainObject&)> write;
};
template <typename Pick>
HoleSlot holeSlot(Pick pick) {
  return {[pick](const TrainObject& o) { return pick(o); },
          [pick](TrainObject& o) { return pick(o); }};
}

// Where a screw editor reads and writes its bolt circle, where a new circle would fit, and
// whether the geometry left the holes out.
struct ScrewSlot {
  std::function<const ScrewCircle*(const TrainObject&)> read;
  std::function<ScrewCircle*(TrainObject&)> write;
  std::function<ScrewSuggestion()> suggestion;
  std::function<bool()> dropped;
};
template <typename Pick>
ScrewSlot screwSlot(Pick pick, std::function<ScrewSuggestion()> suggestion,
                    std::function<bool()> dropped) {
  return {[pick](const TrainObject& o) { return pick(o); },
          [pick](TrainObject& o) { return pick(o); }, std::move(suggestion), std::move(dropped)};
}

// Whether the type bar offers a type: the types whose objects can be built and drawn.
bool typeAvailable(ObjectType type);

// The edit key of an object's field: "f:" + id + ":" + field.
std::string objectEditKey(int id, const std::string& field);

// "Helical teeth (β = 20 deg): …" for an object whose teeth are not spur; empty otherwise.
std::string helixNote(const TrainObject& object, const UnitContext& context);

class Panel {
 public:
  // Builds the fixed rows and follows the store from its next refresh on. The panel must live
  // as long as the store.
  explicit Panel(Store& store, PanelHooks hooks = {});
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // Rebuilds the document rows when forced or when the structure key changed, then updates.
  void render(bool force = false);
  // Refreshes every row without rebuilding any.
  void update();

  const StructureKey& structureKey() const { return key_; }
  // Counts the rebuilds of the document rows: a widget layer rebuilds its widgets when it moves.
  int generation() const { return generation_; }
  bool mode3d() const { return mode3d_; }

  const std::vector<PanelSection>& sections() const { return sections_; }
  std::vector<PanelSection>& sections() { return sections_; }
  const PanelSection& section(SectionId id) const;
  PanelSection& section(SectionId id);

  // The rows a widget layer and tests look for.
  const PanelRow& titleRow() const { return *titleRow_; }
  const PanelRow& animationHeader() const { return *animationHeader_; }
  const PanelRow& gearsHeader() const { return *gearsHeader_; }
  const PanelRow& objectList() const { return *objectList_; }
  const PanelRow& visibilityRow() const { return *visibilityRow_; }
  const PanelRow& typeBar() const { return *typeBar_; }
  const PanelRow& curvePrecisionRow() const { return *curvePrecision_; }
  // The first row of a section labelled `label`, or null.
  const PanelRow* findRow(SectionId id, const std::string& label) const;
  // The rows of drive `index`'s block.
  std::vector<const PanelRow*> driveRows(size_t index) const;

  // Input from the object list and the type bar.
  void clickLine(int id);
  // The refusal of the change, or ok.
  EditResult clickType(ObjectType type);

 private:
  PanelRow& addRow(SectionId id, RowKind kind, std::string label = "");
  void buildFixed();
  void rebuild();
  void retire(PanelSection& section, size_t keep);

  // Runs a widget's callback; rows replaced while it runs stay alive until it has returned.
  void guarded(const std::function<void()>& action);
  std::function<void()> guard(std::function<void()> action);
  std::function<void(double, ValueFlags)> guardSet(std::function<void(double, ValueFlags)> set);
  UnitContext unitContext() const;
  std::unique_ptr<ValueField> makeField(ValueFieldOptions options);

  // panel_animation.cpp
  void buildAnimationHeader();
  void buildDriveBlock(size_t index);
  void editDrive(int driveId, const std::string& field, const std::function<void(Drive&)>& change);
  void editBackForth(int driveId, const std::string& field,
                     const std::function<void(BackForth&)>& change);
  void setSpeed(int driveId, size_t index, double rpm, ValueFlags flags);

  // panel_gears.cpp
  void buildGears();
  void refreshGearsHeader(PanelRow& row);
  void refreshObjectList(PanelRow& row);
  void refreshTypeBar(PanelRow& row);

  // panel_connection.cpp
  void buildConnection(int id);
  void buildDriverRows(int id);
  void buildChildRows(int id);
  void addAngleField(SectionId section, int id, const std::string& label, const std::string& title);

  // panel_properties.cpp
  void editObject(int id, const std::string& field,
                  const std::function<void(TrainObject&)>& change);
  PanelRow& addLengthRow(SectionId s, const std::string& label, ValueFieldOptions options);
  void buildProperties(int id);
  void addNameRow(int id);
  void addTeethRow(int id);
  void addModuleRow(SectionId s, int id);
  void addPressureAngleRow(SectionId s, int id);
  void addPitchDiameterRow(int id);
  void addGearRows(int id);
  void addRackRows(int id);
  void addPlanetaryRows(int id);
  void addPlanetaryHoles(int id);
  void addHelixNote(SectionId s, int id);

  // panel_holes.cpp
  void buildHoles(int id);
  void addHoleEditor(SectionId s, int id, const std::string& title, const HoleSlot& slot);
  void addScrewEditor(SectionId s, int id, const std::string& title, const ScrewSlot& slot);

  // panel_wheel_sets.cpp
  void addChainRows(int id);
  void addBeltRows(int id);
  void addWheelTeethRow(int id, int wheel, const std::string& label, int least, int most);
  void addSwapAndDistanceRows(int id, const std::string& tooltip);
  void addWheelSetHoles(int id);
  void addChain3dRows(int id);
  void addHubRows(int id, int wheel);
  void addBelt3dRows(int id);

  // panel_3d.cpp
  void buildProperties3d(int id);
  void editHelix(int id, const std::string& field, const HelixChanges& changes);

  // panel_document.cpp
  void buildTitle();
  void buildDocument();

  Store& store_;
  PanelHooks hooks_;
  std::vector<PanelSection> sections_;
  PanelRows retired_;
  int depth_ = 0;
  StructureKey key_;
  int generation_ = 0;
  bool mode3d_ = false;

  PanelRow* titleRow_ = nullptr;
  PanelRow* animationHeader_ = nullptr;
  PanelRow* gearsHeader_ = nullptr;
  PanelRow* objectList_ = nullptr;
  PanelRow* visibilityRow_ = nullptr;
  PanelRow* typeBar_ = nullptr;
  PanelRow* curvePrecision_ = nullptr;
  // Each drive block's first row index in the Animation section and its row count.
  std::vector<std::pair<size_t, size_t>> driveBlocks_;
};

// The share of the parent's torque an object's branch takes: its own `loadShare`, or an equal
// part of what its siblings' given shares leave; every share is scaled down when the given
// ones add up to more than the whole, or when all are given.
double effectiveLoadShare(const Document& doc, int id);

// The opacities of the gradients over the top and the bottom of the scrolling panel.
struct ScrollFades {
  double top = 0;
  double bottom = 0;
  bool operator==(const ScrollFades&) const = default;
};
// The gradients' height: no more than the lower half of a row, so that a row in view never
// reads as faded out (disabled) and only one cut off by the edge fades.
inline constexpr double kScrollFadePx = 12;
ScrollFades scrollFades(double scrolledFromTop, double leftBelow);

}  // namespace cw
