// Primitives and blits on Image32. Golden pixels come from the blend rules
// written out here with plain integer division, not from our own output.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <utility>

#include "graphics/Image32.h"

namespace kestal {
namespace {

RGBA Px(int r, int g, int b, int a = 255) {
  return RGBA{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}

// Rule 2: every channel, alpha included, (d * (255 - a) + s * a) / 255.
RGBA Blend(RGBA d, RGBA s) {
  const int a = s.alpha;
  auto ch = [&](int dv, int sv) { return uint8_t((dv * (255 - a) + sv * a) / 255); };
  return {ch(d.red, s.red), ch(d.green, s.green), ch(d.blue, s.blue), ch(d.alpha, s.alpha)};
}

// Rule 1: colour channels blend, alpha becomes 255.
RGBA Draw(RGBA d, RGBA c) {
  RGBA r = Blend(d, c);
  r.alpha = 255;
  return r;
}

// Rule 3 under BLEND.
RGBA Masked(RGBA d, RGBA s, RGBA m) {
  const int w = s.alpha * m.alpha / 255;
  auto ch = [&](int dv, int sv, int mv) {
    return uint8_t(((sv * mv / 255) * w + dv * (255 - w)) / 255);
  };
  return {ch(d.red, s.red, m.red), ch(d.green, s.green, m.green), ch(d.blue, s.blue, m.blue),
          uint8_t((d.alpha * (255 - w) + s.alpha * w) / 255)};
}

Image32 Random(int w, int h, unsigned seed, bool sprite_alpha = false) {
  std::mt19937 rng(seed);
  Image32 image(w, h);
  for (int i = 0; i < w * h; i++) {
    uint32_t v = rng();
    image.pixels()[i] = Px(v & 255, (v >> 8) & 255, (v >> 16) & 255, v >> 24);
    if (sprite_alpha) image.pixels()[i].alpha = (v >> 24) & 1 ? 255 : 0;
  }
  return image;
}

std::set<std::pair<int, int>> Touched(const Image32& image) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < image.height(); y++)
    for (int x = 0; x < image.width(); x++)
      if (image.getPixel(x, y) != kTransparentBlack) out.insert({x, y});
  return out;
}

TEST(Image32Blit, BlendArithmetic) {
  struct Case {
    RGBA dest, source, expected;
  } cases[] = {
      {Px(0, 0, 0, 0), Px(200, 100, 50, 128), Px(100, 50, 25, 64)},
      {Px(9, 8, 7, 6), Px(200, 100, 50, 255), Px(200, 100, 50, 255)},
      {Px(9, 8, 7, 6), Px(200, 100, 50, 0), Px(9, 8, 7, 6)},
  };
  for (const Case& c : cases) {
    Image32 dest(1, 1), source(1, 1);
    dest.pixels()[0] = c.dest;
    source.pixels()[0] = c.source;
    dest.blitSurface(source, 0, 0);
    EXPECT_EQ(dest.pixels()[0], c.expected);
  }

  // Every pixel of random images, both modes, plain and white-masked.
  const Image32 source = Random(37, 29, 1), base = Random(41, 31, 2);
  Image32 blended = base, masked = base, replaced = base;
  blended.blitSurface(source, 3, 1);
  masked.blitMask(source, 3, 1, kOpaqueWhite);
  replaced.setBlendMode(BlendMode::REPLACE);
  replaced.blitSurface(source, 3, 1);
  EXPECT_TRUE(masked.equals(blended));
  for (int y = 0; y < 31; y++)
    for (int x = 0; x < 41; x++) {
      const bool inside = x >= 3 && x < 40 && y >= 1 && y < 30;
      const RGBA d = base.getPixel(x, y);
      const RGBA s = inside ? source.getPixel(x - 3, y - 1) : d;
      ASSERT_EQ(blended.getPixel(x, y), inside ? Blend(d, s) : d) << x << "," << y;
      ASSERT_EQ(replaced.getPixel(x, y), s) << x << "," << y;
    }
}

TEST(Image32Blit, MaskedArithmetic) {
  const Image32 source = Random(23, 7, 3), base = Random(23, 7, 4);
  const RGBA mask = Px(200, 90, 255, 130);
  Image32 blended = base;
  blended.blitMask(source, 0, 0, mask);
  for (int i = 0; i < 23 * 7; i++)
    ASSERT_EQ(blended.pixels()[i], Masked(base.pixels()[i], source.pixels()[i], mask)) << i;

  // REPLACE with a red-only mask keeps red and the source's alpha.
  Image32 dest(1, 1), one(1, 1);
  one.pixels()[0] = Px(200, 100, 50, 77);
  dest.setBlendMode(BlendMode::REPLACE);
  dest.blitMask(one, 0, 0, Px(255, 0, 0, 0));
  EXPECT_EQ(dest.pixels()[0], Px(200, 0, 0, 77));
}

TEST(Image32Blit, Clipping) {
  Image32 source(5, 5);
  source.fill(Px(1, 2, 3));
  source.setPixel(4, 4, Px(9, 9, 9));
  Image32 dest(4, 4);
  dest.blitSurface(source, -3, -3);  // only the source's lower right 2x2 lands
  EXPECT_EQ(Touched(dest), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(dest.getPixel(1, 1), Px(9, 9, 9));

  const int far[][2] = {{4, 0}, {0, 4}, {-5, 0}, {0, -5}, {INT_MAX, 0}, {INT_MIN, INT_MIN},
                        {INT_MAX, INT_MAX}, {-100000, 2}};
  for (auto& p : far) {
    Image32 blank(4, 4);
    blank.blitSurface(source, p[0], p[1]);
    blank.blitMask(source, p[0], p[1], Px(1, 1, 1, 1));
    EXPECT_TRUE(Touched(blank).empty()) << p[0] << "," << p[1];
  }

  // A surface blitted onto itself reads its own pixels as they were.
  Image32 self = Random(6, 6, 5), before = self;
  self.setBlendMode(BlendMode::REPLACE);
  const Image32 copy = self;
  self.blitSurface(copy, 1, 1);
  EXPECT_EQ(self.getPixel(1, 1), before.getPixel(0, 0));
}

TEST(Image32Primitives, LinePixelSets) {
  using Set = std::set<std::pair<int, int>>;
  struct Case {
    int w, h, x1, y1, x2, y2;
    Set expected;
  } cases[] = {
      // y accumulates 0.4 per step in single precision and rounds half up.
      {10, 10, 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {10, 10, 5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {10, 10, 1, 1, 1, 3, {{1, 1}, {1, 2}, {1, 3}}},
      {10, 10, -20, -3, -2, 7, {}},
      {4, 10, -5, 5, 15, 5, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}},
      {1, 10, 0, 0, 0, 9, {}},  // a one-pixel-wide image has right bound 0
      {10, 1, 0, 0, 9, 0, {}},
  };
  for (const Case& c : cases) {
    Image32 image(c.w, c.h);
    image.line(c.x1, c.y1, c.x2, c.y2, Px(255, 255, 255));
    EXPECT_EQ(Touched(image), c.expected)
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " on " << c.w << "x" << c.h;
  }
}

TEST(Image32Primitives, GradientLineEnds) {
  for (bool reversed : {false, true}) {
    Image32 image(11, 3);
    image.setBlendMode(BlendMode::REPLACE);
    if (reversed)
      image.gradientLine(10, 1, 0, 1, Px(255, 255, 255), Px(0, 0, 0));
    else
      image.gradientLine(0, 1, 10, 1, Px(0, 0, 0), Px(255, 255, 255));
    EXPECT_EQ(image.getPixel(0, 1), Px(0, 0, 0)) << reversed;
    EXPECT_EQ(image.getPixel(10, 1), Px(255, 255, 255)) << reversed;
    EXPECT_EQ(image.getPixel(5, 1), Px(127, 127, 127)) << reversed;  // 255 * 5 / 10
  }
}

TEST(Image32Primitives, Rectangles) {
  Image32 image(4, 4);
  image.rectangle(1, 1, 0, 3, Px(255, 0, 0));
  EXPECT_TRUE(Touched(image).empty());
  image.rectangle(-2, -2, 4, 4, Px(255, 0, 0));
  EXPECT_EQ(Touched(image), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

  // BLEND leaves covered pixels opaque whatever the colour's alpha.
  Image32 half(3, 3);
  half.fill(Px(100, 0, 200, 10));
  half.rectangle(0, 0, 3, 3, Px(0, 255, 0, 128));
  EXPECT_EQ(half.getPixel(2, 2), Draw(Px(100, 0, 200, 10), Px(0, 255, 0, 128)));
  EXPECT_EQ(half.getPixel(2, 2).alpha, 255);

  // Two pixels red to blue: red and the half-way colour, never blue.
  Image32 ramp(2, 1);
  ramp.setBlendMode(BlendMode::REPLACE);
  const RGBA red = Px(255, 0, 0), blue = Px(0, 0, 255);
  ramp.gradientRectangle(0, 0, 2, 1, red, blue, blue, red);
  EXPECT_EQ(ramp.getPixel(0, 0), red);
  EXPECT_EQ(ramp.getPixel(1, 0), Px(127, 0, 127));
}

TEST(Image32Primitives, Triangles) {
  Image32 image(6, 6);
  image.triangle(0, 0, 4, 0, 0, 4, Px(255, 255, 255));
  for (int x = 0; x < 6; x++) EXPECT_EQ(image.getPixel(x, 0) != kTransparentBlack, x <= 3) << x;
  for (int x = 0; x < 6; x++) EXPECT_EQ(image.getPixel(x, 3) != kTransparentBlack, x == 0) << x;
  for (int x = 0; x < 6; x++) EXPECT_EQ(image.getPixel(x, 4), kTransparentBlack) << x;

  // The middle vertex's row belongs to both halves, so in BLEND it is blended
  // twice while the other rows are blended once.
  Image32 blend(9, 9);
  blend.fill(Px(0, 0, 0, 255));
  const RGBA c = Px(200, 100, 0, 128);
  blend.triangle(4, 0, 8, 4, 0, 8, c);
  const RGBA once = Draw(Px(0, 0, 0), c), twice = Draw(once, c);
  EXPECT_EQ(blend.getPixel(3, 4), twice);
  EXPECT_EQ(blend.getPixel(3, 3), once);
  EXPECT_EQ(blend.getPixel(3, 5), once);
}

TEST(Image32Primitives, FarOutsideCoordinatesDrawNothing) {
  const int far[] = {INT_MIN, -1000000, 1000000, INT_MAX};
  const RGBA c = Px(1, 2, 3);
  for (int a : far)
    for (int b : far) {
      Image32 image(8, 8);
      image.line(a, b, b, a, c);
      image.line(a, 3, a, 5, c);
      image.gradientLine(a, b, a, b, c, c);
      image.rectangle(a, b, 5, 5, c);
      image.gradientRectangle(a, b, 5, 5, c, c, c, c);
      image.triangle(a, b, a, a, b, b, c);
      image.gradientTriangle(a, a, b, b, a, b, c, c, c);
      image.setPixel(a, b, c);
      const int qx[4] = {a, b, b, a}, qy[4] = {a, a, b, b};
      image.transformBlitMask(Image32(2, 2), qx, qy, kOpaqueWhite);
      // With a and b on the same side every shape lies off the image; with
      // opposite signs some cross it, and only must not crash.
      if ((a < 0) == (b < 0)) EXPECT_TRUE(Touched(image).empty()) << a << "," << b;
    }
}

TEST(Image32Primitives, TransformBlitOntoItsOwnRectangle) {
  // Corners on the source's own rectangle map it one to one.
  const Image32 source = Random(5, 4, 9);
  Image32 dest(5, 4);
  dest.setBlendMode(BlendMode::REPLACE);
  const int x[4] = {0, 4, 4, 0}, y[4] = {0, 0, 3, 3};
  dest.transformBlitMask(source, x, y, kOpaqueWhite);
  for (int py = 0; py < 4; py++)
    for (int px = 0; px < 5; px++)
      EXPECT_EQ(dest.getPixel(px, py), source.getPixel(px, py)) << px << "," << py;
}

}  // namespace
}  // namespace kestal
