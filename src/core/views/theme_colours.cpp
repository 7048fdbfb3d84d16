// Colour variables of the light, blueprint and dark themes, and the CSS colour reader.
#include "core/views/theme_colours.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/common/numbers.h"

namespace cw {

const std::vector<ThemeVariable>& themeVariables() {
  static const std::vector<ThemeVariable> table = {
      {"--bg", "#f8f8f8", "#0071b8", "#222"},
      {"--screen", "#f8f8f8", "#0071b8", "#1c1c1c"},
      {"--fg", "#444", "#fefefe", "#ccc"},
      {"--ctrl", "#ddd", "#3f8fd0", "#444"},
      {"--ctrl-fg", "#444", "#fefefe", "#ccc"},
      {"--radio", "#ddd", "#377fc6", "#444"},
      {"--radio-sel", "#666", "#3f8fd0", "#888"},
      {"--radio-sel-fg", "#f8f8f8", "#fefefe", "#222"},
      {"--hover", "#444", "#fefefe", "#ccc"},
      {"--hover-fg", "#f8f8f8", "#0071b8", "#222"},
      {"--list", "rgba(68, 68, 68, .55)", "rgba(255, 255, 255, .55)", "#888"},
      {"--list-sel", "#444", "#fefefe", "#ccc"},
      {"--list-sel-fg", "#f8f8f8", "#0071b8", "#222"},
      {"--warn", "#9a6700", "#f5b301", "#f5b301"},
      {"--warn-sheet", "#f5b301", "#f5b301", "#f5b301"},
      {"--gear-fill", "rgba(238, 238, 238, .8)", "rgba(0, 113, 184, .8)", "rgba(48, 48, 48, .8)"},
      {"--gear-sel", "rgba(118, 202, 255, .5)", "rgba(51, 141, 204, .85)",
       "rgba(70, 130, 170, .55)"},
      {"--gear-hover", "rgba(118, 202, 255, .35)", "rgba(51, 141, 204, .6)",
       "rgba(70, 130, 170, .35)"},
      {"--gear-fill-3d", "rgba(238, 238, 238, .35)", nullptr, nullptr},
      {"--stroke", "#444", "#fefefe", "#ccc"},
      {"--grid", "#888", "#fff", "#888"},
      {"--accent", "#c0392b", "#ffd34d", "#e8664f"},
      {"--dim", "#444", "#fff", "#fff"},
      {"--belt", "rgb(238, 238, 238)", "#002850", "#0e0e0e"},
      {"--belt-opacity", ".4", ".85", nullptr},
      {"--belt-opacity-sel", ".75", nullptr, nullptr},
      {"--chain-sel", "rgba(238, 238, 238, .2)", "rgba(0, 113, 184, .2)", "rgba(48, 48, 48, .2)"},
  };
  return table;
}

std::optional<std::string> themeValue(Theme theme, std::string_view name) {
  for (const ThemeVariable& v : themeVariables()) {
    if (name != v.name) continue;
    const char* value = theme == Theme::Light  ? v.light
                        : theme == Theme::Dark ? v.dark
                                               : v.blueprint;
    if (!value) return std::nullopt;
    return std::string(value);
  }
  return std::nullopt;
}

const char* themeClass(Theme theme) {
  switch (theme) {
    case Theme::Light:
      return "light";
    case Theme::Dark:
      return "dark";
    case Theme::Blueprint:
      break;
  }
  return "blueprint";
}

namespace {

struct NamedColour {
  const char* name;
  unsigned rgb;
};

// The CSS named colours.
constexpr NamedColour kNames[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// A number with an optional "%" (of `full`) or angle unit, for the functional notations.
bool component(std::string_view s, double full, double& out, bool angle = false) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  double v = 0;
  const std::size_t read = readNumberPrefix(s, v);
  if (read == 0) return false;
  std::string unit(s.substr(read));
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  if (unit.empty())
    out = v;
  else if (unit == "%")
    out = v / 100 * full;
  else if (angle && unit == "deg")
    out = v;
  else if (angle && unit == "rad")
    out = v * 180 / 3.14159265358979323846;
  else if (angle && unit == "turn")
    out = v * 360;
  else if (angle && unit == "grad")
    out = v * 0.9;
  else
    return false;
  return true;
}

double hueToRgb(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

}  // namespace

Rgba parseColour(std::string_view input, Rgba fallback) {
  std::string s;
  for (char c : input) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(0, 1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (s.empty()) return fallback;
  const Rgba black{0, 0, 0, 1};
  if (s == "transparent") return {0, 0, 0, 0};
  if (s[0] == '#') {
    std::vector<int> d;
    for (std::size_t i = 1; i < s.size(); ++i) {
      const int v = hexDigit(s[i]);
      if (v < 0) return black;
      d.push_back(v);
    }
    if (d.size() == 3 || d.size() == 4) {
      Rgba c{d[0] * 17 / 255.0, d[1] * 17 / 255.0, d[2] * 17 / 255.0, 1};
      if (d.size() == 4) c.a = d[3] * 17 / 255.0;
      return c;
    }
    if (d.size() == 6 || d.size() == 8) {
      Rgba c{(d[0] * 16 + d[1]) / 255.0, (d[2] * 16 + d[3]) / 255.0, (d[4] * 16 + d[5]) / 255.0, 1};
      if (d.size() == 8) c.a = (d[6] * 16 + d[7]) / 255.0;
      return c;
    }
    return black;
  }
  const std::size_t open = s.find('(');
  if (open != std::string::npos && s.back() == ')') {
    const std::string fn = s.substr(0, open);
    std::string body = s.substr(open + 1, s.size() - open - 2);
    // Both the comma form and the space form with "/ alpha".
    for (char& c : body)
      if (c == ',' || c == '/') c = ' ';
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < body.size()) {
      while (i < body.size() && body[i] == ' ') ++i;
      const std::size_t j = std::min(body.find(' ', i), body.size());
      if (j > i) parts.push_back(body.substr(i, j - i));
      i = j;
    }
    if (parts.size() != 3 && parts.size() != 4) return black;
    double alpha = 1;
    if (parts.size() == 4 && !component(parts[3], 1, alpha)) return black;
    if (fn == "rgb" || fn == "rgba") {
      double c[3];
      for (int k = 0; k < 3; ++k)
        if (!component(parts[static_cast<std::size_t>(k)], 255, c[k])) return black;
      return {clamp01(c[0] / 255), clamp01(c[1] / 255), clamp01(c[2] / 255), clamp01(alpha)};
    }
    if (fn == "hsl" || fn == "hsla") {
      double h = 0, sat = 0, light = 0;
      if (!component(parts[0], 360, h, true) || !component(parts[1], 1, sat) ||
          !component(parts[2], 1, light))
        return black;
      h = std::fmod(std::fmod(h, 360) + 360, 360) / 360;
      sat = clamp01(sat);
      light = clamp01(light);
      const double q = light < 0.5 ? light * (1 + sat) : light + sat - light * sat;
      const double p = 2 * light - q;
      return {clamp01(hueToRgb(p, q, h + 1.0 / 3)), clamp01(hueToRgb(p, q, h)),
              clamp01(hueToRgb(p, q, h - 1.0 / 3)), clamp01(alpha)};
    }
    return black;
  }
  for (const NamedColour& n : kNames)
    if (s == n.name)
      return {((n.rgb >> 16) & 255) / 255.0, ((n.rgb >> 8) & 255) / 255.0, (n.rgb & 255) / 255.0,
              1};
  return black;
}

}  // namespace cw
