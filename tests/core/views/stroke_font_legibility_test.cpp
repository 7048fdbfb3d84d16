// The stroke font at the status line's size: one pixel per font unit, one-pixel lines, the
// screen's antialiasing. Glyphs that read alike there make "183T" read as "188T".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/views/stroke_font.h"
#include "stroke_font_raster.h"

namespace cw {
namespace {

ScreenTextImage strokesImage(int width, int height, const std::vector<std::vector<Point>>& lines) {
  ScreenTextImage image;
  image.width = width;
  image.height = height;
  image.lineWidth = 1;
  image.path.appendPolylines(lines);
  return image;
}

// Rows of the coverage, "#" above 3/4, "+" above 1/2, "." above 0, for failure messages.
std::string coverageArt(const raster::Coverage& coverage) {
  std::string art;
  for (int y = 0; y < coverage.height; ++y) {
    for (int x = 0; x < coverage.width; ++x) {
      const double c = coverage.at(x, y);
      art += c > 0.75 ? '#' : c > 0.5 ? '+' : c > 0 ? '.' : ' ';
    }
    art += "|\n";
  }
  return art;
}

TEST(StrokeFontRaster, CoversSquareCappedMiteredStrokes) {
  // Whole pixels: a square-capped line on pixel centres fills the pixels it runs through
  // from edge to edge; a right-angled corner's miter fills the corner pixel.
  struct Case {
    const char* name;
    std::vector<std::vector<Point>> lines;
    std::vector<const char*> rows;  // '#' covered, ' ' clear
  };
  const Case cases[] = {
      {"across", {{{0.5, 1.5}, {3.5, 1.5}}}, {"     ", "#### ", "     "}},
      {"down", {{{1.5, 0.5}, {1.5, 2.5}}}, {" #   ", " #   ", " #   "}},
      {"corner", {{{0.5, 0.5}, {0.5, 2.5}, {3.5, 2.5}}}, {"#    ", "#    ", "#### "}},
      {"two strokes",
       {{{0.5, 0.5}, {1.5, 0.5}}, {{3.5, 2.5}, {4.5, 2.5}}},
       {"##   ", "     ", "   ##"}},
  };
  for (const Case& c : cases) {
    const raster::Coverage coverage = raster::rasterise(strokesImage(5, 3, c.lines));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_DOUBLE_EQ(coverage.at(x, y), c.rows[y][x] == '#' ? 1 : 0)
            << c.name << " at " << x << "," << y << "\n"
            << coverageArt(coverage);
  }
  // A 45° line through pixel centres, half a pixel wide either side: a pixel it runs through
  // loses the two corners beyond 1/√2 of its centre line, 2 · (1 − 1/√2)² / 2 ≈ 0.086, and an
  // end pixel also the corner its square cap cuts off, another 0.043; a pixel beside it gets
  // a corner triangle of a quarter.
  const raster::Coverage diagonal =
      raster::rasterise(strokesImage(5, 5, {{{1.5, 1.5}, {3.5, 3.5}}}));
  EXPECT_NEAR(diagonal.at(2, 2), 0.914, 0.03);
  EXPECT_NEAR(diagonal.at(1, 1), 0.871, 0.03);
  EXPECT_NEAR(diagonal.at(3, 3), 0.871, 0.03);
  for (const auto& [x, y] : {std::pair{2, 1}, {1, 2}, {3, 2}, {2, 3}})
    EXPECT_NEAR(diagonal.at(x, y), 0.25, 0.03) << x << "," << y;
  for (const auto& [x, y] : {std::pair{0, 0}, {4, 4}, {4, 0}, {0, 4}, {3, 1}})
    EXPECT_EQ(diagonal.at(x, y), 0) << x << "," << y;
  EXPECT_EQ(raster::differingPixels(diagonal, diagonal), 0);
}

// Each glyph drawn alone as the status line draws its text.
raster::Coverage statusGlyph(char c) { return raster::rasterise(screenText(std::string(1, c))); }

TEST(StrokeFontLegibility, DigitsAndLookAlikeLettersDifferInThreePixels) {
  // Counted are pixels whose coverages differ by more than half; two glyphs apart in fewer
  // than three of them read as one at a glance.
  std::vector<std::pair<char, char>> pairs;
  for (char a = '0'; a <= '9'; ++a)
    for (char b = static_cast<char>(a + 1); b <= '9'; ++b) pairs.emplace_back(a, b);
  for (const char* letters : {"5S", "0O", "0D", "1I", "17", "6b", "2Z", "8B"})
    pairs.emplace_back(letters[0], letters[1]);
  for (const auto& [a, b] : pairs) {
    ASSERT_NE(glyph(static_cast<char32_t>(a)), nullptr) << a;
    ASSERT_NE(glyph(static_cast<char32_t>(b)), nullptr) << b;
    const raster::Coverage ca = statusGlyph(a);
    const raster::Coverage cb = statusGlyph(b);
    EXPECT_GE(raster::differingPixels(ca, cb), 3) << a << " and " << b << "\n"
                                                  << coverageArt(ca) << "\n"
                                                  << coverageArt(cb);
  }
}

}  // namespace
}  // namespace cw
