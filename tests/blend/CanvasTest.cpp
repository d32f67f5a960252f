// Primitives and blits on the pixel canvas: pixel sets and colours worked
// out by hand from the drawing and blend rules.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "graphics/blend/PixelCanvas.h"

namespace kestal {
namespace {

constexpr RGBA kBack{10, 20, 30, 40};
constexpr RGBA kInk{200, 100, 50, 255};

struct Surface {
  std::vector<RGBA> px;
  PixelCanvas c;
  Surface(int w, int h, RGBA fill = kBack) : px(size_t(w) * h, fill), c(px.data(), w, h) {}
  RGBA at(int x, int y) const { return px[size_t(y) * c.width + x]; }
  // Pixels that differ from the background.
  std::set<std::pair<int, int>> Changed() const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (at(x, y) != kBack) out.insert({x, y});
    return out;
  }
};

using Pixels = std::set<std::pair<int, int>>;

struct LineCase {
  const char* name;
  int w, h, x1, y1, x2, y2;
  Pixels want;
};

TEST(CanvasLine, PixelSets) {
  Pixels row5;
  for (int x = 0; x < 10; ++x) row5.insert({x, 5});
  const LineCase cases[] = {
      {"shallow, y accumulates 0.4", 10, 10, 0, 0, 5, 2,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"same line drawn backwards", 10, 10, 5, 2, 0, 0,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"steep, x accumulates 0.4", 10, 10, 0, 0, 2, 5,
       {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {"entirely left", 10, 10, -5, 0, -1, 9, {}},
      {"horizontal crossing the image", 10, 10, -5, 5, 15, 5, row5},
      {"vertical clamped", 10, 10, 3, -4, 3, 2, {{3, 0}, {3, 1}, {3, 2}}},
      {"one pixel wide image", 1, 10, 0, 0, 0, 9, {}},
      {"one pixel high image", 10, 1, 0, 0, 9, 0, {}},
      // Both ends slide along k = 1/3 by truncated steps to (0, 3) and (9, 7);
      // the clipped line then steps y by 4/9.
      {"clipped at both sides", 10, 10, -10, 0, 20, 10,
       {{0, 3}, {1, 3}, {2, 4}, {3, 4}, {4, 5}, {5, 5}, {6, 6}, {7, 6}, {8, 7}, {9, 7}}},
      {"still outside after clipping", 10, 10, -10, -1, 0, -20, {}},
  };
  for (const LineCase& t : cases) {
    Surface s(t.w, t.h);
    DrawLine(s.c, t.x1, t.y1, t.x2, t.y2, kInk, BlendMode::REPLACE);
    EXPECT_EQ(s.Changed(), t.want) << t.name;
    Surface g(t.w, t.h);
    DrawGradientLine(g.c, t.x1, t.y1, t.x2, t.y2, kInk, RGBA{1, 2, 3, 255}, BlendMode::REPLACE);
    EXPECT_EQ(g.Changed(), t.want) << t.name << " (gradient)";
  }
}

TEST(CanvasLine, GradientEndsHaveTheirColoursInBothDirections) {
  const RGBA black{0, 0, 0, 255}, white{255, 255, 255, 255};
  for (bool reverse : {false, true}) {
    Surface s(11, 11);
    if (reverse)
      DrawGradientLine(s.c, 10, 0, 0, 0, white, black, BlendMode::REPLACE);
    else
      DrawGradientLine(s.c, 0, 0, 10, 0, black, white, BlendMode::REPLACE);
    EXPECT_EQ(s.at(0, 0), black);
    EXPECT_EQ(s.at(10, 0), white);
    EXPECT_EQ(s.at(5, 0), (RGBA{127, 127, 127, 255}));
  }
  // Clipped to (0, 2)..(4, 4): the colour still follows the unclipped line,
  // x + 4 twelfths of the way.
  Surface s(5, 5);
  DrawGradientLine(s.c, -4, 0, 8, 6, black, white, BlendMode::REPLACE);
  EXPECT_EQ(s.at(0, 2), (RGBA{85, 85, 85, 255}));
  EXPECT_EQ(s.at(2, 3), (RGBA{127, 127, 127, 255}));
  EXPECT_EQ(s.at(4, 4), (RGBA{170, 170, 170, 255}));
}

TEST(CanvasRectangle, ClippingAndBlend) {
  Surface s(10, 10);
  DrawRectangle(s.c, 3, 3, 0, 5, kInk, BlendMode::REPLACE);
  DrawRectangle(s.c, 3, 3, -4, 5, kInk, BlendMode::REPLACE);
  EXPECT_TRUE(s.Changed().empty());
  DrawRectangle(s.c, -2, -2, 4, 4, kInk, BlendMode::REPLACE);
  EXPECT_EQ(s.Changed(), (Pixels{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

  Surface b(4, 4, RGBA{0, 0, 0, 0});
  DrawRectangle(b.c, 0, 0, 4, 4, RGBA{200, 100, 50, 128}, BlendMode::BLEND);
  for (const RGBA& p : b.px) EXPECT_EQ(p, (RGBA{100, 50, 25, 255}));
  DrawPoint(b.c, 1, 1, RGBA{10, 20, 30, 0}, BlendMode::BLEND);
  EXPECT_EQ(b.at(1, 1), (RGBA{100, 50, 25, 255}));
}

TEST(CanvasRectangle, GradientStopsOneStepShortOfTheFarCorners) {
  const RGBA red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  Surface s(2, 1);
  DrawGradientRectangle(s.c, 0, 0, 2, 1, red, blue, blue, red, BlendMode::REPLACE);
  EXPECT_EQ(s.at(0, 0), red);
  EXPECT_EQ(s.at(1, 0), (RGBA{127, 0, 127, 255}));
  // Rows: left colour lerps c1 -> c4 over h, right c2 -> c3.
  Surface t(3, 3);
  const RGBA c1{0, 0, 0, 255}, c2{90, 0, 0, 255}, c3{90, 90, 0, 255}, c4{0, 90, 0, 255};
  DrawGradientRectangle(t.c, -1, 0, 3, 3, c1, c2, c3, c4, BlendMode::REPLACE);
  // Row 2: left (0, 60, 0), right (90, 60+... ) = (90, 60, 0); column 1 is px - x = 2.
  EXPECT_EQ(t.at(1, 2), (RGBA{60, 60, 0, 255}));
  EXPECT_EQ(t.at(2, 0), kBack);
}

TEST(CanvasTriangle, SpansAndTheSharedMiddleRow) {
  Surface s(6, 6);
  DrawTriangle(s.c, 0, 0, 4, 0, 0, 4, kInk, BlendMode::REPLACE);
  Pixels want;
  for (int x = 0; x <= 3; ++x) want.insert({x, 0});
  for (int x = 0; x <= 2; ++x) want.insert({x, 1});
  for (int x = 0; x <= 1; ++x) want.insert({x, 2});
  want.insert({0, 3});
  EXPECT_EQ(s.Changed(), want);

  // Middle vertex at row 2: rows 1 and 3 are blended once, row 2 twice.
  Surface b(6, 6, RGBA{0, 0, 0, 255});
  DrawTriangle(b.c, 0, 0, 4, 2, 0, 4, RGBA{200, 100, 50, 128}, BlendMode::BLEND);
  const RGBA once{100, 50, 25, 255}, twice{150, 75, 37, 255};
  EXPECT_EQ(b.at(1, 1), once);
  EXPECT_EQ(b.at(2, 1), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(b.at(3, 2), twice);
  EXPECT_EQ(b.at(0, 2), twice);
  EXPECT_EQ(b.at(1, 3), once);
  EXPECT_EQ(b.at(0, 4), (RGBA{0, 0, 0, 255}));
}

TEST(CanvasTriangle, GradientColoursFollowTheVertices) {
  // Flat top from (0,0) black to (8,0) red, apex (0,8) green: only the lower
  // half runs. Row y: left lerp(green, black, 8 - y, 8), right lerp(green,
  // red, 8 - y, 8); pixels lerp across the unclipped span.
  Surface s(10, 10);
  const RGBA k{0, 0, 0, 255}, r{240, 0, 0, 255}, g{0, 240, 0, 255};
  DrawGradientTriangle(s.c, 0, 0, 8, 0, 0, 8, k, r, g, BlendMode::REPLACE);
  EXPECT_EQ(s.at(0, 0), k);
  EXPECT_EQ(s.at(7, 0), r);  // the span's right end has the right colour
  // Row 4: left (0,120,0), right (120,120,0), span 0..3: px 2 -> 120 * 2 / 3.
  EXPECT_EQ(s.at(2, 4), (RGBA{80, 120, 0, 255}));
  EXPECT_EQ(s.at(4, 4), kBack);
}

RGBA Rand(std::mt19937& rng) {
  const uint32_t r = rng();
  return {uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24)};
}

TEST(CanvasBlit, BlendReplaceMaskAndClipping) {
  const RGBA src_px{200, 100, 50, 128};
  Surface d(2, 2, RGBA{0, 0, 0, 0});
  Blit(d.c, PixelSource{&src_px, 1, 1}, 1, 1, BlendMode::BLEND);
  EXPECT_EQ(d.at(1, 1), (RGBA{100, 50, 25, 64}));

  const RGBA m{255, 0, 0, 0};
  BlitMask(d.c, PixelSource{&src_px, 1, 1}, 0, 0, m, BlendMode::REPLACE);
  EXPECT_EQ(d.at(0, 0), (RGBA{200, 0, 0, 128}));

  std::mt19937 rng(3);
  std::vector<RGBA> src(5 * 4);
  for (RGBA& p : src) p = Rand(rng);
  const PixelSource ps{src.data(), 5, 4};
  Surface a(6, 6), b(6, 6);
  Blit(a.c, ps, -3, -3, BlendMode::REPLACE);
  EXPECT_EQ(a.Changed(), (Pixels{{0, 0}, {1, 0}}));
  EXPECT_EQ(a.at(1, 0), src[3 * 5 + 4]);
  Blit(a.c, ps, 6, 0, BlendMode::REPLACE);
  Blit(a.c, ps, INT_MIN, INT_MAX, BlendMode::BLEND);
  EXPECT_EQ(a.Changed().size(), 2u);

  // An opaque white mask is exactly the plain blit, in both modes.
  for (BlendMode mode : {BlendMode::BLEND, BlendMode::REPLACE}) {
    Surface p(6, 6), q(6, 6);
    Blit(p.c, ps, 2, 1, mode);
    BlitMask(q.c, ps, 2, 1, kOpaqueWhite, mode);
    EXPECT_EQ(p.px, q.px);
  }
}

TEST(CanvasTransformBlit, QuadrilateralMapping) {
  std::mt19937 rng(5);
  std::vector<RGBA> src(4 * 3);
  for (RGBA& p : src) p = Rand(rng);
  const PixelSource ps{src.data(), 4, 3};
  auto px = [&](int u, int v) { return src[v * 4 + u]; };

  // The source's own rectangle reproduces it.
  Surface s(6, 6);
  const int ix[4] = {1, 4, 4, 1}, iy[4] = {2, 2, 4, 4};
  TransformBlitMask(s.c, ps, ix, iy, kOpaqueWhite, BlendMode::REPLACE);
  for (int v = 0; v < 3; ++v)
    for (int u = 0; u < 4; ++u) EXPECT_EQ(s.at(1 + u, 2 + v), px(u, v)) << u << "," << v;
  EXPECT_EQ(s.Changed().size(), 12u);

  // Onto a random background, BLEND and REPLACE through white and coloured
  // masks, each pixel by the masked rule written out.
  const RGBA masks[] = {kOpaqueWhite, RGBA{255, 128, 7, 200}};
  for (RGBA mk : masks)
    for (BlendMode mode : {BlendMode::BLEND, BlendMode::REPLACE}) {
      Surface b(6, 6);
      for (RGBA& p : b.px) p = Rand(rng);
      const std::vector<RGBA> before = b.px;
      TransformBlitMask(b.c, ps, ix, iy, mk, mode);
      for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 4; ++u) {
          const RGBA sp = px(u, v), dp = before[(2 + v) * 6 + 1 + u];
          RGBA want;
          if (mode == BlendMode::REPLACE) {
            want = {uint8_t(sp.red * mk.red / 255), uint8_t(sp.green * mk.green / 255),
                    uint8_t(sp.blue * mk.blue / 255), sp.alpha};
          } else {
            const int w = sp.alpha * mk.alpha / 255;
            auto ch = [&](int dc, int sc, int mc) {
              return uint8_t(((sc * mc / 255) * w + dc * (255 - w)) / 255);
            };
            want = {ch(dp.red, sp.red, mk.red), ch(dp.green, sp.green, mk.green),
                    ch(dp.blue, sp.blue, mk.blue),
                    uint8_t((dp.alpha * (255 - w) + sp.alpha * w) / 255)};
          }
          EXPECT_EQ(b.at(1 + u, 2 + v), want) << u << "," << v;
        }
    }

  // Swapping left and right corners mirrors it.
  Surface m(6, 6);
  const int mx[4] = {4, 1, 1, 4};
  TransformBlitMask(m.c, ps, mx, iy, kOpaqueWhite, BlendMode::REPLACE);
  for (int v = 0; v < 3; ++v)
    for (int u = 0; u < 4; ++u) EXPECT_EQ(m.at(4 - u, 2 + v), px(u, v));

  // Stretched 4x3 -> 7x5: u = x * 3 / 6, v = y * 2 / 4, truncated.
  Surface z(8, 8);
  const int zx[4] = {0, 6, 6, 0}, zy[4] = {0, 0, 4, 4};
  TransformBlitMask(z.c, ps, zx, zy, kOpaqueWhite, BlendMode::REPLACE);
  for (int y = 0; y <= 4; ++y)
    for (int x = 0; x <= 6; ++x) EXPECT_EQ(z.at(x, y), px(x * 3 / 6, y * 2 / 4));

  // A span whose ends meet draws nothing: a one-column target.
  Surface n(6, 6);
  const int nx[4] = {2, 2, 2, 2};
  TransformBlitMask(n.c, ps, nx, iy, kOpaqueWhite, BlendMode::REPLACE);
  EXPECT_TRUE(n.Changed().empty());

  // Through a mask, by the masked rule even for a plain white mask.
  Surface k(6, 6, RGBA{0, 0, 0, 255});
  const RGBA one{200, 100, 50, 128};
  const int kx[4] = {0, 3, 3, 0}, ky[4] = {0, 0, 3, 3};
  TransformBlitMask(k.c, PixelSource{&one, 1, 1}, kx, ky, RGBA{255, 255, 255, 128},
                    BlendMode::BLEND);
  // w = 128 * 128 / 255 = 64; red (200 * 64 + 0) / 255 = 50; alpha (255 * 191 + 128 * 64) / 255.
  EXPECT_EQ(k.at(1, 1), (RGBA{50, 25, 12, 223}));
}

// Random primitives with coordinates anywhere in the int range, on a canvas
// clipped to its middle: nothing outside the clip ever changes.
TEST(CanvasClip, NothingOutsideTheClipChanges) {
  std::mt19937 rng(9);
  const int big[] = {INT_MIN, INT_MIN + 1, -1000000000, -70000, -1, 0, 1, 5, 9, 14, 70000,
                     1000000000, INT_MAX - 1, INT_MAX};
  auto coord = [&]() {
    return rng() % 3 == 0 ? big[rng() % (sizeof(big) / sizeof(big[0]))] : int(rng() % 40) - 12;
  };
  std::vector<RGBA> src(7 * 5);
  for (RGBA& p : src) p = Rand(rng);
  const PixelSource ps{src.data(), 7, 5};
  Surface s(16, 16);
  s.c.SetClip(3, 4, 8, 6);
  for (int i = 0; i < 20000; ++i) {
    const RGBA c = Rand(rng);
    const BlendMode mode = rng() & 1 ? BlendMode::BLEND : BlendMode::REPLACE;
    int x[4], y[4];
    for (int k = 0; k < 4; ++k) x[k] = coord(), y[k] = coord();
    switch (i % 11) {
      case 0: DrawPoint(s.c, x[0], y[0], c, mode); break;
      case 1: DrawLine(s.c, x[0], y[0], x[1], y[1], c, mode); break;
      case 2: DrawGradientLine(s.c, x[0], y[0], x[1], y[1], c, Rand(rng), mode); break;
      case 3: DrawRectangle(s.c, x[0], y[0], x[1], y[1], c, mode); break;
      case 4:
        DrawGradientRectangle(s.c, x[0], y[0], x[1], y[1], c, Rand(rng), Rand(rng), Rand(rng),
                              mode);
        break;
      case 5: DrawTriangle(s.c, x[0], y[0], x[1], y[1], x[2], y[2], c, mode); break;
      case 6:
        DrawGradientTriangle(s.c, x[0], y[0], x[1], y[1], x[2], y[2], c, Rand(rng), Rand(rng),
                             mode);
        break;
      case 7: Blit(s.c, ps, x[0], y[0], mode); break;
      case 8: BlitMask(s.c, ps, x[0], y[0], c, mode); break;
      case 9: TransformBlitMask(s.c, ps, x, y, c, mode); break;
      case 10: {
        std::vector<RGBA> out(6 * 6);
        Grab(s.c, x[0] % 40, y[0] % 40, 6, 6, out.data());
        break;
      }
    }
  }
  bool inside_changed = false;
  for (int py = 0; py < 16; ++py)
    for (int px = 0; px < 16; ++px) {
      const bool in = px >= 3 && px < 11 && py >= 4 && py < 10;
      if (!in) ASSERT_EQ(s.at(px, py), kBack) << px << "," << py;
      if (in && s.at(px, py) != kBack) inside_changed = true;
    }
  EXPECT_TRUE(inside_changed);
}

TEST(CanvasGrab, OutsideTheBufferIsTransparentBlack) {
  Surface s(3, 3);
  DrawPoint(s.c, 0, 0, kInk, BlendMode::REPLACE);
  s.c.SetClip(1, 1, 1, 1);  // grabs ignore the clip
  std::vector<RGBA> out(4, kInk);
  Grab(s.c, -1, -1, 2, 2, out.data());
  EXPECT_EQ(out, (std::vector<RGBA>{kTransparentBlack, kTransparentBlack, kTransparentBlack,
                                    kInk}));
}

}  // namespace
}  // namespace kestal
