// Draws the whole stroke font to a greyscale PGM image: every glyph large on its grid,
// sample labels at the sizes the application uses, labels along an arc and screen text
// images. Rasterisers of its own keep it free of SVG readers.
//
//   font_specimen > specimen.pgm
//   font_specimen --screen "183T 372% 0.5 mm" [ZOOM] > status.pgm
//
// The second form draws one status line as the status band does (normalised, one pixel per
// font unit, antialiased), each pixel enlarged to ZOOM × ZOOM (8 unless given).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../tests/core/views/stroke_font_raster.h"
#include "core/views/stroke_font.h"

namespace {

struct Canvas {
  int width;
  int height;
  std::vector<double> ink;  // 0 paper … 1 black

  Canvas(int w, int h) : width(w), height(h), ink(static_cast<size_t>(w) * h, 0) {}

  void plot(int x, int y, double value) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    double& cell = ink[static_cast<size_t>(y) * width + x];
    cell = std::max(cell, value);
  }

  // An anti-aliased line of the given width with round ends, at `value` darkness.
  void line(double x0, double y0, double x1, double y1, double w, double value) {
    const double r = w / 2;
    const int xa = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
    const int xb = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
    const int ya = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
    const int yb = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    for (int y = ya; y <= yb; ++y) {
      for (int x = xa; x <= xb; ++x) {
        const double px = x + 0.5 - x0;
        const double py = y + 0.5 - y0;
        const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(px - t * dx, py - t * dy);
        const double cover = std::clamp(r + 0.5 - d, 0.0, 1.0);
        if (cover > 0) plot(x, y, cover * value);
      }
    }
  }

  void stroke(const cw::Stroke& s, double ox, double oy, double scale, double w, double value) {
    if (s.size() == 1)
      line(ox + s[0].x * scale, oy - s[0].y * scale, ox + s[0].x * scale, oy - s[0].y * scale, w,
           value);
    for (size_t i = 1; i < s.size(); ++i) {
      line(ox + s[i - 1].x * scale, oy - s[i - 1].y * scale, ox + s[i].x * scale,
           oy - s[i].y * scale, w, value);
    }
  }

  void write(std::FILE* out) const {
    std::fprintf(out, "P5\n%d %d\n255\n", width, height);
    for (double v : ink) std::fputc(static_cast<int>(std::lround(255 * (1 - v))), out);
  }
};

void text(Canvas& c, const std::string& s, double ox, double baseline, double scale, double w) {
  // The font's base line is y = 2.
  for (const cw::Stroke& stroke : cw::layoutText(s, 2).strokes) {
    c.stroke(stroke, ox, baseline + 2 * scale, scale, w, 1);
  }
}

// Draws a screen text image antialiased by the share of each pixel its strokes cover, `zoom`
// times enlarged without smoothing; `paper` tints the image's box.
void screenImage(Canvas& c, const cw::ScreenTextImage& image, int ox, int oy, int zoom,
                 double paper = 0.06) {
  const cw::raster::Coverage small = cw::raster::rasterise(image);
  for (int y = 0; y < small.height * zoom; ++y) {
    for (int x = 0; x < small.width * zoom; ++x) {
      c.plot(ox + x, oy + y, std::max(small.at(x / zoom, y / zoom), paper));
    }
  }
}

// One status line, with a margin of a pixel, on white.
int statusLine(const char* text, int zoom) {
  const cw::ScreenTextImage image = cw::statusImages(text, "").front().image;
  Canvas c((image.width + 2) * zoom, (image.height + 2) * zoom);
  screenImage(c, image, zoom, zoom, zoom, 0);
  c.write(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--screen") == 0) {
    const int zoom = argc >= 4 ? std::atoi(argv[3]) : 8;
    if (zoom < 1 || zoom > 64) {
      std::fprintf(stderr, "font_specimen: ZOOM is 1 to 64\n");
      return 2;
    }
    return statusLine(argv[2], zoom);
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: font_specimen | font_specimen --screen TEXT [ZOOM]\n");
    return 2;
  }
  const int cell = 110;
  const double unit = 10;
  const int perRow = 12;
  const std::string set = std::string(cw::strokeFont().characters) + "% ";
  const int glyphRows = static_cast<int>((set.size() + perRow - 1) / perRow);
  Canvas c(20 + perRow * cell, 20 + glyphRows * cell + 1000);
  int index = 0;
  for (char ch : set) {
    const double ox = 20 + (index % perRow) * cell;
    const double oy = 20 + (index / perRow) * cell + 8 * unit;  // font y = 0
    for (int y = 0; y <= 8; ++y) {
      c.line(ox, oy - y * unit, ox + 6 * unit, oy - y * unit, 1, y == 2 || y == 8 ? 0.35 : 0.12);
    }
    for (int x = 0; x <= 6; ++x) c.line(ox + x * unit, oy, ox + x * unit, oy - 8 * unit, 1, 0.12);
    const cw::Glyph* g = ch == '%' ? &cw::percentGlyph() : cw::glyph(static_cast<char32_t>(ch));
    if (g) {
      c.line(ox + g->width * unit, oy + 5, ox + g->width * unit, oy - 8 * unit - 5, 1, 0.5);
      for (const cw::Stroke& s : g->strokes) c.stroke(s, ox, oy, unit, 3, 1);
    }
    ++index;
  }
  double y = 20 + glyphRows * cell + 10;
  const std::string samples[] = {
      "*1 M2 N=15 D=30mm PA=20",
      "*1 N=15 Pitch D=1.181 P=12.7 PA=20",
      "Planetary Gearset - *5 Ring - M2 N=30 D=60mm PA=20",
      "The quick brown fox jumps over the lazy dog; 0123456789 <a/b> x:y,z.",
      "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
  };
  for (double scale : {5.0, 2.0, 1.4}) {
    for (const std::string& s : samples) {
      y += 8 * scale;
      text(c, s, 20, y - 2 * scale, scale, scale >= 5 ? 1.6 : 1.0);
      y += 3 * scale + 4;
    }
    y += 8;
  }
  // Wheel labels along arcs, as on the stage, at 10 px per mm.
  const double cx = 230;
  const double cy = y + 200;
  for (double r : {12.5, 17.0}) {
    for (int k = 0; k < 720; ++k) {
      const double a = k * std::numbers::pi / 360;
      c.plot(static_cast<int>(cx + 10 * r * std::cos(a)),
             static_cast<int>(cy - 10 * r * std::sin(a)), 0.3);
    }
  }
  for (const cw::Stroke& s : cw::textOnArc("*1 M2 N=15 D=30mm PA=20", 8.3, 0.467).strokes) {
    c.stroke(s, cx, cy, 10, 1.2, 1);
  }
  for (const cw::Stroke& s : cw::textOnArc("*6 N=18/12 P=6.35 mm", 14.2, 0.9).strokes) {
    c.stroke(s, cx, cy, 10, 1.2, 1);
  }
  // Screen text images at their own size and four times enlarged.
  int sy = static_cast<int>(y) + 20;
  for (const char* s : {"SCALE 100%", "*3 - 20 DEG", "X 12.5 MM  Y -3.25 MM", "COGWRIGHT"}) {
    const cw::ScreenTextImage image = cw::screenText(s);
    screenImage(c, image, 480, sy, 1);
    screenImage(c, image, 480, sy + 16, 4);
    sy += 16 + 4 * 9 + 16;
  }
  c.write(stdout);
  return 0;
}
