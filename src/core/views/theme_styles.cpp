// The style table of the 2D scene and the display-switch filter.
#include "core/views/theme_styles.h"

#include <array>
#include <memory>

namespace cw {

namespace {

// Count closes the enumeration and so gives the number of rows; it must stay the last role.
constexpr std::size_t kRoles = static_cast<std::size_t>(StyleRole::Count);
// One column per StyleVariant value. A new variant needs this raised, or the modulo in
// resolvedStyle would fold it onto an existing column.
constexpr std::size_t kVariants = 3;
using Table = std::array<std::array<PaintStyle, kVariants>, kRoles>;

// The construction colours, the same in every theme.
constexpr Rgba kInvolute = rgb8(47, 125, 225);
constexpr Rgba kTrochoid = rgb8(240, 140, 26);
constexpr Rgba kFlank = rgb8(34, 176, 125);
constexpr Rgba kTipRoot = rgb8(154, 160, 166);
constexpr Rgba kHandles = rgb8(155, 107, 255);

// Computes one table cell. Each case sets only what differs from PaintStyle's defaults, so a role
// that just breaks ends up with no paint, full opacity and, through the last test, no pointer. The
// switch has no default label, which lets a compiler warn when a new role is not handled.
PaintStyle build(Theme t, StyleRole role, StyleVariant variant) {
  PaintStyle s;
  const ThemeColours& c = themeColours(t);
  const Rgba strokeColour = c.stroke;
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
    case StyleRole::MeshOverlay:
    case StyleRole::RackFadeFill:
    case StyleRole::RackFadeLine:
      break;
    // Only the group's opacity is set here; the pieces inside carry their own paint, and the group
    // opacity applies to them together.
    case StyleRole::BeltGroup: {
      s.opacity = selected ? c.beltOpacitySelected : c.beltOpacity;
      break;
    }
    // Body must keep both a fill and a stroke in every variant, because stopColour dereferences
    // the two without checking.
    case StyleRole::Body:
      s.fill = selected ? c.gearSelected : hovered ? c.gearHovered : c.gearFill;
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
      // The three dash patterns and falling opacities tell the circles apart although they share
      // one colour: reference strongest, base weaker, tip and root weakest.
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
      // Stored for every lookup, but paintStyle sets it back to 0 while the animation runs.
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
      s.stroke = role == StyleRole::SegInvolute   ? kInvolute
                 : role == StyleRole::SegTrochoid ? kTrochoid
                 : role == StyleRole::SegFlank    ? kFlank
                                                  : kTipRoot;
      // The rim shares the last colour of the chain above, yet is flagged as not painted, so that
      // colour does not show.
      s.drawn = role != StyleRole::SegRim;
      break;
    case StyleRole::Handles:
      s.stroke = kHandles;
      s.strokePx = 0.8;
      break;
    case StyleRole::Anchors:
      s.stroke = strokeColour;
      s.strokePx = 4;
      s.cap = LineCap::Round;
      break;
    case StyleRole::Ctrl:
      s.stroke = kHandles;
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
      // Hovering has no colour of its own here: a hovered link keeps the normal fill, unlike a
      // gear body.
      s.fill = selected ? c.chainSelected : c.gearFill;
      s.stroke = strokeColour;
      s.strokePx = 0.8;
      break;
    case StyleRole::BandEdge:
      s.stroke = strokeColour;
      s.strokePx = 2;
      break;
    case StyleRole::BandBody:
      // The band is drawn as the ring between its two edges, so the body fills it.
      s.fill = c.belt;
      s.evenOdd = true;
      break;
    case StyleRole::BeltToothEdge:
      s.stroke = strokeColour;
      s.strokePx = 2;
      s.join = LineJoin::Round;
      break;
    case StyleRole::BeltToothBody:
      s.fill = c.belt;
      break;
    case StyleRole::Stripe:
      // Each dash is its own piece travelling with the belt.
      s.fill = strokeColour;
      s.opacity = 0.35;
      break;
    case StyleRole::PitchPath:
      s.stroke = c.accent;
      s.strokePx = 1;
      s.dashPx = {5, 4};
      s.opacity = 0.7;
      break;
    case StyleRole::DimConnection:
    case StyleRole::DimText:
      s.stroke = c.dimension;
      s.strokePx = 1;
      s.cap = LineCap::Round;
      s.join = LineJoin::Round;
      s.opacity = 0.75;
      // Only the connecting line is dashed; dashes would break up the short strokes of the text.
      if (role == StyleRole::DimConnection) s.dashPx = {4, 3};
      // Drawn over the objects; a press goes through to what lies beneath.
      s.pointer = false;
      break;
    case StyleRole::LineOfAction:
      s.stroke = c.accent;
      s.strokePx = 1.5;
      s.opacity = 0.85;
      s.pointer = false;
      break;
    case StyleRole::Contacts:
      s.stroke = c.accent;
      s.strokePx = 8;
      s.cap = LineCap::Round;
      s.pointer = false;
      break;
    case StyleRole::GridMajor:
    case StyleRole::GridMid:
    case StyleRole::GridMinor:
      s.stroke = c.grid;
      s.opacity = 0.2;
      // The grid levels differ by width alone, each half the one before: 1, 0.5 and 0.25 pixels.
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

// Builds a theme's whole table on its first request and keeps it. The tables sit behind pointers
// that are never reset, so references handed out by resolvedStyle stay valid when another theme is
// built later.
const Table& tableOf(Theme theme) {
  static std::array<std::unique_ptr<Table>, 3> tables;
  std::unique_ptr<Table>& slot = tables[static_cast<std::size_t>(theme) % 3];
  if (!slot) {
    slot = std::make_unique<Table>();
    // Fills every role and variant at once, so later lookups need no test for a missing cell.
    for (std::size_t r = 0; r < kRoles; ++r)
      for (std::size_t v = 0; v < kVariants; ++v)
        (*slot)[r][v] = build(theme, static_cast<StyleRole>(r), static_cast<StyleVariant>(v));
  }
  return *slot;
}

// Walks up from the node itself, so an object group counts as its own object. Nodes outside any
// object give null, which variantOf treats as Normal and isDisplayed as not related.
const SceneNode* objectOf(const SceneNode& node) {
  for (const SceneNode* n = &node; n; n = n->parent())
    if (n->role() == StyleRole::ObjectGroup) return n;
  return nullptr;
}

}  // namespace

// The modulo keeps odd values inside the table instead of reading past it: StyleRole::Count, for
// example, wraps to row 0. The result refers to the shared table, so a caller that wants changes
// has to copy it, as paintStyle does.
const PaintStyle& resolvedStyle(Theme theme, StyleRole role, StyleVariant variant) {
  return tableOf(theme)[static_cast<std::size_t>(role) % kRoles]
                       [static_cast<std::size_t>(variant) % kVariants];
}

// Gradient stops borrow the Body row, so a gradient follows the theme, selection and hover colours
// of a plain gear body.
Rgba stopColour(Theme theme, StopColour colour, StyleVariant variant) {
  const PaintStyle& body = resolvedStyle(theme, StyleRole::Body, variant);
  return colour == StopColour::Stroke ? *body.stroke : *body.fill;
}

StyleVariant variantOf(const SceneNode* obj, std::optional<int> hoveredId) {
  if (!obj) return StyleVariant::Normal;
  // Tested before hovering, so a selected object keeps its selected look under the pointer.
  if (obj->selected()) return StyleVariant::Selected;
  // With no hovered id the comparison is not reached, so nothing can turn Hovered by accident.
  if (hoveredId && obj->dataId() == hoveredId) return StyleVariant::Hovered;
  return StyleVariant::Normal;
}

PaintStyle paintStyle(const SceneNode& node, const StyleState& st) {
  const SceneNode* obj = objectOf(node);
  // Taken as a copy, since the adjustments below belong to this node and moment and must not reach
  // the cached table.
  PaintStyle s = resolvedStyle(st.theme, node.role(), variantOf(obj, st.hoveredId));
  // Applied to the group alone. The painter multiplies group opacities on its way down, so
  // repeating 0.3 on the children would fade them twice, to 0.09.
  if (node.role() == StyleRole::ObjectGroup && node.dimmed()) s.opacity = 0.3;
  if (!st.animationStopped) s.gripPx = 0;
  // A node can switch the even-odd rule on but not off; a role that already has it, such as Body,
  // keeps it.
  if (node.evenOdd()) s.evenOdd = true;
  return s;
}

bool shownBySwitches(const SceneNode& node, DisplaySwitches switches, bool objectRelated) {
  // Both sides are bit sets; one switch in common is enough to hide the node.
  if (node.hiddenBy() & switches) return false;
  if (node.onlyWhenRelated() && !objectRelated) return false;
  // Needs both switches set: with only curves or only nodes hidden, the node still has something
  // to show.
  if (node.hiddenByCurvesAndNodes() && (switches & kHideCurves) && (switches & kHideNodes))
    return false;
  return true;
}

bool isDisplayed(const SceneNode& node, DisplaySwitches switches) {
  const SceneNode* obj = objectOf(node);
  // Relatedness is read once from the nearest object group and used for the node and all its
  // ancestors; without an object it counts as false.
  const bool related = obj && obj->related();
  for (const SceneNode* n = &node; n; n = n->parent())
    if (!shownBySwitches(*n, switches, related)) return false;
  return true;
}

}  // namespace cw
