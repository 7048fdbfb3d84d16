// The single-stroke vector font every text drawn as geometry uses: glyph decoding,
// layout on a line and along an arc.
#include "core/views/stroke_font.h"

#include <algorithm>
#include <cmath>

#include "core/editor/utf8.h"

namespace cw {

namespace {

// Decodes a compact stroke font and lays out text as polylines. The font's words, one per
// character, name points of a shared pool by letter; decodeStrokeFont turns them into glyphs,
// which are decoded on first use and kept, so the pointers glyph returns stay valid. layoutText
// places those glyphs along a line in font units, and textLines, textOnArc and textExtent each
// start from its result to scale, bend or measure it.
int poolIndex(char letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return 26 + (letter - 'a');
  return -1;
}

std::vector<StrokePoint> decodePool(std::string_view pool) {
  std::vector<StrokePoint> points;
  // Each point is two characters, x then y, as offsets from '0': "35" is (3, 5). An odd character
  // at the end is ignored.
  for (size_t i = 0; i + 1 < pool.size(); i += 2) {
    points.push_back({static_cast<double>(pool[i] - '0'), static_cast<double>(pool[i + 1] - '0')});
  }
  return points;
}

Glyph decodeWord(std::string_view word, const std::vector<StrokePoint>& pool) {
  Glyph glyph;
  if (word.empty()) return glyph;
  // The leading digit is the width and the letters after it are points: "3AB/C" is 3 wide with a
  // stroke from A to B and a separate one holding only C.
  if (word[0] >= '0' && word[0] <= '9') glyph.width = word[0] - '0';
  Stroke stroke;
  auto finish = [&] {
    // Empty strokes are never stored, which textOnArc relies on when it reads stroke[0].
    if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
    stroke.clear();
  };
  for (size_t i = 1; i < word.size(); ++i) {
    if (word[i] == '/') {
      finish();
      continue;
    }
    const int index = poolIndex(word[i]);
    if (index >= 0 && static_cast<size_t>(index) < pool.size()) stroke.push_back(pool[index]);
  }
  finish();
  return glyph;
}

const std::vector<Glyph>& decodedGlyphs() {
  static const std::vector<Glyph> glyphs = decodeStrokeFont(strokeFont());
  return glyphs;
}

// Code point → glyph index, filled once; the set is ASCII.
const std::vector<int>& glyphIndex() {
  static const std::vector<int> index = [] {
    std::vector<int> table(128, -1);
    const std::string_view set = strokeFont().characters;
    const size_t count = std::min(set.size(), decodedGlyphs().size());
    for (size_t i = 0; i < count; ++i) {
      const auto c = static_cast<unsigned char>(set[i]);
      if (c < 128) table[c] = static_cast<int>(i);  // later occurrences win
    }
    return table;
  }();
  return index;
}

}  // namespace

std::vector<Glyph> decodeStrokeFont(const StrokeFont& font) {
  const std::vector<StrokePoint> pool = decodePool(font.pool);
  std::vector<Glyph> glyphs;
  size_t start = 0;
  // The <= lets an empty last word still count as a glyph, so words and characters stay in step.
  while (start <= font.words.size() && glyphs.size() < font.characters.size()) {
    size_t end = font.words.find(' ', start);
    if (end == std::string_view::npos) end = font.words.size();
    glyphs.push_back(decodeWord(font.words.substr(start, end - start), pool));
    start = end + 1;
  }
  // Characters left without a word get blank glyphs, so there is one glyph per character.
  glyphs.resize(font.characters.size());
  return glyphs;
}

const Glyph* glyph(char32_t character) {
  static const Glyph space{3, {}};
  if (character < 128) {
    const int index = glyphIndex()[character];
    if (index >= 0) return &decodedGlyphs()[static_cast<size_t>(index)];
  }
  // Used only when the font itself has no entry for the space; other unknown characters give null.
  if (character == ' ') return &space;
  return nullptr;
}

TextLayout layoutText(std::string_view text, double spacing) {
  TextLayout layout;
  double pen = 0;
  for (char32_t c : decodeUtf8(text)) {
    const Glyph* g = glyph(c);
    // Unknown characters are skipped without moving the pen, so they leave no gap.
    if (!g) continue;
    for (const Stroke& stroke : g->strokes) {
      Stroke moved = stroke;
      for (StrokePoint& p : moved) p.x += pen;
      layout.strokes.push_back(std::move(moved));
    }
    pen += g->width + spacing;
  }
  layout.width = pen == 0 ? 0 : pen - 1;
  return layout;
}

TextLines textLines(std::string_view text, double scale, double spacing) {
  TextLayout layout = layoutText(text, spacing);
  TextLines lines;
  lines.width = layout.width * scale;
  // The height is fixed at 8 font units, whatever the letters in the text; textExtent gives the
  // range really used.
  lines.height = 8 * scale;
  for (Stroke& stroke : layout.strokes) {
    for (StrokePoint& p : stroke) p = {p.x * scale, p.y * scale};
  }
  lines.strokes = std::move(layout.strokes);
  return lines;
}

ArcText textOnArc(std::string_view text, double radius, double size, const ArcOptions& options) {
  const TextLayout layout = layoutText(text, options.spacing);
  const double total = layout.width;
  const double outer = radius + 2 * size;
  double unitAngle = size / outer;
  double length = total * unitAngle;
  // Text too long for the allowed angle is shrunk as a whole. With radius 10, size 1 and a width
  // of 24, outer is 12 and length 2; a limit of 1 gives unitAngle 1/24 and size 0.5.
  if (length > options.largestAngle) {
    length = options.largestAngle;
    unitAngle = length / total;
    size = outer * unitAngle;
  }
  // Recomputed from the possibly reduced size so that outer stays put: in that example base moves
  // from 10 to 11.
  const double base = outer - 2 * size;
  // One font unit outward equals one unit of arc at base, so letters keep their proportions there.
  const double radial = base * unitAngle;
  auto place = [&](double x, double y) {
    // The angle falls as x grows, so the text runs clockwise, centred on centreAngle. Points at y
    // = 5 lie on the base circle.
    const double angle = options.centreAngle + length / 2 - x * unitAngle;
    const double r = (y - 5) * radial + base;
    return StrokePoint{r * std::cos(angle), r * std::sin(angle)};
  };
  ArcText arc;
  arc.angularLength = length;
  for (const Stroke& stroke : layout.strokes) {
    Stroke bent;
    bent.push_back(place(stroke[0].x, stroke[0].y));
    for (size_t i = 1; i < stroke.size(); ++i) {
      const StrokePoint a = stroke[i - 1];
      const StrokePoint b = stroke[i];
      // Cut along x so that horizontal strokes follow the circle.
      const int steps = std::max(1, static_cast<int>(std::lround(std::fabs(b.x - a.x))));
      // A stroke 4 units wide becomes 4 short chords, while a vertical one stays a single radial
      // segment.
      for (int k = 1; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        bent.push_back(place(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
      }
    }
    arc.strokes.push_back(std::move(bent));
  }
  return arc;
}

TextExtent textExtent(std::string_view text) {
  const TextLayout layout = layoutText(text, 2);
  bool any = false;
  TextExtent extent;
  for (const Stroke& stroke : layout.strokes) {
    for (const StrokePoint& p : stroke) {
      // The first point sets both limits; starting from the default values would wrongly pull them
      // into the range.
      extent.ymin = any ? std::min(extent.ymin, p.y) : p.y;
      extent.ymax = any ? std::max(extent.ymax, p.y) : p.y;
      any = true;
    }
  }
  return any ? extent : TextExtent{};
}

}  // namespace cw
