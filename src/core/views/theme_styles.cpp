// The style table of the 2D scene and the display-switch filter.
#include "core/views/theme_styles.h"

#include <array>
#include <memory>

#include "core/common/numbers.h"

namespace cw {

namespace {

constexpr std::size_t kRoles = static_cast<std::size_t>(StyleRole::Count);
constexpr std::size_t kVariants = 3;
using Table = std::array<std::array<PaintStyle, kVariants>, kRoles>;

// An opacity variable of the theme table ("1", ".85", "0.4").
double opacityValue(Theme t, std::string_view variable, double fallback) {
  const std::optional<std::string> v = themeValue(t, variable);
  const std::optional<double> n = v ? parseNumber(*v) : std::nullopt;
  return n ? *n : fallback;
}

PaintStyle build(Theme t, StyleRole role, StyleVariant variant) {
  PaintStyle s;
  const Rgba strokeColour = themeColour(t, "--stroke", {1, 1, 1, 1});
  const bool selected = variant == StyleVariant::Selected;
  const bool hovered = variant == StyleVariant::Hovered;
  switch (role) {
    case StyleRole::None:
    case StyleRole::ObjectGroup:
    case StyleRole::Pos:
    case StyleRole::Spin:
    case StyleRole::Guides:
    case StyleRole::LabelGroup:
    case StyleRole::Construction:
    case StyleRole::Curves:
    case StyleRole::Nodes:
    case StyleRole::RackFrame:
    case StyleRole::RackConstruction:
    case StyleRole::Chain:
    case StyleRole::LinkSymbol:
    case StyleRole::BeltEdge:
    case StyleRole::BeltBody:
    case StyleRole::Carrier:
    case StyleRole::Dimension:
    case StyleRole::RackFadeFill:
    case StyleRole::RackFadeLine:
      break;
    case StyleRole::BeltGroup: {
      const double base = opacityValue(t, "--belt-opacity", 1);
      s.opacity = selected ? opacityValue(t, "--belt-opacity-sel", base) : base;
      break;
    }
    case StyleRole::Body:
      s.fill = themeColour(t, selected ? "--gear-sel" : hovered ? "--gear-hover" : "--gear-fill");
      s.stroke = strokeColour;
      s.strokePx = 1;
      s.join = LineJoin::Round;
      s.evenOdd = true;
      break;
    case StyleRole::Hub:
      s.stroke = strokeColour;
      s.strokePx = 0.8;
      s.opacity = 0.75;
      s.pointer = false;
      break;
    case StyleRole::GuideRef:
    case StyleRole::GuideBase:
    case StyleRole::GuideTip:
    case StyleRole::GuideRoot:
      s.stroke = strokeColour;
      s.strokePx = 1;
      if (role == StyleRole::GuideRef) {
        s.opacity = 0.5;
        s.dashPx = {6, 4};
      } else if (role == StyleRole::GuideBase) {
        s.opacity = 0.3;
        s.dashPx = {2, 3};
      } else {
        s.opacity = 0.2;
        s.dashPx = {1, 3};
      }
      break;
    case StyleRole::CenterMark:
      s.stroke = strokeColour;
      s.strokePx = 1;
      s.opacity = 0.85;
      break;
    case StyleRole::Marker:
      s.fill = strokeColour;
      s.gripPx = 14;
      break;
    case StyleRole::PlanetMarker:
      s.fill = strokeColour;
      s.pointer = false;
      break;
    case StyleRole::Label:
      s.stroke = strokeColour;
      s.strokePx = 0.8;
      s.cap = LineCap::Square;
      break;
    case StyleRole::SegInvolute:
    case StyleRole::SegTrochoid:
    case StyleRole::SegFlank:
    case StyleRole::SegTipRoot:
    case StyleRole::SegRim:
      s.strokePx = 2.2;
      s.cap = LineCap::Round;
      s.stroke = parseColour(role == StyleRole::SegInvolute   ? "#2f7de1"
                             : role == StyleRole::SegTrochoid ? "#f08c1a"
                             : role == StyleRole::SegFlank    ? "#22b07d"
                                                              : "#9aa0a6");
      s.drawn = role != StyleRole::SegRim;
      break;
    case StyleRole::Handles:
      s.stroke = parseColour("#9b6bff");
      s.strokePx = 0.8;
      break;
    case StyleRole::Anchors:
      s.stroke = strokeColour;
      s.strokePx = 4;
      s.cap = LineCap::Round;
      break;
    case StyleRole::Ctrl:
      s.stroke = parseColour("#9b6bff");
      s.strokePx = 3.5;
      s.cap = LineCap::Round;
      break;
    case StyleRole::Arms:
      s.stroke = strokeColour;
      s.strokePx = 1;
      s.dashPx = {4, 3};
      s.cap = LineCap::Round;
      s.opacity = 0.55;
      break;
    case StyleRole::Link:
      s.fill = themeColour(t, selected ? "--chain-sel" : "--gear-fill");
      s.stroke = strokeColour;
      s.strokePx = 0.8;
      break;
    case StyleRole::BandEdge:
      s.stroke = strokeColour;
      s.strokePx = 2;
      break;
    case StyleRole::BandBody:
      // The band is drawn as the ring between its two edges, so the body fills it.
      s.fill = themeColour(t, "--belt");
      s.evenOdd = true;
      break;
    case StyleRole::BeltToothEdge:
      s.stroke = strokeColour;
      s.strokePx = 2;
      s.join = LineJoin::Round;
      break;
    case StyleRole::BeltToothBody:
      s.fill = themeColour(t, "--belt");
      break;
    case StyleRole::Stripe:
      // Each dash is its own piece travelling with the belt.
      s.fill = strokeColour;
      s.opacity = 0.35;
      break;
    case StyleRole::PitchPath:
      s.stroke = themeColour(t, "--accent");
      s.strokePx = 1;
      s.dashPx = {5, 4};
      s.opacity = 0.7;
      break;
    case StyleRole::DimConnection:
    case StyleRole::DimText:
      s.stroke = themeColour(t, "--dim");
      s.strokePx = 1;
      s.cap = LineCap::Round;
      s.join = LineJoin::Round;
      s.opacity = 0.75;
      if (role == StyleRole::DimConnection) s.dashPx = {4, 3};
      // Drawn over the objects; a press goes through to what lies beneath.
      s.pointer = false;
      break;
    case StyleRole::GridMajor:
    case StyleRole::GridMid:
    case StyleRole::GridMinor:
      s.stroke = themeColour(t, "--grid");
      s.opacity = 0.2;
      s.strokePx = role == StyleRole::GridMajor ? 1 : role == StyleRole::GridMid ? 0.5 : 0.25;
      s.pointer = false;
      break;
    case StyleRole::GridRect:
      s.pointer = false;
      break;
    case StyleRole::Count:
      break;
  }
  // Only what is painted can be pressed: shapes with neither fill nor stroke (the grid rect
  // shows its pattern, which ignores the pointer) and groups take no press of their own.
  if (!s.fill && !s.stroke) s.pointer = false;
  return s;
}

const Table& tableOf(Theme theme) {
  static std::array<std::unique_ptr<Table>, 3> tables;
  std::unique_ptr<Table>& slot = tables[static_cast<std::size_t>(theme) % 3];
  if (!slot) {
    slot = std::make_unique<Table>();
    for (std::size_t r = 0; r < kRoles; ++r)
      for (std::size_t v = 0; v < kVariants; ++v)
        (*slot)[r][v] = build(theme, static_cast<StyleRole>(r), static_cast<StyleVariant>(v));
  }
  return *slot;
}

const SceneNode* objectOf(const SceneNode& node) {
  for (const SceneNode* n = &node; n; n = n->parent())
    if (n->role() == StyleRole::ObjectGroup) return n;
  return nullptr;
}

}  // namespace

Rgba themeColour(Theme theme, std::string_view variable, Rgba fallback) {
  const std::optional<std::string> v = themeValue(theme, variable);
  return v ? parseColour(*v, fallback) : fallback;
}

const PaintStyle& resolvedStyle(Theme theme, StyleRole role, StyleVariant variant) {
  return tableOf(theme)[static_cast<std::size_t>(role) % kRoles]
                       [static_cast<std::size_t>(variant) % kVariants];
}

Rgba stopColour(Theme theme, StopColour colour, StyleVariant variant) {
  const PaintStyle& body = resolvedStyle(theme, StyleRole::Body, variant);
  return colour == StopColour::Stroke ? *body.stroke : *body.fill;
}

StyleVariant variantOf(const SceneNode* obj, std::optional<int> hoveredId) {
  if (!obj) return StyleVariant::Normal;
  if (obj->selected()) return StyleVariant::Selected;
  if (hoveredId && obj->dataId() == hoveredId) return StyleVariant::Hovered;
  return StyleVariant::Normal;
}

PaintStyle paintStyle(const SceneNode& node, const StyleState& st) {
  const SceneNode* obj = objectOf(node);
  PaintStyle s = resolvedStyle(st.theme, node.role(), variantOf(obj, st.hoveredId));
  if (node.role() == StyleRole::ObjectGroup && node.dimmed()) s.opacity = 0.3;
  if (!st.animationStopped) s.gripPx = 0;
  if (node.evenOdd()) s.evenOdd = true;
  return s;
}

bool shownBySwitches(const SceneNode& node, DisplaySwitches switches, bool objectRelated) {
  if (node.hiddenBy() & switches) return false;
  if (node.onlyWhenRelated() && !objectRelated) return false;
  if (node.hiddenByCurvesAndNodes() && (switches & kHideCurves) && (switches & kHideNodes))
    return false;
  return true;
}

bool isDisplayed(const SceneNode& node, DisplaySwitches switches) {
  const SceneNode* obj = objectOf(node);
  const bool related = obj && obj->related();
  for (const SceneNode* n = &node; n; n = n->parent())
    if (!shownBySwitches(*n, switches, related)) return false;
  return true;
}

bool isDisplayed(const SceneNode& node, std::string_view rootClasses) {
  return isDisplayed(node, displaySwitches(rootClasses));
}

}  // namespace cw
