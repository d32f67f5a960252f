/*
 * Checks where text lands, how its pixels blend and how it is measured, on the screen and on
 * in-memory surfaces. Each test builds a FontModel, creates a KFONT from it and draws; the result
 * is then compared with independently computed pixels or with marker positions read back from a
 * surface. Screen tests go through Video(), whose clipping rectangle is shared state that a text
 * box has to restore. The remaining tests cover extreme arguments and the replacing and cloning of
 * glyphs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

#include "Screen.h"
#include "graphics/KFont.h"

namespace kestal {
namespace {

using namespace kestal::testing;

// A 128-character font: every code has a 4x5 glyph, transparent except its
// upper-left pixel, which carries the code in its red channel. Finding those
// marker pixels on a surface tells where each character was drawn.
FontModel MarkerFont() {
  // Code 0 has a red value of 0 as well, so a marker is recognised by its green and alpha, never
  // by red.
  FontModel model;
  for (int c = 0; c < 128; ++c) {
    RgbaBitmap glyph(4, 5);
    glyph.pixels[0] = {uint8_t(c), 200, 100, 255};
    model.characters.push_back(glyph);
  }
  return model;
}

using Placement = std::tuple<char, int, int>;  // character, x, y

// Gives one entry per visible marker, ordered by row and then column, the order in which WrapCase
// lists its characters. A glyph whose upper-left pixel is clipped away does not appear. Text must
// be drawn with an opaque white mask, since a tint could change the green value tested here.
std::vector<Placement> Markers(const Image32& surface) {
  std::vector<Placement> found;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x) {
      const RGBA p = surface.getPixel(x, y);
      if (p.alpha == 255 && p.green == 200) found.emplace_back(char(p.red), x, y);
    }
  std::sort(found.begin(), found.end(), [](const Placement& a, const Placement& b) {
    return std::tie(std::get<2>(a), std::get<1>(a)) < std::tie(std::get<2>(b), std::get<1>(b));
  });
  return found;
}

class FontDrawing : public ScreenTest {};

// The expected image is built one pixel at a time with BlendMasked, and screen and surface must
// both equal it exactly. 'A' includes a half-transparent pixel and a fully transparent one, so the
// blend is tested beyond plain copying.
TEST_F(FontDrawing, TextPixelsAreTheGlyphsBlendedThroughTheMask) {
  FontModel model;
  model.characters.resize(128);
  model.characters['A'] = RgbaBitmap(2, 3, {250, 120, 30, 255});
  model.characters['A'].pixels[1] = {90, 180, 255, 128};
  model.characters['A'].pixels[4] = {0, 0, 0, 0};
  model.characters['B'] = RgbaBitmap(3, 1, {10, 220, 140, 200});
  KFONT font;
  ASSERT_TRUE(font.create(model));
  // The tallest glyph sets the height: 'A' has 3 rows, 'B' has 1.
  EXPECT_EQ(font.getHeight(), 3);

  // The text below is split into two literals because 'A' is a hexadecimal digit and would
  // otherwise be read as part of the \x escape.
  const RGBA background{40, 60, 80, 255};
  // "\xC8" is code 200, beyond the font: no glyph and no advance.
  const std::string text =
      "AB\xC8"
      "A";
  struct Mask {
    const char* name;
    RGBA mask;
  };
  for (const Mask& m : {Mask{"white", {255, 255, 255, 255}}, Mask{"tint", {255, 128, 0, 160}}}) {
    SCOPED_TRACE(m.name);
    std::vector<RGBA> expected(kScreenW * kScreenH, background);
    auto place = [&](const RgbaBitmap& g, int x, int y) {
      for (int j = 0; j < g.height; ++j)
        for (int i = 0; i < g.width; ++i) {
          RGBA& d = expected[size_t(y + j) * kScreenW + x + i];
          d = BlendMasked(d, g.pixels[size_t(j) * g.width + i], m.mask);
        }
    };
    // The pen starts at 5 and moves by each glyph's width: 5 + 2 = 7, then 7 + 3 = 10. Code 200
    // adds nothing, so the last 'A' is at 10.
    place(model.characters['A'], 5, 7);
    place(model.characters['B'], 7, 7);
    place(model.characters['A'], 10, 7);

    // Blending reads what is already there, so the background is laid down again for each mask.
    Video().DrawRectangle(0, 0, kScreenW, kScreenH, background);
    font.drawText(5, 7, text, m.mask);
    EXPECT_EQ(Grab(), expected) << "on the screen";

    Image32 surface(kScreenW, kScreenH);
    surface.fill(background);
    font.drawText(5, 7, text, m.mask, &surface);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), surface.pixels())) << "on a surface";
  }
  EXPECT_FALSE(font.drawCharacter(0, 0, 200, kOpaqueWhite));
  EXPECT_TRUE(font.drawCharacter(0, 0, 'A', kOpaqueWhite));
  EXPECT_EQ(font.getStringWidth(text), 2 + 3 + 2);
}

struct WrapCase {
  const char* name;
  std::string text;
  int width;
  std::vector<Placement> placed;  // line tops from 0, step 5
  int height;                     // getStringHeight
};

// Characters are 4 wide, the space 4, the tab 12 (three spaces), lines 5.
TEST_F(FontDrawing, TextBoxBreaksLinesAndItsHeightIsWhatItFills) {
  // In "aaa b cc" the first word and its space take 16 pixels and "b" reaches 20, but its space
  // would reach 24, so "b" moves down. "aaaaa" also fills all 20 pixels, yet stays where it is
  // because it already starts its line. Spaces that run past the edge are dropped: the "b" after
  // five spaces starts at 0, not further in.
  const WrapCase cases[] = {
      {"one line", "ab cd", 20, {{'a', 0, 0}, {'b', 4, 0}, {'c', 12, 0}, {'d', 16, 0}}, 5},
      {"word wider than the box",
       "abcdefg",
       10,
       {{'a', 0, 0},
        {'b', 4, 0},
        {'c', 0, 5},
        {'d', 4, 5},
        {'e', 0, 10},
        {'f', 4, 10},
        {'g', 0, 15}},
       20},
      {"several spaces", "a   b", 40, {{'a', 0, 0}, {'b', 16, 0}}, 5},
      {"spaces past the edge", "a     b", 20, {{'a', 0, 0}, {'b', 4, 5}}, 10},
      {"line feed", "a\nb", 40, {{'a', 0, 0}, {'b', 0, 5}}, 10},
      {"tab", "a\tb", 40, {{'a', 0, 0}, {'b', 16, 0}}, 5},
      {"word moves down",
       "aaa bbb",
       20,
       {{'a', 0, 0}, {'a', 4, 0}, {'a', 8, 0}, {'b', 0, 5}, {'b', 4, 5}, {'b', 8, 5}},
       10},
      {"word filling the line",
       "aaaaa b",
       20,
       {{'a', 0, 0}, {'a', 4, 0}, {'a', 8, 0}, {'a', 12, 0}, {'a', 16, 0}, {'b', 0, 5}},
       10},
      // "b" fits, its space does not: it moves down, and "cc" follows it there.
      {"the word after a word that moved down",
       "aaa b cc",
       20,
       {{'a', 0, 0}, {'a', 4, 0}, {'a', 8, 0}, {'b', 0, 5}, {'c', 8, 5}, {'c', 12, 5}},
       10},
      {"characters wider than the box", "ab", 2, {{'a', 0, 0}, {'b', 0, 5}}, 10},
      {"empty", "", 20, {}, 5},
      {"ends at a zero byte", std::string("a\0b", 3), 20, {{'a', 0, 0}}, 5},
  };
  KFONT font;
  FontModel model = MarkerFont();
  ASSERT_TRUE(font.create(model));
  ASSERT_EQ(font.getHeight(), 5);
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Image32 surface(64, 40);
    // The box is 8 high, yet markers on rows 10 and 15 are expected: on a surface the height does
    // not cut lines off, unlike on the screen in the next test.
    font.drawTextBox(0, 0, c.width, 8, 0, c.text, kOpaqueWhite, &surface);
    EXPECT_EQ(Markers(surface), c.placed);
    EXPECT_EQ(font.getStringHeight(c.text, c.width), c.height);
    if (!c.placed.empty()) {  // the last line drawn ends exactly at the height
      EXPECT_EQ(std::get<2>(c.placed.back()) + font.getHeight(), c.height);
    }
    // A width of 0 means no wrapping and gives the height of one line, even for the text with a
    // line feed.
    EXPECT_EQ(font.getStringHeight(c.text, 0), 5);
  }
}

// The box narrows the clip already in force and puts it back afterwards. If it stayed narrowed,
// later drawing by the script would be cut to the box.
TEST_F(FontDrawing, TextBoxOffsetAndClipOnTheScreen) {
  KFONT font;
  ASSERT_TRUE(font.create(MarkerFont()));
  Video().SetClippingRectangle(0, 0, 30, kScreenH);  // the script's clip
  // Box at (20, 4), 8 wide and 8 high (rows 4 to 11), text starting 3 pixels
  // down: "ab" fills the first line at row 7, "cd" starts the second at row
  // 12, below the box, so the box's clip hides it.
  font.drawTextBox(20, 4, 8, 8, 3, "abcd", kOpaqueWhite);
  const std::vector<RGBA> screen = Grab();
  EXPECT_EQ(At(screen, 20, 7).red, 'a');
  EXPECT_EQ(At(screen, 24, 7).red, 'b');
  EXPECT_EQ(At(screen, 20, 12), (RGBA{0, 0, 0, 255})) << "line two lies below the box";
  int x, y, w, h;
  Video().GetClippingRectangle(&x, &y, &w, &h);
  EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(0, 0, 30, kScreenH)) << "restored";

  // A box reaching past the script's clip rectangle stays inside it.
  Clear();
  // The box covers columns 20 to 27 but the clip ends before 22. 'b' at 24 is inside the box and
  // outside the clip, so it shows up if the box replaces the clip instead of intersecting it.
  Video().SetClippingRectangle(0, 0, 22, kScreenH);
  font.drawTextBox(20, 4, 8, 8, 0, "ab", kOpaqueWhite);
  EXPECT_EQ(At(Grab(), 20, 4).red, 'a');
  EXPECT_EQ(At(Grab(), 24, 4), (RGBA{0, 0, 0, 255})) << "the script's clip still holds";
}

TEST_F(FontDrawing, ZoomedTextAdvancesByTheScaledWidth) {
  FontModel model;
  model.characters.resize(3);
  // Solid colours let a single sampled pixel tell which glyph covers it.
  model.characters[1] = RgbaBitmap(3, 2, {255, 0, 0, 255});
  model.characters[2] = RgbaBitmap(3, 2, {0, 0, 255, 255});
  KFONT font;
  ASSERT_TRUE(font.create(model));
  Image32 surface(40, 20);
  // Pen 0 -> 4.5 -> 9: the second glyph starts at 4, the third at 9.
  font.drawZoomedText(0, 3, 1.5, "\x01\x02\x01", kOpaqueWhite, &surface);
  EXPECT_EQ(surface.getPixel(0, 3), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(surface.getPixel(5, 3), (RGBA{0, 0, 255, 255}));
  EXPECT_EQ(surface.getPixel(9, 3), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(surface.getPixel(0, 2).alpha, 0) << "nothing above the pen";
  // The third glyph starts at 9 and is 4.5 wide, so it ends well before column 20.
  EXPECT_EQ(surface.getPixel(20, 3).alpha, 0) << "nothing beyond three glyphs";
}

// The drawing calls have no expected picture; they only have to return and leave the clip as it
// was. Measuring has to give exact or saturated values.
TEST_F(FontDrawing, AbsurdPositionsSizesAndScalesAreHarmless) {
  KFONT font;
  ASSERT_TRUE(font.create(MarkerFont()));
  const std::string long_word(100000, 'a');
  const double nan = std::nan("");
  for (double scale : {nan, 1e300, -1e300, -2.0, 0.0})
    font.drawZoomedText(5, 5, scale, "ab", kOpaqueWhite);
  // The pen starts 3 below INT_MAX, so a single 4-pixel advance would already overflow an int.
  font.drawText(INT_MAX - 3, INT_MAX - 3, long_word, kOpaqueWhite);
  font.drawTextBox(INT_MIN, INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX, long_word + " b", kOpaqueWhite);
  FontModel wide;
  wide.characters.assign(2, RgbaBitmap(4096, 1));
  KFONT wide_font;
  ASSERT_TRUE(wide_font.create(wide));
  // 600000 glyphs of 4096 pixels make 2457600000, more than the 2147483647 an int holds.
  EXPECT_EQ(wide_font.getStringWidth(std::string(600000, '\x01')), INT_MAX) << "saturates";
  // The word is 400000 pixels wide, which still fits on one line of this width.
  EXPECT_EQ(font.getStringHeight(long_word, INT_MAX), 5);
  EXPECT_EQ(font.getStringHeight(long_word, 1), 100000 * 5) << "one character per line";
  int x, y, w, h;
  Video().GetClippingRectangle(&x, &y, &w, &h);
  EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(0, 0, kScreenW, kScreenH));
}

TEST_F(FontDrawing, CharacterImagesGetSetAndClone) {
  FontModel model;
  // Codes 0 to 2 exist, which makes 3 the first code that getting and setting must refuse.
  model.characters.resize(3, RgbaBitmap(2, 4, {1, 2, 3, 255}));
  KFONT font;
  ASSERT_TRUE(font.create(model));
  ASSERT_EQ(font.getHeight(), 4);

  // The caller owns the returned image and has to destroy it.
  IMAGE glyph = font.getCharacterImage(1);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(Video().GetImageWidth(glyph), 2);
  EXPECT_EQ(Video().LockImage(glyph)[0], (RGBA{1, 2, 3, 255}));
  Video().UnlockImage(glyph, 0);
  Video().DestroyImage(glyph);
  EXPECT_EQ(font.getCharacterImage(3), nullptr);

  // Cloned before any glyph is replaced, so the checks at the end can tell a real copy from shared
  // glyphs.
  std::unique_ptr<KFONT> copy = font.clone();
  ASSERT_NE(copy, nullptr);

  const RGBA tall_pixels[6 * 1] = {{9, 9, 9, 9}, {8, 8, 8, 8}, {7, 7, 7, 7},
                                   {6, 6, 6, 6}, {5, 5, 5, 5}, {4, 4, 4, 4}};
  IMAGE tall = Video().CreateImage(1, 6, tall_pixels);
  IMAGE small = Video().CreateImage(1, 1, tall_pixels);
  ASSERT_TRUE(font.setCharacterImage(2, tall));
  EXPECT_EQ(font.getHeight(), 6) << "a taller glyph raises the height";
  ASSERT_TRUE(font.setCharacterImage(2, small));
  EXPECT_EQ(font.getHeight(), 6) << "the height never shrinks";
  EXPECT_EQ(font.getCharacter(2).width(), 1);
  // The pixel is stored as given, with its low alpha, not blended with the glyph it replaces.
  EXPECT_EQ(font.getCharacter(2).pixels()[0], (RGBA{9, 9, 9, 9}));
  EXPECT_FALSE(font.setCharacterImage(3, small));

  EXPECT_EQ(copy->getHeight(), 4) << "the clone is independent";
  EXPECT_EQ(copy->getCharacter(2).height(), 4);
  Video().DestroyImage(tall);
  Video().DestroyImage(small);
}

}  // namespace
}  // namespace kestal
