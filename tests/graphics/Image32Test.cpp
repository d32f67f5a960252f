// Whole-image operations of Image32: sizes, transforms, pixels and colour
// effects. Expected values come from the arithmetic rules, worked by hand or
// by a straightforward per-pixel formula here.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/Image32.h"

namespace kestal {
namespace {

RGBA Px(int r, int g, int b, int a = 255) {
  // The casts keep only the low eight bits, so channel arguments are expected to lie in 0..255; a
  // colour given without an alpha is opaque.
  return RGBA{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}

// An image whose every pixel is distinct: red = x, green = y.
Image32 Numbered(int w, int h) {
  Image32 image(w, h);
  // Pixels are stored row by row with no padding, so (x, y) sits at index y * w + x. Blue 7 and
  // alpha 200 are the same everywhere: a transform that swaps channels or loses alpha shows up as
  // well as one that moves pixels wrongly.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) image.pixels()[y * w + x] = Px(x, y, 7, 200);
  return image;
}

TEST(Image32, CreateCopyAndCompare) {
  Image32 blank(3, 2);
  ASSERT_EQ(blank.width(), 3);
  ASSERT_EQ(blank.height(), 2);
  EXPECT_EQ(blank.blendMode(), BlendMode::BLEND);
  for (int i = 0; i < 6; i++) EXPECT_EQ(blank.pixels()[i], kTransparentBlack);

  Image32 a = Numbered(3, 2);
  a.setBlendMode(BlendMode::REPLACE);
  Image32 b(a);
  EXPECT_TRUE(b.equals(a));
  EXPECT_EQ(b.blendMode(), BlendMode::REPLACE);
  b.pixels()[5].alpha ^= 1;  // deep copy: a must not change
  EXPECT_FALSE(b.equals(a));
  EXPECT_EQ(a.pixels()[5].alpha, 200);

  Image32 tall = Numbered(2, 3);
  EXPECT_FALSE(tall.equals(a));  // same bytes count, other shape
  tall = a;                      // same pixel count: shape and pixels follow
  EXPECT_TRUE(tall.equals(a));
  // Self-assignment has to leave shape and pixels intact, so the old buffer may not be given up
  // before it has been read.
  tall = tall;
  EXPECT_TRUE(tall.equals(a));

  Image32 none(0, 5);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.width(), 0);
}

TEST(Image32, SectionCopiesTheRectangleWithTheDefaultMode) {
  Image32 source = Numbered(5, 4);
  source.setBlendMode(BlendMode::REPLACE);
  const Image32 section = source.section(1, 2, 3, 2);
  ASSERT_EQ(section.width(), 3);
  ASSERT_EQ(section.height(), 2);
  // The section starts in BLEND even though its source was switched to REPLACE; only pixels are
  // taken over, unlike the copy constructor, which keeps the mode.
  EXPECT_EQ(section.blendMode(), BlendMode::BLEND);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(section.getPixel(x, y), Px(x + 1, y + 2, 7, 200));
  EXPECT_TRUE(source.section(0, 0, 5, 4).equals(source));
  // x = 5 is one past the last column, which is accepted for a width of 0. The result has no
  // pixels but still reports the requested height.
  const Image32 none = source.section(5, 0, 0, 4);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.height(), 4);
}

TEST(Image32, AbsurdSizesFailCleanly) {
  Image32 huge(100000, 100000);  // 40 GB: refused, not overflowed
  EXPECT_TRUE(huge.empty());
  EXPECT_EQ(huge.width(), 0);
  EXPECT_EQ(huge.height(), 0);
  // A side of 100000 is fine by itself; it is the total size that gets the square image above
  // refused.
  Image32 line(1, 100000);
  EXPECT_FALSE(line.empty());

  Image32 keep = Numbered(2, 2);
  Image32 before = keep;
  // 70000 * 70000 is 4,900,000,000, more than 32 bits can hold. Both calls must give up before
  // touching the image, so its old size and pixels survive.
  keep.resize(70000, 70000);
  keep.rescale(70000, 70000);
  EXPECT_TRUE(keep.equals(before));
}

TEST(Image32, Resize) {
  struct Case {
    int w, h;
    bool changes;
  } cases[] = {{2, 2, false}, {0, 3, false}, {3, 0, false}, {-1, 5, false}, {-2, -2, false}};
  for (const Case& c : cases) {
    Image32 image = Numbered(2, 2);
    Image32 before = image;
    image.resize(c.w, c.h);
    EXPECT_TRUE(image.equals(before)) << c.w << "x" << c.h;
  }

  Image32 image = Numbered(2, 2);
  // Resizing keeps the top left corner in place: row 1 is cut off and column 2 is new. New pixels
  // are opaque black, whereas a freshly built image is transparent black.
  image.resize(3, 1);
  ASSERT_EQ(image.width(), 3);
  ASSERT_EQ(image.height(), 1);
  EXPECT_EQ(image.pixels()[0], Px(0, 0, 7, 200));
  EXPECT_EQ(image.pixels()[1], Px(1, 0, 7, 200));
  EXPECT_EQ(image.pixels()[2], kOpaqueBlack);
}

TEST(Image32, Rescale) {
  Image32 one(1, 1);
  one.pixels()[0] = Px(9, 8, 7, 6);
  one.rescale(3, 2);
  ASSERT_EQ(one.width(), 3);
  ASSERT_EQ(one.height(), 2);
  for (int i = 0; i < 6; i++) EXPECT_EQ(one.pixels()[i], Px(9, 8, 7, 6));

  // x2 doubles every pixel; 3 -> 2 picks columns trunc(j * 3 / 2) = 0, 1.
  Image32 image = Numbered(3, 2);
  image.rescale(6, 4);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 6; x++) EXPECT_EQ(image.getPixel(x, y), Px(x / 2, y / 2, 7, 200));
  Image32 shrink = Numbered(3, 1);
  shrink.rescale(2, 1);
  EXPECT_EQ(shrink.getPixel(0, 0).red, 0);
  EXPECT_EQ(shrink.getPixel(1, 0).red, 1);

  Image32 same = Numbered(2, 2), before = same;
  // A target side of 0 is ignored, not turned into an empty image.
  same.rescale(0, 4);
  EXPECT_TRUE(same.equals(before));
  Image32 empty;
  empty.rescale(4, 4);  // nothing to sample from
  EXPECT_TRUE(empty.empty());
}

TEST(Image32, RotateSizes) {
  struct Case {
    int w, h;
    double angle;
    int out_w, out_h;
  } cases[] = {
      {10, 10, M_PI / 4, 14, 14},  // extra 4.142 truncated
      {4, 2, M_PI / 2, 3, 4},      // width change -1.9999 truncates to -1
      {5, 3, M_PI, 5, 3},
      {6, 4, 0, 6, 4},
  };
  for (const Case& c : cases) {
    Image32 image = Numbered(c.w, c.h);
    // With true the image takes the size of the turned bounding box. For 4x2 by a quarter turn the
    // height grows by 2 to 4, while the width change falls just short of -2 and is cut to -1,
    // leaving 3.
    image.rotate(c.angle, true);
    EXPECT_EQ(image.width(), c.out_w) << c.w << "x" << c.h << " by " << c.angle;
    EXPECT_EQ(image.height(), c.out_h) << c.w << "x" << c.h << " by " << c.angle;
  }
  Image32 fixed = Numbered(4, 2);
  fixed.rotate(M_PI / 2, false);
  EXPECT_EQ(fixed.width(), 4);
  EXPECT_EQ(fixed.height(), 2);
}

TEST(Image32, RotatePixels) {
  Image32 image = Numbered(5, 5);
  Image32 same = image;
  // An angle of 0 must reproduce each pixel exactly, with no drift from rounding the sample
  // positions.
  same.rotate(0, false);
  EXPECT_TRUE(same.equals(image));

  // A quarter turn: the pixel below the centre lands to its right; corners
  // that come from outside the source are transparent black.
  Image32 turned = image;
  turned.rotate(M_PI / 2, false);
  EXPECT_EQ(turned.getPixel(3, 2), image.getPixel(2, 3));
  EXPECT_EQ(turned.getPixel(2, 2), image.getPixel(2, 2));

  Image32 wide = Numbered(4, 2);
  wide.rotate(M_PI / 4, false);
  EXPECT_EQ(wide.getPixel(0, 0), kTransparentBlack);
}

TEST(Image32, Flips) {
  Image32 image = Numbered(3, 3);
  image.flipHorizontally();
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(image.getPixel(x, y), Px(2 - x, y, 7, 200));
  // The odd width above has a middle column that stays put; with 4 rows there is no middle, and
  // rows 0 and 3, 1 and 2 change places.
  image = Numbered(3, 4);
  image.flipVertically();
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(image.getPixel(x, y), Px(x, 3 - y, 7, 200));
}

TEST(Image32, PixelsAlphaAndReplace) {
  Image32 image(3, 3);
  const int far[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {-100000, 100000}, {INT32_MAX, 1}};
  for (auto& p : far) image.setPixel(p[0], p[1], Px(1, 2, 3));
  for (int i = 0; i < 9; i++) EXPECT_EQ(image.pixels()[i], kTransparentBlack);

  // Under BLEND, alpha 0 adds nothing to the black already there, yet the drawn pixel still
  // becomes opaque. REPLACE below stores all four channels as given.
  image.setPixel(1, 1, Px(10, 20, 30, 0));  // blended colour of alpha 0
  EXPECT_EQ(image.getPixel(1, 1), Px(0, 0, 0, 255));
  image.setBlendMode(BlendMode::REPLACE);
  image.setPixel(1, 1, Px(10, 20, 30, 0));
  EXPECT_EQ(image.getPixel(1, 1), Px(10, 20, 30, 0));

  // Only the low byte of the alpha counts: 273 becomes 17.
  image.setAlpha(256 + 17);
  for (int i = 0; i < 9; i++) EXPECT_EQ(image.pixels()[i].alpha, 17);

  image.fill(Px(255, 0, 255, 0));
  image.pixels()[4] = Px(255, 0, 255, 255);
  // The match covers alpha too, so pixel 0, which differs from the searched colour only in its
  // alpha of 0, stays as it is.
  image.replaceColor(Px(255, 0, 255, 255), Px(1, 1, 1, 1));
  EXPECT_EQ(image.pixels()[4], Px(1, 1, 1, 1));
  EXPECT_EQ(image.pixels()[0], Px(255, 0, 255, 0));
}

TEST(Image32, Lookup) {
  uint8_t red[256], identity[256];
  for (int i = 0; i < 256; i++) red[i] = identity[i] = uint8_t(i);
  red[0] = red[1] = 0;
  red[5] = 250;
  Image32 image(2, 2);
  image.fill(Px(1, 1, 1, 1));
  image.pixels()[3] = Px(5, 5, 5, 5);
  // The rectangle is x, y, width, height, so this one covers just pixel (1, 1), index 1 * 2 + 1 =
  // 3. Each channel goes through its own table; only red 5 becomes 250.
  image.applyLookup(1, 1, 1, 1, red, identity, identity, identity);
  EXPECT_EQ(image.pixels()[3], Px(250, 5, 5, 5));
  EXPECT_EQ(image.pixels()[0], Px(1, 1, 1, 1));  // outside the rectangle
  image.applyLookup(0, 0, 2, 2, red, identity, identity, identity);
  EXPECT_EQ(image.pixels()[0], Px(0, 1, 1, 1));
}

ColorMatrix Matrix(std::initializer_list<int32_t> values) {
  ColorMatrix m{};
  int i = 0;
  // Values fill the matrix in groups of four per output channel: the offset, then the red, green
  // and blue weights. The list must not be longer than k, since nothing here checks it.
  for (int32_t v : values) m.k[i++] = v;
  return m;
}

// Rule: channel' = clamp(offset + (r*fr + g*fg + b*fb) / 255), truncating.
int ReferenceFX(const ColorMatrix& m, int row, RGBA p) {
  // The three products are summed before the single division, and the offset is added after it.
  // Dividing each product separately would lose up to one unit per term. Here row is the index of
  // the group's first entry: 0, 4 or 8.
  long long v = m.k[row] + (1LL * p.red * m.k[row + 1] + 1LL * p.green * m.k[row + 2] +
                            1LL * p.blue * m.k[row + 3]) / 255;
  return v < 0 ? 0 : v > 255 ? 255 : int(v);
}

TEST(Image32, ColorFX) {
  const ColorMatrix identity = Matrix({0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255});
  // This matrix drives both clamps: green is always 300, cut to 255, and the weight of -200 can
  // pull red below 0. For the first pixel, (0, 0, 255), red is -10 + 255 * 50 / 255 = 40.
  const ColorMatrix mixed = Matrix({-10, 100, -200, 50, 300, 0, 0, 0, 3, -1, 77, 255});
  const ColorMatrix grey = Matrix({0, 85, 85, 85, 0, 85, 85, 85, 0, 85, 85, 85});
  for (const ColorMatrix* m : {&identity, &mixed, &grey}) {
    Image32 image(16, 16);
    for (int i = 0; i < 256; i++) image.pixels()[i] = Px(i, (i * 7) & 255, 255 - i, i ^ 0x5A);
    Image32 before = image;
    image.applyColorFX(0, 0, 16, 16, *m);
    for (int i = 0; i < 256; i++) {
      const RGBA p = before.pixels()[i], q = image.pixels()[i];
      ASSERT_EQ(q.red, ReferenceFX(*m, 0, p)) << i;
      ASSERT_EQ(q.green, ReferenceFX(*m, 4, p)) << i;
      ASSERT_EQ(q.blue, ReferenceFX(*m, 8, p)) << i;
      ASSERT_EQ(q.alpha, p.alpha) << i;
    }
  }
  // (-1, -1, 2, 2) on a 3x3 image touches only pixel (0, 0).
  Image32 image(3, 3);
  image.fill(Px(10, 10, 10));
  // All weights are 0, so a touched pixel becomes (255, 0, 0) whatever it held, which makes the
  // covered area easy to see.
  image.applyColorFX(-1, -1, 2, 2, Matrix({255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(image.getPixel(0, 0), Px(255, 0, 0));
  EXPECT_EQ(image.getPixel(1, 0), Px(10, 10, 10));
  EXPECT_EQ(image.getPixel(0, 1), Px(10, 10, 10));
  image.applyColorFX(3, 0, 5, 5, Matrix({255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(image.getPixel(2, 0), Px(10, 10, 10));
}

TEST(Image32, ColorFX4) {
  // The identity at four corners scales by 255/256: 255 -> 254, 128 -> 127.
  const ColorMatrix id = Matrix({0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255});
  Image32 image(4, 4);
  image.fill(Px(255, 128, 1, 9));
  // Weights are in 256ths: 128 * 255 / 256 is 127.5, cut to 127, and 1 drops to 0. Alpha is not
  // part of the matrix and stays 9.
  image.applyColorFX4(0, 0, 4, 4, id, id, id, id);
  for (int i = 0; i < 16; i++) EXPECT_EQ(image.pixels()[i], Px(254, 127, 0, 9)) << i;

  // Offsets only, varying by corner: red from 0 (left) to 200 (right) across a
  // 4-wide rectangle gives W = 0, 64, 128, 192 -> 0, 50, 100, 150; green from
  // 0 (top) to 100 (bottom) over 2 rows gives 0 then 50. Negative offsets clamp.
  const ColorMatrix zero = Matrix({0, 0, 0, 0, 0, 0, 0, 0, -500, 0, 0, 0});
  const ColorMatrix right = Matrix({200, 0, 0, 0, 0, 0, 0, 0, -500, 0, 0, 0});
  const ColorMatrix low = Matrix({0, 0, 0, 0, 100, 0, 0, 0, -500, 0, 0, 0});
  const ColorMatrix low_right = Matrix({200, 0, 0, 0, 100, 0, 0, 0, -500, 0, 0, 0});
  Image32 ramp(4, 2);
  ramp.fill(Px(9, 9, 9, 9));
  // The corners go top left, top right, bottom left, bottom right. Column 1 has W = 64, so its red
  // is 200 * 64 / 256 = 50.
  ramp.applyColorFX4(0, 0, 4, 2, zero, right, low, low_right);
  const int reds[] = {0, 50, 100, 150};
  for (int x = 0; x < 4; x++) {
    EXPECT_EQ(ramp.getPixel(x, 0), Px(reds[x], 0, 0, 9)) << x;
    EXPECT_EQ(ramp.getPixel(x, 1), Px(reds[x], 50, 0, 9)) << x;
  }

  // Clipped: the weights still come from the unclipped rectangle, so the
  // visible column 0 of a rectangle starting at x = -2 gets W = 128.
  Image32 clipped(2, 1);
  clipped.fill(Px(9, 9, 9, 9));
  // The rectangle spans columns -2 to 1, so visible column 1 is its last and gets W = 192: 200 *
  // 192 / 256 = 150.
  clipped.applyColorFX4(-2, 0, 4, 1, zero, right, zero, right);
  EXPECT_EQ(clipped.getPixel(0, 0).red, 100);
  EXPECT_EQ(clipped.getPixel(1, 0).red, 150);
}

}  // namespace
}  // namespace kestal
