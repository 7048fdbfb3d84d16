// The panel's title and its Document section with the curve precision.
#include <cmath>

#include "core/model/value_ranges.h"
#include "core/panel/panel.h"

namespace cw {

void Panel::buildTitle() {
  PanelRow& row = addRow(SectionId::Title, RowKind::Title);
  row.text = kPanelTitle;
  // Two images, so that the title may wrap between the words.
  row.images = {titleText("COGWRIGHT"), titleText("3")};
  titleRow_ = &row;
}

void Panel::buildDocument() {
  PanelRow& row = addRow(SectionId::Document, RowKind::Controls, "Curve precision:");
  ValueFieldOptions o;
  o.label = "Curve precision:";
  o.quantity = Quantity::Plain;
  o.view = ValueView{[](double mm) { return mm * 1000; }, [](double um) { return um / 1000; },
                     "\u00B5m"};
  o.decimals = 2;
  o.get = [this] { return store_.doc().settings.curveTolerance; };
  o.set = [this](double v, ValueFlags) {
    store_.editSettings("curveTolerance", [v](Settings& s) { s.curveTolerance = v; });
  };
  o.min = fixedBound(kCurveTolerance.min);
  o.max = fixedBound(kCurveTolerance.max);
  o.drag = DragRange{0.0002, 0.02, true, std::nullopt};
  o.title =
      "Largest distance between the B\u00E9zier curves and the exact tooth shape (used by the "
      "stage and every export)";
  row.fields.push_back(makeField(std::move(o)));
  curvePrecision_ = &row;
}

}  // namespace cw
