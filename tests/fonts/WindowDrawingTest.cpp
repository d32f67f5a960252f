#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "Screen.h"
#include "graphics/WindowStyle.h"

namespace kestal {
namespace {

using namespace kestal::testing;

constexpr RGBA kBlack{0, 0, 0, 255};
constexpr RGBA kUL{250, 0, 0, 255}, kUR{0, 250, 0, 255}, kLR{0, 0, 250, 255}, kLL{250, 250, 0, 255};
constexpr RGBA kTopFirstColor{10, 20, 30, 255}, kTopColor{11, 21, 31, 255},
    kBottomColor{50, 60, 70, 255};
constexpr RGBA kLeftEdge{80, 90, 100, 255}, kRightFirst{110, 120, 130, 255},
    kRightEdge{111, 121, 131, 255};
constexpr RGBA kP{200, 100, 50, 255}, kQ{60, 160, 220, 255};

// Window at (12, 10), 25 x 14 inner pixels.
constexpr int X = 12, Y = 10, W = 25, H = 14;

// Corners of different sizes, a 10x2 top edge whose first column differs,
// a 1x4 bottom edge, a 2x1 left edge, a 3x3 right edge whose first row
// differs, and a 4x4 background of 2x2 checks (or a plain one for the
// stretched modes). Gradient corners are half transparent.
WindowStyleModel TestStyle(int mode) {
  WindowStyleModel m;
  m.background_mode = mode;
  m.pieces[kUpperLeft] = RgbaBitmap(2, 2, kUL);
  m.pieces[kUpperRight] = RgbaBitmap(3, 2, kUR);
  m.pieces[kLowerRight] = RgbaBitmap(3, 4, kLR);
  m.pieces[kLowerLeft] = RgbaBitmap(2, 4, kLL);
  m.pieces[kTop] = RgbaBitmap(10, 2, kTopColor);
  m.pieces[kTop].pixels[0] = m.pieces[kTop].pixels[10] = kTopFirstColor;
  m.pieces[kBottom] = RgbaBitmap(1, 4, kBottomColor);
  m.pieces[kLeft] = RgbaBitmap(2, 1, kLeftEdge);
  m.pieces[kRight] = RgbaBitmap(3, 3, kRightEdge);
  for (int i = 0; i < 3; ++i) m.pieces[kRight].pixels[i] = kRightFirst;
  RgbaBitmap& bg = m.pieces[kBackground];
  bg = RgbaBitmap(4, 4, kP);
  if (mode != kBackgroundStretched && mode != kBackgroundStretchedGradient)
    for (int v = 0; v < 4; ++v)
      for (int u = 0; u < 4; ++u) bg.pixels[v * 4 + u] = (u / 2 + v / 2) % 2 ? kQ : kP;
  m.corner_colors = {RGBA{255, 0, 0, 128}, RGBA{0, 255, 0, 128}, RGBA{0, 0, 255, 128},
                     RGBA{255, 255, 255, 128}};
  return m;
}

// Gradient colour at (px, py) of a rectangle: upper left c1, upper right c2,
// lower right c3, lower left c4; rows first, then columns.
RGBA Gradient(const std::array<RGBA, 4>& c, int px, int py, int x, int y, int w, int h) {
  auto lerp = [](RGBA a, RGBA b, int i, int n) {
    auto mix = [&](int p, int q) { return uint8_t((p * (n - i) + q * i) / n); };
    return RGBA{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue),
                mix(a.alpha, b.alpha)};
  };
  const RGBA left = lerp(c[0], c[3], py - y, h), right = lerp(c[1], c[2], py - y, h);
  return lerp(left, right, px - x, w);
}

class WindowDrawing : public ScreenTest {};

TEST_F(WindowDrawing, EachBackgroundModeAndTheFrame) {
  for (int mode = 0; mode <= 5; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    WindowStyle style;
    const WindowStyleModel model = TestStyle(mode);
    style.create(model);
    ASSERT_TRUE(style.complete());
    Clear();
    style.drawWindow(X, Y, W, H, kOpaqueWhite);
    const std::vector<RGBA> s = Grab();

    // File order upper left, upper right, lower left, lower right; drawn
    // as upper left, upper right, lower right, lower left.
    const std::array<RGBA, 4> g = {model.corner_colors[0], model.corner_colors[1],
                                   model.corner_colors[3], model.corner_colors[2]};
    const bool tiled = mode == 0 || mode == 3, stretched = mode == 1 || mode == 4;
    const bool gradient = mode >= 2 && mode <= 4;
    int wrong = 0;
    for (int py = Y; py < Y + H; ++py)
      for (int px = X; px < X + W; ++px) {
        RGBA e = kBlack;
        if (tiled) e = ((px - X) % 4 / 2 + (py - Y) % 4 / 2) % 2 ? kQ : kP;
        if (stretched) e = kP;
        if (gradient) e = DrawBlended(e, Gradient(g, px, py, X, Y, W, H));
        if (At(s, px, py) != e && wrong++ < 3)
          ADD_FAILURE() << "inner pixel " << px << "," << py << " is "
                        << ::testing::PrintToString(At(s, px, py)) << ", expected "
                        << ::testing::PrintToString(e);
      }

    const struct {
      int x, y;
      RGBA color;
    } frame[] = {
        {X - 2, Y - 2, kUL},
        {X - 1, Y - 1, kUL},
        {X + W, Y - 2, kUR},
        {X + W + 2, Y - 1, kUR},
        {X + W, Y + H, kLR},
        {X + W + 2, Y + H + 3, kLR},
        {X - 2, Y + H, kLL},
        {X - 1, Y + H + 3, kLL},
        // The 10-wide top edge repeats at X, X + 10 and X + 20 and is cut at X + 25.
        {X, Y - 2, kTopFirstColor},
        {X + 10, Y - 1, kTopFirstColor},
        {X + 20, Y - 2, kTopFirstColor},
        {X + 24, Y - 1, kTopColor},
        {X + W + 3, Y - 2, kBlack},
        {X, Y + H, kBottomColor},
        {X + W - 1, Y + H + 3, kBottomColor},
        {X, Y + H + 4, kBlack},
        {X - 2, Y, kLeftEdge},
        {X - 1, Y + H - 1, kLeftEdge},
        {X - 3, Y, kBlack},
        {X + W, Y, kRightFirst},
        {X + W + 2, Y + 3, kRightFirst},
        {X + W, Y + 4, kRightEdge},
        {X + W + 2, Y + 12, kRightFirst},
        {X + W + 1, Y + H - 1, kRightEdge},
        {X + W + 3, Y, kBlack},
    };
    for (const auto& f : frame)
      EXPECT_EQ(At(s, f.x, f.y), f.color) << "frame pixel " << f.x << "," << f.y;
  }
}

TEST_F(WindowDrawing, ExtensionsGrowTheBackgroundUnderTheEdges) {
  WindowStyleModel model = TestStyle(kBackgroundStretched);
  model.extensions = {3, 3, 3, 3};
  WindowStyle style;
  style.create(model);
  style.drawWindow(X, Y, W, H, kOpaqueWhite);
  const std::vector<RGBA> s = Grab();
  EXPECT_EQ(At(s, X, Y - 3), kP);  // above the 2-high top edge
  EXPECT_EQ(At(s, X - 3, Y - 3), kP);
  EXPECT_EQ(At(s, X + W + 2, Y + H + 2), kLR);  // corners still on top
  EXPECT_EQ(At(s, X - 4, Y), kBlack);
  EXPECT_EQ(At(s, X, Y - 4), kBlack);
}

TEST_F(WindowDrawing, MaskOtherThanOpaqueWhiteTintsPiecesAndGradient) {
  const RGBA almost_white{255, 255, 255, 254};
  WindowStyle style;
  style.create(TestStyle(kBackgroundGradient));
  style.drawWindow(X, Y, W, H, almost_white);
  std::vector<RGBA> s = Grab();
  EXPECT_EQ(At(s, X - 2, Y - 2), BlendMasked(kBlack, kUL, almost_white));
  EXPECT_NE(At(s, X - 2, Y - 2), kUL);

  Clear();
  const RGBA tint{0, 0, 255, 128};
  style.drawWindow(X, Y, W, H, tint);
  s = Grab();
  EXPECT_EQ(At(s, X, Y - 2), BlendMasked(kBlack, kTopFirstColor, tint));
  // The gradient's upper-left colour mixed with the mask by the mask's alpha.
  const RGBA c{255, 0, 0, 128};
  const RGBA mixed{uint8_t((c.red * 127 + 0 * 128) / 255), uint8_t((c.green * 127) / 255),
                   uint8_t((c.blue * 127 + 255 * 128) / 255),
                   uint8_t((c.alpha * 127 + 128 * 128) / 255)};
  EXPECT_EQ(At(s, X, Y), DrawBlended(kBlack, mixed));

  Clear();
  style.drawWindow(X, Y, W, H, kOpaqueWhite);
  EXPECT_EQ(At(Grab(), X - 2, Y - 2), kUL) << "white again draws untinted";
}

TEST_F(WindowDrawing, EmptyInnerWidthDrawsNoTopOrBottomEdge) {
  WindowStyle style;
  style.create(TestStyle(5));
  style.drawWindow(X, Y, 0, H, kOpaqueWhite);
  for (RGBA p : Grab()) {
    EXPECT_NE(p, kTopColor);
    EXPECT_NE(p, kTopFirstColor);
    EXPECT_NE(p, kBottomColor);
  }
  int x, y, w, h;
  Video().GetClippingRectangle(&x, &y, &w, &h);
  EXPECT_EQ(w, kScreenW) << "the clip rectangle is restored";
}

// One-pixel pieces over a window two billion pixels wide: only the visible
// tiles are drawn, and they fill the screen.
TEST_F(WindowDrawing, HugeWindowsDrawTheirVisiblePart) {
  for (int mode : {kBackgroundTiled, kBackgroundStretched, kBackgroundTiledGradient}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    WindowStyleModel model;
    for (RgbaBitmap& p : model.pieces) p = RgbaBitmap(1, 1, kTopColor);
    model.pieces[kBackground] = RgbaBitmap(1, 1, kP);
    model.background_mode = mode;
    model.corner_colors.fill({0, 0, 0, 0});
    WindowStyle style;
    style.create(model);
    Clear();
    style.drawWindow(-1000000000, -1000000000, 2000000000, 2000000000, kOpaqueWhite);
    for (RGBA p : Grab()) ASSERT_EQ(p, kP);
    style.drawWindow(INT_MIN, INT_MIN, INT_MAX, INT_MAX, {255, 0, 0, 128});
    style.drawWindow(INT_MAX, INT_MAX, INT_MAX, INT_MAX, kOpaqueWhite);
    style.drawWindow(0, 0, -5, INT_MIN, kOpaqueWhite);
  }
}

}  // namespace
}  // namespace kestal
