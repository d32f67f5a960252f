// The built standard32.so, loaded with dlopen into an SDL window under the
// offscreen video driver: every entry point, exact pixels read back with
// DirectGrab, clipping, images and mode changes. PresentTest.cpp covers what
// the window shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "graphics/blend/PixelCanvas.h"
#include "tests/driver/LoadedDriver.h"

namespace kestal {
namespace {

// Drives the loaded driver through its entry points and compares what DirectGrab reads back with
// exact pixels. One window and one Driver are shared by the whole suite, while each test opens a
// 320 x 240 mode on an opaque black screen and closes it afterwards. Expected values come from
// worked numbers or from the same drawing on a PixelCanvas. Clip and mode are driver state that
// lasts between calls, so Fill resets the clip before it paints.
class DriverTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The final 0 keeps a video driver already chosen in the environment. This has to come before
    // SDL_Init, which reads the variable.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = NewWindow();
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    driver_ = new Driver(kDriverPath);
    ASSERT_NE(driver_->lib, nullptr) << dlerror();
    ASSERT_TRUE(driver_->missing.empty()) << driver_->missing.front();
  }
  static void TearDownTestSuite() {
    // Runs even when SetUpTestSuite stopped early, hence the checks for a null driver, entry point
    // and window. The driver is closed and deleted before the window it draws into is destroyed.
    if (driver_ && driver_->CloseVideoDriver) driver_->CloseVideoDriver();
    delete driver_;
    driver_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  void SetUp() override {
    ASSERT_TRUE(d().InitVideoDriver(window_, 320, 240));
    Fill(RGBA{0, 0, 0, 255});
  }
  void TearDown() override { d().CloseVideoDriver(); }

  static Driver& d() { return *driver_; }
  // The clip is widened first, or a smaller one left by earlier drawing would limit the fill. Only
  // an opaque colour replaces the old pixels; others blend with them.
  void Fill(RGBA c) {
    d().SetClippingRectangle(0, 0, 320, 240);
    d().DrawRectangle(0, 0, 320, 240, c);
  }
  // Rows are packed, so pixel (x, y) is at y * 320 + x. The size is fixed, so a test that opens
  // another mode needs its own grab.
  std::vector<RGBA> Screen() {
    std::vector<RGBA> px(320 * 240);
    d().DirectGrab(0, 0, 320, 240, px.data());
    return px;
  }

  static SDL_Window* window_;
  static Driver* driver_;
};

SDL_Window* DriverTest::window_ = nullptr;
Driver* DriverTest::driver_ = nullptr;

TEST_F(DriverTest, RectanglesPointsAndBlitsGiveTheBlendRulesPixels) {
  d().DrawRectangle(10, 10, 20, 20, RGBA{200, 100, 50, 128});
  // With alpha 0 the point must leave the black pixel as it was, including its alpha of 255.
  d().DrawPoint(5, 5, RGBA{10, 20, 30, 0});
  const RGBA half{200, 100, 50, 128};
  IMAGE img = d().CreateImage(1, 1, &half);
  d().BlitImage(img, 15, 15);
  const auto px = Screen();
  // 200 * 128 / 255 = 100 over black. The rectangle keeps the screen's alpha at 255, whereas the
  // image blit below blends alpha too. Its 20 pixels run from 10 to 29, so (29, 29) is painted and
  // (30, 30) is not.
  EXPECT_EQ(px[10 * 320 + 10], (RGBA{100, 50, 25, 255}));
  EXPECT_EQ(px[29 * 320 + 29], (RGBA{100, 50, 25, 255}));
  EXPECT_EQ(px[30 * 320 + 30], (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(px[5 * 320 + 5], (RGBA{0, 0, 0, 255}));
  // (100*127 + 200*128) / 255 = 150 ...; alpha (255*127 + 128*128) / 255 = 191.
  EXPECT_EQ(px[15 * 320 + 15], (RGBA{150, 75, 37, 191}));
  d().DestroyImage(img);
}

// The same random drawing on a canvas in main memory and on the driver's
// screen gives the same pixels: grabbing the screen equals drawing on a surface.
TEST_F(DriverTest, ScreenMatchesTheSameDrawingOnACanvas) {
  // Must start as the same opaque black that SetUp paints, since blended drawing depends on what
  // lies beneath.
  std::vector<RGBA> ref_px(320 * 240, RGBA{0, 0, 0, 255});
  PixelCanvas ref(ref_px.data(), 320, 240);
  std::mt19937 rng(1);
  auto col = [&]() {
    const uint32_t r = rng();
    return RGBA{uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24)};
  };
  // Gives -50 to range + 49, so shapes also start off the screen or cross its edges; for 320 that
  // is -50 to 369.
  auto coord = [&](int range) { return int(rng() % (range + 100)) - 50; };
  std::vector<RGBA> src(37 * 23);
  for (RGBA& p : src) p = col();
  IMAGE img = d().CreateImage(37, 23, src.data());
  // Describes the same pixels the driver's image was created from, so image, direct and canvas
  // drawing share one source.
  const PixelSource ps{src.data(), 37, 23};
  const BlendMode B = BlendMode::BLEND;
  for (int i = 0; i < 3000; ++i) {
    int x[4], y[4];
    for (int k = 0; k < 4; ++k) x[k] = coord(320), y[k] = coord(240);
    // All coordinates and colours are drawn before the switch, so the random sequence does not
    // depend on which operation runs.
    RGBA c[4] = {col(), col(), col(), col()};
    switch (i % 13) {
      case 0: d().DrawPoint(x[0], y[0], c[0]); DrawPoint(ref, x[0], y[0], c[0], B); break;
      case 1: d().DrawLine(x, y, c[0]); DrawLine(ref, x[0], y[0], x[1], y[1], c[0], B); break;
      case 2:
        d().DrawGradientLine(x, y, c);
        DrawGradientLine(ref, x[0], y[0], x[1], y[1], c[0], c[1], B);
        break;
      case 3:
        // Dividing by 3 gives sizes from -16 to 123 across, so empty and negative rectangles are
        // compared as well.
        d().DrawRectangle(x[0], y[0], x[1] / 3, y[1] / 3, c[0]);
        DrawRectangle(ref, x[0], y[0], x[1] / 3, y[1] / 3, c[0], B);
        break;
      case 4:
        d().DrawGradientRectangle(x[0], y[0], x[1] / 3, y[1] / 3, c);
        DrawGradientRectangle(ref, x[0], y[0], x[1] / 3, y[1] / 3, c[0], c[1], c[2], c[3], B);
        break;
      case 5:
        d().DrawTriangle(x, y, c[0]);
        DrawTriangle(ref, x[0], y[0], x[1], y[1], x[2], y[2], c[0], B);
        break;
      case 6:
        d().DrawGradientTriangle(x, y, c);
        DrawGradientTriangle(ref, x[0], y[0], x[1], y[1], x[2], y[2], c[0], c[1], c[2], B);
        break;
      case 7: d().BlitImage(img, x[0], y[0]); Blit(ref, ps, x[0], y[0], B); break;
      case 8:
        d().BlitImageMask(img, x[0], y[0], c[0]);
        BlitMask(ref, ps, x[0], y[0], c[0], B);
        break;
      case 9:
        d().TransformBlitImage(img, x, y);
        // The unmasked call is matched by a mask of opaque white: multiplying by 255 and dividing
        // by 255 leaves each source value unchanged.
        TransformBlitMask(ref, ps, x, y, kOpaqueWhite, B);
        break;
      case 10:
        d().TransformBlitImageMask(img, x, y, c[0]);
        TransformBlitMask(ref, ps, x, y, c[0], B);
        break;
      case 11:
        d().DirectBlit(x[0], y[0], 37, 23, src.data());
        Blit(ref, ps, x[0], y[0], B);
        break;
      case 12:
        d().DirectTransformBlit(x, y, 37, 23, src.data());
        TransformBlitMask(ref, ps, x, y, kOpaqueWhite, B);
        break;
    }
    // The clip changes after operations 0, 500, 1000 and so on, and stays for those that follow.
    // It may reach off the screen or have a negative size, and both sides must treat that alike.
    if (i % 500 == 0) {
      const int cx = coord(320), cy = coord(240), cw = coord(320), ch = coord(240);
      d().SetClippingRectangle(cx, cy, cw, ch);
      ref.SetClip(cx, cy, cw, ch);
    }
  }
  // One comparison at the end covers the whole sequence, because later blends build on earlier
  // pixels. It also needs a grab that ignores the clip still in force.
  EXPECT_TRUE(Screen() == ref_px);
  d().DestroyImage(img);
}

TEST_F(DriverTest, ClippingRectangleIsCutToTheScreenAndHonoured) {
  int x, y, w, h;
  // The rectangle is intersected with the screen, not moved: -10 + 40 = 30 and -20 + 50 = 30 are
  // the right and bottom edges that remain.
  d().SetClippingRectangle(-10, -20, 40, 50);
  d().GetClippingRectangle(&x, &y, &w, &h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 30, 30}));
  d().SetClippingRectangle(300, 200, 100, 100);
  d().GetClippingRectangle(&x, &y, &w, &h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{300, 200, 20, 40}));

  d().SetClippingRectangle(10, 20, 30, 40);
  d().DrawRectangle(0, 0, 320, 240, RGBA{255, 255, 255, 255});
  // The clip is still set during this grab, yet the black around it must be read back too.
  const auto px = Screen();
  for (int py = 0; py < 240; ++py)
    for (int qx = 0; qx < 320; ++qx) {
      const bool in = qx >= 10 && qx < 40 && py >= 20 && py < 60;
      ASSERT_EQ(px[py * 320 + qx], in ? kOpaqueWhite : kOpaqueBlack) << qx << "," << py;
    }
}

TEST_F(DriverTest, FarCoordinatesForEveryOperationDrawNothingOutsideTheClip) {
  d().SetClippingRectangle(100, 100, 50, 50);
  // Values at the ends of int make sums such as position plus size exceed its range; the milder
  // ones are merely off the screen.
  const int far[] = {INT_MIN, -1000000000, -5000, 5000, 1000000000, INT_MAX};
  std::vector<RGBA> src(16 * 16, RGBA{255, 255, 255, 255});
  IMAGE img = d().CreateImage(16, 16, src.data());
  RGBA c[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
  for (int a : far)
    for (int b : far) {
      // The 120 lies inside the clip, so the third and fourth corners each share a row or column
      // with it and shapes can cross it instead of all being rejected early.
      int x[4] = {a, b, a, 120}, y[4] = {b, a, 120, a};
      d().DrawPoint(a, b, c[0]);
      d().DrawLine(x, y, c[0]);
      d().DrawGradientLine(x, y, c);
      d().DrawTriangle(x, y, c[0]);
      d().DrawGradientTriangle(x, y, c);
      // Far values serve as width and height too, in both signs.
      d().DrawRectangle(a, b, b, a, c[0]);
      d().DrawGradientRectangle(a, b, b, a, c);
      d().BlitImage(img, a, b);
      d().BlitImageMask(img, a, b, RGBA{1, 2, 3, 4});
      d().TransformBlitImage(img, x, y);
      d().TransformBlitImageMask(img, x, y, RGBA{1, 2, 3, 4});
      d().DirectBlit(a, b, 16, 16, src.data());
      d().DirectTransformBlit(x, y, 16, 16, src.data());
      std::vector<RGBA> out(8 * 8);
      d().DirectGrab(a, b, 8, 8, out.data());
      // The area is wholly off the screen here, but its size is valid, so an image must still be
      // returned.
      IMAGE g = d().GrabImage(a, b, 8, 8);
      ASSERT_NE(g, nullptr);
      d().DestroyImage(g);
    }
  // Only pixels outside the clip are judged; shapes that cross it may paint inside.
  const auto px = Screen();
  for (int py = 0; py < 240; ++py)
    for (int qx = 0; qx < 320; ++qx)
      if (qx < 100 || qx >= 150 || py < 100 || py >= 150)
        ASSERT_EQ(px[py * 320 + qx], kOpaqueBlack) << qx << "," << py;
  d().DestroyImage(img);
}

TEST_F(DriverTest, ImagesCopyTheirPixelsAndGrabsReadTheBackBuffer) {
  std::vector<RGBA> src = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16},
                           {17, 18, 19, 20}, {21, 22, 23, 24}};
  IMAGE img = d().CreateImage(3, 2, src.data());
  ASSERT_NE(img, nullptr);
  const std::vector<RGBA> copy = src;
  // Overwriting the caller's array shows that the image holds its own copy.
  src.assign(6, RGBA{0, 0, 0, 0});
  EXPECT_EQ(d().GetImageWidth(img), 3);
  EXPECT_EQ(d().GetImageHeight(img), 2);
  RGBA* p = d().LockImage(img);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::vector<RGBA>(p, p + 6), copy);
  d().UnlockImage(img, 0);
  d().DestroyImage(img);

  EXPECT_EQ(d().CreateImage(-1, 5, nullptr), nullptr);
  // 100000 * 100000 is 10^10, more than a 32-bit int holds, so the size check must not rely on
  // such a product.
  EXPECT_EQ(d().CreateImage(100000, 100000, nullptr), nullptr);
  EXPECT_EQ(d().GrabImage(0, 0, 0, 5), nullptr);
  // Null pixels with a valid size are accepted and give transparent black; index 15 is the last of
  // the 4 x 4 pixels.
  IMAGE empty = d().CreateImage(4, 4, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(d().LockImage(empty)[15], kTransparentBlack);
  d().DestroyImage(empty);

  // A grab hanging off the top-left corner: the off-screen part is transparent black.
  d().DrawPoint(0, 0, RGBA{9, 8, 7, 255});
  // Pixel 0 of the grab is screen (-1, -1) and pixel 3 is screen (0, 0), where the point was
  // drawn.
  IMAGE g = d().GrabImage(-1, -1, 2, 2);
  ASSERT_NE(g, nullptr);
  const RGBA* gp = d().LockImage(g);
  EXPECT_EQ(gp[0], kTransparentBlack);
  EXPECT_EQ(gp[3], (RGBA{9, 8, 7, 255}));
  d().UnlockImage(g, 0);
  d().DestroyImage(g);
}

TEST_F(DriverTest, ImagesSurviveAModeChange) {
  const RGBA red{255, 0, 0, 255};
  IMAGE img = d().CreateImage(1, 1, &red);
  // The image stays alive across the close and is used again in the next mode, so closing must not
  // free it.
  d().CloseVideoDriver();
  ASSERT_TRUE(d().InitVideoDriver(window_, 640, 480));
  int x, y, w, h;
  d().GetClippingRectangle(&x, &y, &w, &h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 640, 480}));
  // This corner exists only in the larger mode, so the blit and grab fail if the old bounds or
  // clip linger.
  d().BlitImage(img, 639, 479);
  RGBA out{};
  d().DirectGrab(639, 479, 1, 1, &out);
  EXPECT_EQ(out, red);
  d().DestroyImage(img);
  // Zero and negative sizes and a null window must be refused with false; TearDown still closes
  // the driver afterwards.
  EXPECT_FALSE(d().InitVideoDriver(window_, 0, 240));
  EXPECT_FALSE(d().InitVideoDriver(window_, -5, 240));
  EXPECT_FALSE(d().InitVideoDriver(nullptr, 320, 240));
}

}  // namespace
}  // namespace kestal
