// The style table of the 2D scene and the display-switch filter.
#include "core/views/theme_styles.h"

#include <algorithm>
#include <cstdlib>

namespace cw {

namespace {

bool hasWord(std::string_view list, std::string_view word) {
  std::size_t i = 0;
  while (i <= list.size()) {
    const std::size_t j = std::min(list.find(' ', i), list.size());
    if (list.substr(i, j - i) == word) return true;
    i = j + 1;
  }
  return false;
}

const SceneNode* ancestorWith(const SceneNode& node, std::string_view cls) {
  for (const SceneNode* n = node.parent(); n; n = n->parent())
    if (n->hasClass(cls)) return n;
  return nullptr;
}

const SceneNode* objectOf(const SceneNode& node) {
  if (node.hasClass("obj")) return &node;
  return ancestorWith(node, "obj");
}

// "url(#id)" → "id".
std::string urlId(const std::string& text) {
  if (text.rfind("url(#", 0) == 0 && text.size() > 6) return text.substr(5, text.size() - 6);
  return {};
}

double numberAttr(const SceneNode& n, std::string_view name, double fallback) {
  const std::string* v = n.attr(name);
  if (!v) return fallback;
  std::string text = *v;
  if (text.size() > 2 && text.compare(text.size() - 2, 2, "px") == 0) text.resize(text.size() - 2);
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? fallback : d;
}

}  // namespace

Rgba themeColour(Theme theme, std::string_view variable, Rgba fallback) {
  const std::optional<std::string> v = themeValue(theme, variable);
  return v ? parseColour(*v, fallback) : fallback;
}

PaintStyle paintStyle(const SceneNode& node, const StyleState& st) {
  PaintStyle s;
  const Theme t = st.theme;
  const Rgba strokeColour = themeColour(t, "--stroke", {1, 1, 1, 1});
  const SceneNode* obj = objectOf(node);
  const bool selected = obj && obj->hasClass("selected");
  bool hovered = false;
  if (obj && st.hoveredId) hovered = obj->attrOr("data-id") == std::to_string(*st.hoveredId);

  if (node.kind() == NodeKind::Group || node.kind() == NodeKind::Svg ||
      node.kind() == NodeKind::Defs) {
    s.pointer = node.kind() != NodeKind::Defs;
    if (node.hasClass("obj") && node.hasClass("dimmed")) s.opacity = 0.3;
    if (node.hasClass("belt")) {
      const auto base = themeValue(t, "--belt-opacity");
      const auto sel = themeValue(t, "--belt-opacity-sel");
      const std::optional<std::string>& pick = (selected && sel) ? sel : base;
      s.opacity = pick ? std::strtod(pick->c_str(), nullptr) : 1;
    }
    if (node.hasClass("arms")) s.opacity = 0.55;
    return s;
  }

  const bool inGuides = ancestorWith(node, "guides") != nullptr;
  const bool inBeltBody = ancestorWith(node, "belt-body") != nullptr;
  const bool inBeltEdge = ancestorWith(node, "belt-edge") != nullptr;

  if (node.hasClass("body")) {
    s.fill = themeColour(t, selected ? "--gear-sel" : hovered ? "--gear-hover" : "--gear-fill");
    s.stroke = strokeColour;
    s.strokePx = 1;
    s.join = LineJoin::Round;
    s.evenOdd = true;
  } else if (node.hasClass("hub")) {
    s.stroke = strokeColour;
    s.strokePx = 0.8;
    s.opacity = 0.75;
    s.pointer = false;
  } else if (inGuides && (node.hasClass("ref") || node.hasClass("base") || node.hasClass("tip") ||
                          node.hasClass("root"))) {
    s.stroke = strokeColour;
    s.strokePx = 1;
    if (node.hasClass("ref")) {
      s.opacity = 0.5;
      s.dashPx = {6, 4};
    } else if (node.hasClass("base")) {
      s.opacity = 0.3;
      s.dashPx = {2, 3};
    } else {
      s.opacity = 0.2;
      s.dashPx = {1, 3};
    }
  } else if (node.hasClass("centermark")) {
    s.stroke = strokeColour;
    s.strokePx = 1;
    s.opacity = 0.85;
  } else if (node.hasClass("firstmarker")) {
    s.fill = strokeColour;
    const std::string member = node.attrOr("data-member");
    const bool planet = member.rfind("planet", 0) == 0;
    s.pointer = !planet;
    if (st.animationStopped && !planet) s.gripPx = 14;
  } else if (node.hasClass("label")) {
    s.stroke = strokeColour;
    s.strokePx = 0.8;
    s.cap = LineCap::Square;
  } else if (node.hasClass("seg")) {
    s.strokePx = 2.2;
    s.cap = LineCap::Round;
    const char* colour = "#9aa0a6";
    if (node.hasClass("involute")) colour = "#2f7de1";
    if (node.hasClass("trochoid")) colour = "#f08c1a";
    if (node.hasClass("flank") || node.hasClass("line")) colour = "#22b07d";
    s.stroke = parseColour(colour);
    if (node.hasClass("rim")) s.drawn = false;
  } else if (node.hasClass("handles")) {
    s.stroke = parseColour("#9b6bff");
    s.strokePx = 0.8;
  } else if (node.hasClass("anchors")) {
    s.stroke = strokeColour;
    s.strokePx = 4;
    s.cap = LineCap::Round;
  } else if (node.hasClass("ctrl")) {
    s.stroke = parseColour("#9b6bff");
    s.strokePx = 3.5;
    s.cap = LineCap::Round;
  } else if (node.hasClass("arms")) {
    s.stroke = strokeColour;
    s.strokePx = 1;
    s.dashPx = {4, 3};
    s.cap = LineCap::Round;
    s.opacity = 0.55;
  } else if (node.hasClass("link")) {
    s.fill = themeColour(t, selected ? "--chain-sel" : "--gear-fill");
    s.stroke = strokeColour;
    s.strokePx = 0.8;
  } else if (node.hasClass("band")) {
    const double band = numberAttr(node, "style:--band", numberAttr(node, "stroke-width", 0));
    if (inBeltEdge) {
      s.stroke = strokeColour;
      s.strokeWorld = band;
      s.strokePx = 2;
    } else {
      s.stroke = themeColour(t, "--belt");
      s.strokeWorld = band;
    }
  } else if (node.hasClass("belt-tooth")) {
    if (inBeltEdge) {
      s.stroke = strokeColour;
      s.strokePx = 2;
      s.join = LineJoin::Round;
    } else {
      s.fill = themeColour(t, "--belt");
    }
    (void)inBeltBody;
  } else if (node.hasClass("stripe")) {
    s.stroke = strokeColour;
    s.strokeWorld = numberAttr(node, "stroke-width", 0);
    s.dashWorld = {6, 6};
    s.opacity = 0.35;
  } else if (node.hasClass("pitch-path")) {
    s.stroke = themeColour(t, "--accent");
    s.strokePx = 1;
    s.dashPx = {5, 4};
    s.opacity = 0.7;
  } else if (node.hasClass("g-major") || node.hasClass("g-mid") || node.hasClass("g-minor")) {
    s.stroke = themeColour(t, "--grid");
    s.opacity = 0.2;
    s.strokePx = node.hasClass("g-major") ? 1 : node.hasClass("g-mid") ? 0.5 : 0.25;
    s.pointer = false;
  } else if (node.id() == "gridrect") {
    s.fillRef = "gridpattern";
    s.pointer = false;
  }

  // Thin decoration lines never take a press from the shapes under them (a wheel's guide
  // circle crosses its neighbour's tooth-0 marker at the mesh).
  if (!s.fill && s.fillRef.empty() && !node.hasClass("band") && !node.hasClass("belt-tooth"))
    s.pointer = false;

  // Paint servers written on the element (the rack window's fades) replace the table.
  if (const std::string* f = node.attr("fill")) {
    const std::string id = urlId(*f);
    if (!id.empty()) s.fillRef = id;
  }
  if (const std::string* k = node.attr("stroke")) {
    const std::string id = urlId(*k);
    if (!id.empty()) s.strokeRef = id;
  }
  return s;
}

bool isDisplayed(const SceneNode& node, std::string_view root) {
  for (const SceneNode* n = &node; n; n = n->parent()) {
    if (n->id() == "gridrect" && hasWord(root, "hide-grid")) return false;
    if (n->hasClass("guides") && hasWord(root, "hide-guides")) return false;
    if (n->hasClass("label") && hasWord(root, "hide-labels")) return false;
    if ((n->hasClass("centermark") || n->hasClass("firstmarker")) && hasWord(root, "hide-marks"))
      return false;
    if (n->hasClass("curves") && hasWord(root, "hide-curves")) return false;
    if (n->hasClass("nodes")) {
      if (hasWord(root, "hide-nodes")) return false;
      const SceneNode* obj = objectOf(*n);
      if (!obj || !obj->hasClass("related")) return false;
    }
    if (n->hasClass("mesh") && hasWord(root, "hide-loa")) return false;
    if (n->hasClass("rackconstruction") && hasWord(root, "hide-curves") &&
        hasWord(root, "hide-nodes"))
      return false;
  }
  return true;
}

}  // namespace cw
