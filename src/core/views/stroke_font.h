// The single-stroke vector font every text drawn as geometry uses: glyph decoding,
// layout on a line and along an arc, and small images of screen texts.
#pragma once

#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "core/views/scene_path.h"

namespace cw {

struct StrokePoint {
  double x = 0;
  double y = 0;
};
using Stroke = std::vector<StrokePoint>;

// A font as its three strings: the character set, the point pool (two digits per point,
// x then y) and one word per character (the width digit, then pool letters A–Z for
// points 0–25 and a–z for 26–51, "/" starting a new stroke).
struct StrokeFont {
  std::string_view characters;
  std::string_view pool;
  std::string_view words;
};

struct Glyph {
  int width = 0;
  std::vector<Stroke> strokes;
};

// The application's font.
const StrokeFont& strokeFont();

// The glyphs of a font, one per character of its set, in set order. Points naming no
// pool entry are left out, so a damaged table still decodes.
std::vector<Glyph> decodeStrokeFont(const StrokeFont& font);

// The glyph of a character (its last occurrence in the set); a space is 3 wide without
// strokes; any other character has none (null).
const Glyph* glyph(char32_t character);

// The percent sign, which the character set lacks, for screen texts.
const Glyph& percentGlyph();

struct TextLayout {
  double width = 0;  // final pen position − 1, 0 for an empty layout
  std::vector<Stroke> strokes;
};

// The text's glyphs side by side from x = 0; characters without a glyph take no room.
TextLayout layoutText(std::string_view text, double spacing = 1);

struct TextLines {
  double width = 0;
  double height = 0;
  std::vector<Stroke> strokes;
};

// The layout with every coordinate multiplied by `scale`; 8 units high.
TextLines textLines(std::string_view text, double scale, double spacing = 2);

struct ArcOptions {
  double spacing = 2;
  double largestAngle = 300 * std::numbers::pi / 180;
  double centreAngle = std::numbers::pi / 2;
};

struct ArcText {
  std::vector<Stroke> strokes;  // millimetres about the circle's centre, y up
  double angularLength = 0;     // radians
};

// The text bent along a circle: centred on the centre angle, running clockwise, its
// mid-capital line (font height 5) on the base radius and its tops outward.
ArcText textOnArc(std::string_view text, double radius, double size,
                  const ArcOptions& options = {});

struct TextExtent {
  double ymin = 2;
  double ymax = 8;
};

// The lowest and highest font heights of the text's strokes; 2 to 8 without strokes.
TextExtent textExtent(std::string_view text);

// "#" → "*", "°" → " deg", "·" with the white space around it → " - ", then upper case.
std::string normaliseScreenText(std::string_view text);

// A small vector image of a text: one path of all strokes, drawn without fill in the
// theme's foreground colour with square caps and a miter limit of 2.
struct ScreenTextImage {
  int width = 1;
  int height = 9;
  ScenePath path;  // a move to each stroke's start, a line to each further point
  double lineWidth = 1;
  std::string label;  // accessible label: the text without double quotes
};

// At one pixel per font unit and letter spacing 2, one-pixel lines on pixel centres.
ScreenTextImage screenText(std::string_view text);

// One half of the panel title: scale 5, spacing 2, line width 5, 45 pixels high.
ScreenTextImage titleText(std::string_view text);

struct StatusImage {
  ScreenTextImage image;
  bool hint = false;
  double opacity = 0.75;  // 0.45 for the hint
};

// Each line of the status text normalised and rendered, then the hint when not empty.
std::vector<StatusImage> statusImages(std::string_view text, std::string_view hint);

}  // namespace cw
