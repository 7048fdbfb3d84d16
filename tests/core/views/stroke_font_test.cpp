// The stroke font: its table, decoding, line and arc layout, extents and screen texts.
#include "core/views/stroke_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace cw {
namespace {

constexpr double kPi = std::numbers::pi;

// The size check comes first because the loop indexes `stroke` by the position in `points`; a
// mismatch ends this helper, not the test that called it, so the calling test runs on.
void expectStroke(const Stroke& stroke, std::initializer_list<StrokePoint> points) {
  ASSERT_EQ(stroke.size(), points.size());
  size_t i = 0;
  for (const StrokePoint& p : points) {
    EXPECT_DOUBLE_EQ(stroke[i].x, p.x) << "point " << i;
    EXPECT_DOUBLE_EQ(stroke[i].y, p.y) << "point " << i;
    ++i;
  }
}

TEST(StrokeFontTable, FollowsTheFormat) {
  const StrokeFont& font = strokeFont();
  EXPECT_EQ(font.characters,
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-/=*;:,.<>");
  // Two digits per point, x then y, so 88 characters make 44 pool points. The loop steps by two to
  // hold x to 0 … 6 and y to 0 … 8.
  ASSERT_EQ(font.pool.size(), 88u);
  for (size_t i = 0; i < font.pool.size(); i += 2) {
    EXPECT_TRUE(font.pool[i] >= '0' && font.pool[i] <= '6') << i;
    EXPECT_TRUE(font.pool[i + 1] >= '0' && font.pool[i + 1] <= '8') << i;
  }
  // Words are counted by the spaces between them, so the count starts at one. It must come to 73,
  // one word per entry in `characters`; the check against double spaces keeps an empty word from
  // shifting later glyphs onto the wrong character.
  size_t words = 1;
  for (char c : font.words) {
    if (c == ' ')
      ++words;
    else
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '/') << c;
  }
  EXPECT_EQ(words, 73u);
  EXPECT_EQ(font.words.find("  "), std::string_view::npos);
}

TEST(StrokeFontTable, EveryGlyphDecodesToInGridStrokes) {
  const std::vector<Glyph> glyphs = decodeStrokeFont(strokeFont());
  ASSERT_EQ(glyphs.size(), 73u);
  const std::string_view set = strokeFont().characters;
  for (size_t g = 0; g < glyphs.size(); ++g) {
    const char ch = set[g];
    const Glyph& decoded = glyphs[g];
    EXPECT_GE(decoded.width, 0) << ch;
    EXPECT_LE(decoded.width, 6) << ch;
    ASSERT_FALSE(decoded.strokes.empty()) << ch;
    // The extremes start at the opposite ends of the grid, so the first point replaces them
    // whatever its y.
    double ymin = 8;
    double ymax = 0;
    for (const Stroke& stroke : decoded.strokes) {
      EXPECT_GE(stroke.size(), 2u) << ch;  // a lone point draws nothing in a DXF
      for (const StrokePoint& p : stroke) {
        // Comparing with the floor proves the coordinates whole, so scaling by a whole number
        // keeps them whole too.
        EXPECT_EQ(p.x, std::floor(p.x)) << ch;
        EXPECT_EQ(p.y, std::floor(p.y)) << ch;
        EXPECT_GE(p.x, 0) << ch;
        EXPECT_LE(p.x, decoded.width) << ch << ": ink beyond the advance";
        EXPECT_GE(p.y, 0) << ch;
        EXPECT_LE(p.y, 8) << ch;
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
      }
    }
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
      EXPECT_EQ(ymin, 2) << ch << " stands on the base line";
      EXPECT_EQ(ymax, 8) << ch << " reaches the cap height";
    }
    // Small letters stand on the base line at 2 or descend to 0, and reach at least 6.
    if (ch >= 'a' && ch <= 'z') {
      EXPECT_TRUE(ymin == 2 || ymin == 0) << ch;
      EXPECT_GE(ymax, 6) << ch;
    }
    // The lookup by character must agree with the decoded table, whose order is that of
    // `characters`.
    EXPECT_EQ(glyph(static_cast<char32_t>(ch))->width, decoded.width) << ch;
  }
}

TEST(StrokeFontGlyph, LetterASpaceUnknownAndPercent) {
  const Glyph* a = glyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 4);
  ASSERT_EQ(a->strokes.size(), 2u);
  expectStroke(a->strokes[0], {{0, 2}, {0, 4}, {2, 8}, {4, 4}, {4, 2}});
  expectStroke(a->strokes[1], {{0, 4}, {4, 4}});
  const Glyph* space = glyph(' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->width, 3);
  EXPECT_TRUE(space->strokes.empty());
  // A character without a glyph gives a null pointer, so callers must check before use. The
  // percent sign is one of these: its strokes come from `percentGlyph()` instead.
  EXPECT_EQ(glyph(0x00E9), nullptr);
  EXPECT_EQ(glyph('%'), nullptr);
  EXPECT_EQ(glyph(0), nullptr);
  const Glyph& percent = percentGlyph();
  EXPECT_EQ(percent.width, 5);
  ASSERT_EQ(percent.strokes.size(), 3u);
  expectStroke(percent.strokes[2], {{0, 2}, {5, 8}});
}

TEST(StrokeFontDecode, SmallFontAndDamagedEntries) {
  // Pool: A=(0,0) B=(0,8) C=(4,8); "z" names no pool point and is left out.
  const StrokeFont font{"xy", "000848", "4AB/BzC 2CA/ 3"};
  const std::vector<Glyph> glyphs = decodeStrokeFont(font);
  // The third word, "3", has no character to belong to and is dropped.
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].width, 4);
  // The leading digit is the width and "/" parts the strokes. With "z" left out, "BzC" still joins
  // B to C as one stroke.
  ASSERT_EQ(glyphs[0].strokes.size(), 2u);
  expectStroke(glyphs[0].strokes[0], {{0, 0}, {0, 8}});
  expectStroke(glyphs[0].strokes[1], {{0, 8}, {4, 8}});
  EXPECT_EQ(glyphs[1].width, 2);
  // The "/" that ends "2CA/" adds no empty stroke.
  ASSERT_EQ(glyphs[1].strokes.size(), 1u);
  expectStroke(glyphs[1].strokes[0], {{4, 8}, {0, 0}});
  // Fewer words than characters: the rest decode empty rather than out of bounds.
  EXPECT_EQ(decodeStrokeFont({"abc", "00", "1A"}).size(), 3u);
}

TEST(LayoutText, AdvanceWidths) {
  // The pen moves by width plus spacing after each glyph, and the text's width is the final pen
  // less one unit, whatever the spacing: A at spacing 2 gives 4 + 2 − 1 = 5, at spacing 1 it gives
  // 4.
  EXPECT_EQ(layoutText("A", 2).width, 5);
  EXPECT_EQ(layoutText("A", 1).width, 4);
  EXPECT_EQ(layoutText("A").width, 4);
  EXPECT_EQ(layoutText("").width, 0);
  // With no glyph found the pen never moves, and the width stays 0 rather than −1.
  EXPECT_EQ(layoutText("\u00E9\u00E9").width, 0);
  // I is 2 wide, "." 0, space 3: pen 3 + 1 + 4 = 8.
  EXPECT_EQ(layoutText("I. ", 1).width, 7);
  const TextLayout ab = layoutText("AB", 1);
  EXPECT_EQ(ab.width, 9);
  ASSERT_EQ(ab.strokes.size(), 4u);
  EXPECT_EQ(ab.strokes[2][0].x, 5);  // B's first point (0, 2) moved right by A's 4 + 1
  EXPECT_EQ(ab.strokes[2][0].y, 2);
  // An unknown character is left out without a gap; so is invalid UTF-8.
  const TextLayout skipped = layoutText("A\u00E9B\xff", 1);
  EXPECT_EQ(skipped.width, ab.width);
  EXPECT_EQ(skipped.strokes.size(), ab.strokes.size());
  const TextLayout spaces = layoutText("   ", 2);
  EXPECT_TRUE(spaces.strokes.empty());
  // Spaces advance without ink: 3 · (3 + 2) − 1 = 14.
  EXPECT_EQ(spaces.width, 14);
}

TEST(TextLines, ScalesEverything) {
  const TextLines lines = textLines("AB", 2.5);
  // At spacing 2, A and B take 6 + 6 − 1 = 11 units before scaling.
  EXPECT_DOUBLE_EQ(lines.width, 11 * 2.5);
  EXPECT_DOUBLE_EQ(lines.height, 20);
  EXPECT_DOUBLE_EQ(lines.strokes[0][2].x, 5);  // A's apex (2, 8)
  EXPECT_DOUBLE_EQ(lines.strokes[0][2].y, 20);
  EXPECT_DOUBLE_EQ(lines.strokes[2][0].x, 15);  // B starts at pen 6
}

// Heights are in unscaled font units and join those of all the glyphs: "Ag" takes 0 from g and 8
// from A. Text without strokes falls back to the capitals' range, 2 to 8.
TEST(TextExtent, HeightsOfTheStrokes) {
  struct Case {
    const char* text;
    double ymin;
    double ymax;
  };
  const Case cases[] = {{"", 2, 8},  {"   ", 2, 8}, {"A", 2, 8},  {"g", 0, 6},
                        {"-", 5, 5}, {"a.", 2, 6},  {"Ag", 0, 8}, {"\u00E9", 2, 8}};
  for (const Case& c : cases) {
    const TextExtent extent = textExtent(c.text);
    EXPECT_EQ(extent.ymin, c.ymin) << c.text;
    EXPECT_EQ(extent.ymax, c.ymax) << c.text;
  }
}

// Angles run counter-clockwise from the x axis, about a circle centred on the origin.
void expectPolar(const StrokePoint& p, double radius, double angle) {
  EXPECT_NEAR(std::hypot(p.x, p.y), radius, 1e-12);
  EXPECT_NEAR(p.x, radius * std::cos(angle), 1e-12);
  EXPECT_NEAR(p.y, radius * std::sin(angle), 1e-12);
}

TEST(TextOnArc, PositionsFollowTheCircle) {
  // "-" is (0,5)-(3,5), 3 wide: at spacing 2 the text is 4 units long.
  // L = 10 + 2 = 12, one unit a = 1/12 rad, c = 4/12; y = 5 lies on the radius 10.
  const ArcText dash = textOnArc("-", 10, 1);
  const double a = 1.0 / 12;
  EXPECT_NEAR(dash.angularLength, 4 * a, 1e-15);
  ASSERT_EQ(dash.strokes.size(), 1u);
  ASSERT_EQ(dash.strokes[0].size(), 4u);  // cut into |dx| = 3 steps
  // The text is centred on π/2, so it starts half its length, 2a, before the top and runs
  // clockwise. The dash ends at π/2 − a, as the fourth unit is spacing.
  for (int k = 0; k <= 3; ++k) expectPolar(dash.strokes[0][k], 10, kPi / 2 + 2 * a - k * a);

  // I's stem (1,8)-(1,2) is not cut; n = r0·a = 10/12 per unit across the text.
  const ArcText stem = textOnArc("I", 10, 1, ArcOptions{2, kPi, 0});
  ASSERT_EQ(stem.strokes[1].size(), 2u);
  const double half = stem.angularLength / 2;
  EXPECT_NEAR(stem.angularLength, 3 * a, 1e-15);
  // Heights count from y = 5, so y = 8 and y = 2 lie 3 units either side of the radius: 12.5 and
  // 7.5.
  expectPolar(stem.strokes[1][0], 10 + 3 * 10.0 / 12, half - a);
  expectPolar(stem.strokes[1][1], 10 - 3 * 10.0 / 12, half - a);
}

TEST(TextOnArc, LongLabelIsShrunkToTheLargestAngle) {
  const std::string text(40, 'H');  // 40·6 − 1 = 239 units
  const double radius = 5;
  const double size = 1;
  const ArcText arc = textOnArc(text, radius, size);
  // Unshrunk, the label would take 239 / 7 ≈ 34 rad, far beyond the limit of 300°, about 5.24 rad.
  EXPECT_NEAR(arc.angularLength, 300 * kPi / 180, 1e-12);
  const double outer = radius + 2 * size;
  const double a = arc.angularLength / 239;
  // Shrinking keeps the outer radius at 7 and moves the base line of the arc outwards, from 5 to
  // about 6.69, because the letters' height shrinks with a.
  const double base = outer - 2 * outer * a;
  // H's bar (0,5)-(4,5) of the first letter lies on the base radius, starting at the
  // text's leading end.
  const Stroke& bar = arc.strokes[2];
  ASSERT_EQ(bar.size(), 5u);
  expectPolar(bar.front(), base, kPi / 2 + arc.angularLength / 2);
  expectPolar(bar.back(), base, kPi / 2 + arc.angularLength / 2 - 4 * a);
  // A short label keeps its size.
  EXPECT_NEAR(textOnArc("HH", radius, size).angularLength, 11 * size / outer, 1e-15);
  EXPECT_TRUE(textOnArc("", radius, size).strokes.empty());
}

// Whether the path has a move to `points[0]` followed by lines through the others, from its
// `at`-th command.
bool strokeAt(const ScenePath& path, std::size_t at, const std::vector<Point>& points) {
  const auto& c = path.commands();
  // Tested before any indexing, so a search may offer positions too near the end of the path.
  if (at + points.size() > c.size()) return false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ScenePath::Op want = i == 0 ? ScenePath::Op::Move : ScenePath::Op::Line;
    if (c[at + i].op != want || distance(c[at + i].p, points[i]) > 5e-5) return false;
  }
  return true;
}
bool startsWith(const ScenePath& path, const std::vector<Point>& points) {
  return strokeAt(path, 0, points);
}
// A match must begin at a move, so a run of points inside a longer stroke does not count; a stroke
// that goes on past `points` does.
bool holdsStroke(const ScenePath& path, const std::vector<Point>& points) {
  for (std::size_t at = 0; at < path.commands().size(); ++at)
    if (strokeAt(path, at, points)) return true;
  return false;
}

TEST(ScreenText, NormalisesAndDrawsThePercentSign) {
  EXPECT_EQ(normaliseScreenText("#3 \u00B7 20\u00B0"), "*3 - 20 DEG");
  // A middle dot becomes a dash with one space on each side, whether the source had a tab, two
  // spaces or none there.
  EXPECT_EQ(normaliseScreenText("a\t\u00B7  b\u00B7c"), "A - B - C");
  EXPECT_EQ(normaliseScreenText("12.5 mm"), "12.5 MM");
  EXPECT_EQ(normaliseScreenText("#1 15T 0.5 rev"), "*1 15T 0.5 REV");
  EXPECT_EQ(normaliseScreenText("wheel: zoom \u00B7 drag: pan \u00B7 double-click: fit"),
            "WHEEL: ZOOM - DRAG: PAN - DOUBLE-CLICK: FIT");

  const ScreenTextImage scale = screenText("SCALE 100%");
  // S C A L E 5·6, space 5, 1 0 0 3·6, % 7: the pen ends at 60.
  EXPECT_EQ(scale.width, 60);
  // The font's 8 units plus the line width, which leaves half a line of margin on each side.
  EXPECT_EQ(scale.height, 9);
  EXPECT_EQ(scale.lineWidth, 1);
  // Image y runs downwards: (4, 7) becomes (4 + 0.5, 8 − 7 + 0.5), putting one-pixel lines on
  // pixel centres.
  EXPECT_TRUE(startsWith(scale.path, {{4.5, 1.5}, {3.5, 0.5}}));  // S from (4,7)
  EXPECT_TRUE(
      holdsStroke(scale.path, {{53.5, 1.5}, {54.5, 0.5}, {55.5, 1.5}, {54.5, 2.5}, {53.5, 1.5}}))
      << "percent glyph at pen 53";
  EXPECT_EQ(scale.label, "SCALE 100%");

  // Empty text still yields an image one line width wide, not a canvas of width zero.
  EXPECT_EQ(screenText("").width, 1);
  EXPECT_TRUE(screenText("").path.empty());
  // The label loses its double quotes but keeps its case: `screenText` leaves normalising to
  // others.
  EXPECT_EQ(screenText("say \"A\"").label, "say A");
}

TEST(ScreenText, TitleAndStatusImages) {
  const ScreenTextImage title = titleText("COGWRIGHT");
  EXPECT_EQ(title.height, 45);
  EXPECT_EQ(title.lineWidth, 5);
  EXPECT_EQ(title.width, static_cast<int>(textLines("COGWRIGHT", 5, 2).width) + 5);
  // At scale 5 the margin is 2.5: x = 4 · 5 + 2.5 and y = (8 − 7) · 5 + 2.5.
  EXPECT_TRUE(startsWith(title.path, {{22.5, 7.5}}));  // C from (4,7)

  const std::vector<StatusImage> status = statusImages("x 1\u00B0\n#2", "drag");
  // One image per line of the text, then the hint last, fainter than the text. An empty hint adds
  // no image.
  ASSERT_EQ(status.size(), 3u);
  EXPECT_EQ(status[0].image.label, "X 1 DEG");
  EXPECT_EQ(status[1].image.label, "*2");
  EXPECT_FALSE(status[1].hint);
  EXPECT_EQ(status[1].opacity, 0.75);
  EXPECT_TRUE(status[2].hint);
  EXPECT_EQ(status[2].opacity, 0.45);
  EXPECT_EQ(status[2].image.label, "DRAG");
  EXPECT_EQ(statusImages("one", "").size(), 1u);
}

}  // namespace
}  // namespace cw
