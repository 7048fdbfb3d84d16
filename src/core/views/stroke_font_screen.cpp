// Screen texts in the stroke font: normalisation and small vector images for the status
// line, the scale display and the panel title.
#include "core/views/stroke_font.h"

#include <algorithm>

#include "core/editor/utf8.h"

namespace cw {

namespace {

// Covers ASCII white space only; a no-break space, for example, is not trimmed around a middle
// dot.
bool isSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Draws every glyph at pen + x, with (ox, oy) the image position of font point (0, 0)
// and y flipped; returns the final pen.
double appendPath(ScenePath& path, std::string_view text, double scale, double spacing, double ox,
                  double oy) {
  double pen = 0;
  for (char32_t c : decodeUtf8(text)) {
    const Glyph* g = c == '%' ? &percentGlyph() : glyph(c);
    // A character without a glyph is skipped before the pen moves, so it leaves no gap.
    if (!g) continue;
    for (const Stroke& stroke : g->strokes) {
      for (size_t i = 0; i < stroke.size(); ++i) {
        // Image y grows downwards, so font heights are subtracted from oy; the pen is added before
        // scaling because it counts font units.
        const Point p{(stroke[i].x + pen) * scale + ox, oy - stroke[i].y * scale};
        if (i == 0)
          path.moveTo(p);
        else
          path.lineTo(p);
      }
    }
    // Spacing follows the last glyph too, so the returned pen lies beyond the drawn text and
    // callers must allow for it.
    pen += g->width + spacing;
  }
  return pen;
}

std::string withoutQuotes(std::string_view text) {
  std::string label;
  for (char c : text) {
    if (c != '"') label += c;
  }
  return label;
}

}  // namespace

std::string normaliseScreenText(std::string_view text) {
  std::string out;
  const std::vector<char32_t> chars = decodeUtf8(text);
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == '#') {
      out += '*';
    } else if (c == 0x00B0) {
      out += " deg";
    } else if (c == 0x00B7) {
      while (!out.empty() && isSpace(static_cast<unsigned char>(out.back()))) out.pop_back();
      out += " - ";
      while (i + 1 < chars.size() && isSpace(chars[i + 1])) ++i;
    } else {
      out += encodeUtf8(c);
    }
  }
  // Works on bytes and changes only a to z, which leaves the bytes of multi-byte UTF-8 characters
  // intact.
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

ScreenTextImage screenText(std::string_view text) {
  ScreenTextImage image;
  // Font height 8 lands on y 0.5 and height 0 on 8.5, the centres of the first and last of the
  // nine pixel rows.
  const double pen = appendPath(image.path, text, 1, 2, 0.5, 8.5);
  // For "A" the pen ends at 4 + 2 = 6, giving a width of 6; empty text would give -1, so the clamp
  // leaves an image one pixel wide.
  image.width = static_cast<int>(std::max(0.0, pen - 1)) + 1;
  image.height = 9;
  image.lineWidth = 1;
  image.label = withoutQuotes(text);
  return image;
}

ScreenTextImage titleText(std::string_view text) {
  ScreenTextImage image;
  // The 2.5 offset is half the line width: height 8 maps to 42.5 - 40 = 2.5 and height 0 to 42.5,
  // so the thick lines stay within the 45 rows.
  appendPath(image.path, text, 5, 2, 2.5, 42.5);
  image.width = static_cast<int>(textLines(text, 5, 2).width) + 5;
  image.height = 45;
  image.lineWidth = 5;
  image.label = withoutQuotes(text);
  return image;
}

std::vector<StatusImage> statusImages(std::string_view text, std::string_view hint) {
  std::vector<StatusImage> images;
  size_t start = 0;
  // The comparison includes the end, so empty text still yields one image and a trailing newline
  // yields an empty last one.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    images.push_back(
        {screenText(normaliseScreenText(text.substr(start, end - start))), false, 0.75});
    start = end + 1;
  }
  if (!hint.empty()) images.push_back({screenText(normaliseScreenText(hint)), true, 0.45});
  return images;
}

}  // namespace cw
