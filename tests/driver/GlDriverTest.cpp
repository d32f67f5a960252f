// kestal_gl.so's life in the engine's window: the window flags it asks for,
// images across changes of screen mode, the sizes it refuses, and locking.
#include <SDL.h>

#include "tests/driver/TwoDrivers.h"

namespace kestal::testing {
namespace {

using GlDriver = TwoDrivers;

TEST_F(GlDriver, GetsAnOpenGLWindowThatKeepsItsTitleAndServesTheOtherDrivers) {
  ASSERT_TRUE(SetWindowTitle("before the driver"));
  SDL_Window* before = MainWindow();
  ASSERT_FALSE(SDL_GetWindowFlags(before) & SDL_WINDOW_OPENGL);
  ASSERT_TRUE(Load("kestal_gl.so"));
  EXPECT_TRUE(HasDriver3D());
  ASSERT_TRUE(SDL_GetWindowFlags(MainWindow()) & SDL_WINDOW_OPENGL);
  EXPECT_STREQ(SDL_GetWindowTitle(MainWindow()), "before the driver");
  SDL_Window* gl = MainWindow();
  // The window already has the flag: loading again keeps it.
  ASSERT_TRUE(Load("kestal_gl.so"));
  EXPECT_EQ(MainWindow(), gl);
  // The software driver presents in the same window.
  ASSERT_TRUE(Load("standard32.so"));
  Video().DrawRectangle(0, 0, kW, kH, RGBA{1, 2, 3, 255});
  Video().FlipScreen();
  EXPECT_EQ(Grab(5, 5, 1, 1)[0], RGBA({1, 2, 3, 255}));
}

TEST_F(GlDriver, ImagesOutliveAChangeOfScreenModeAndLockToTheirPixels) {
  ASSERT_TRUE(Load("kestal_gl.so"));
  const RGBA pixels[6] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12},
                          {13, 14, 15, 16}, {17, 18, 19, 20}, {21, 22, 23, 255}};
  IMAGE image = Video().CreateImage(3, 2, pixels);
  ASSERT_NE(image, nullptr);
  SetScreenSize(64, 48);
  EXPECT_EQ(Video().GetImageWidth(image), 3);
  EXPECT_EQ(Video().GetImageHeight(image), 2);
  RGBA* locked = Video().LockImage(image);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(std::vector<RGBA>(locked, locked + 6), std::vector<RGBA>(pixels, pixels + 6));
  Video().UnlockImage(image, 0);
  int x, y, w, h;
  Video().GetClippingRectangle(&x, &y, &w, &h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 64, 48}));
  Video().DrawRectangle(0, 0, 64, 48, RGBA{0, 0, 0, 255});
  Video().BlitImage(image, 61, 46);
  EXPECT_EQ(Grab(63, 47, 1, 1)[0], RGBA({21, 22, 23, 255}));
  Video().DestroyImage(image);
}

// An image of opaque and clear pixels is drawn without blending; once a
// lock writes a translucent pixel into it, that pixel blends again.
TEST_F(GlDriver, AnImageUnlockedWithATranslucentPixelBlendsIt) {
  ASSERT_TRUE(Load("kestal_gl.so"));
  const RGBA pixels[2] = {{10, 20, 30, 255}, {0, 0, 0, 0}};
  IMAGE image = Video().CreateImage(2, 1, pixels);
  ASSERT_NE(image, nullptr);
  RGBA* locked = Video().LockImage(image);
  ASSERT_NE(locked, nullptr);
  locked[1] = RGBA{200, 100, 50, 128};
  Video().UnlockImage(image, 0);
  Video().DrawRectangle(0, 0, kW, kH, RGBA{0, 0, 0, 255});
  Video().BlitImage(image, 4, 4);
  const std::vector<RGBA> got = Grab(4, 4, 2, 1);
  EXPECT_EQ(got[0], RGBA({10, 20, 30, 255}));
  // 200 * 128 / 255 = 100 and so on; alpha (255 * 127 + 128 * 128) / 255.
  const int want[4] = {100, 50, 25, 191};
  const int have[4] = {got[1].red, got[1].green, got[1].blue, got[1].alpha};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(have[i], want[i], 1) << i;
  Video().DestroyImage(image);
}

TEST_F(GlDriver, RefusesWhatOpenGLCannotHold) {
  ASSERT_TRUE(Load("kestal_gl.so"));
  const int most = 1 << 20;  // wider than any OpenGL texture or frame buffer
  EXPECT_EQ(Video().CreateImage(most, 1, nullptr), nullptr);
  EXPECT_EQ(Video().CreateImage(-1, 4, nullptr), nullptr);
  // An image with no pixels exists, draws nothing and cannot be locked.
  IMAGE empty = Video().CreateImage(0, 5, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Video().LockImage(empty), nullptr);
  Video().BlitImage(empty, 0, 0);
  Video().DestroyImage(empty);
  EXPECT_EQ(Video().GrabImage(0, 0, 0, 4), nullptr);
  Video().CloseVideoDriver();
  EXPECT_FALSE(Video().InitVideoDriver(MainWindow(), 0, 240));
  EXPECT_FALSE(Video().InitVideoDriver(MainWindow(), most, 240));
  EXPECT_FALSE(Video().InitVideoDriver(nullptr, 320, 240));  // not the window it attached
  ASSERT_TRUE(Video().InitVideoDriver(MainWindow(), kW, kH));
}

// Small images share pages: more of them than one page holds, some given
// back and their places taken again, each still draws only its own pixels.
TEST_F(GlDriver, ManySmallImagesKeepTheirOwnPixels) {
  ASSERT_TRUE(Load("kestal_gl.so"));
  auto colour = [](int i) { return RGBA{uint8_t(i), uint8_t(i >> 8), uint8_t(7 * i), 255}; };
  std::vector<IMAGE> images;
  auto make = [&](int i) {
    const int w = 1 + i % 8, h = 1 + i % 5;  // all in slots of 8 x 8
    const std::vector<RGBA> pixels(size_t(w * h), colour(i));
    return Video().CreateImage(w, h, pixels.data());
  };
  for (int i = 0; i < 1500; ++i) images.push_back(make(i));
  for (int i = 0; i < 1500; i += 2) {
    Video().DestroyImage(images[size_t(i)]);
    images[size_t(i)] = make(i + 5000);
  }
  Video().DrawRectangle(0, 0, kW, kH, RGBA{0, 0, 0, 255});
  // Each image as a 2 x 2 patch from its top-left texel, in a grid.
  for (int i = 0; i < kW / 2 * (kH / 2); ++i) {
    int x[4] = {i % (kW / 2) * 2, 0, 0, 0}, y[4] = {i / (kW / 2) * 2, 0, 0, 0};
    x[1] = x[2] = x[0] + 1, x[3] = x[0], y[1] = y[0], y[2] = y[3] = y[0] + 1;
    Video().TransformBlitImage(images[size_t(i % 1500)], x, y);
  }
  const auto screen = Grab();
  int wrong = 0;
  for (int i = 0; i < kW / 2 * (kH / 2); ++i) {
    const int n = i % 1500, expected = n % 2 ? n : n + 5000;
    const int w = 1 + expected % 8, h = 1 + expected % 5;
    const size_t at = size_t(i / (kW / 2) * 2) * kW + size_t(i % (kW / 2) * 2);
    // The patch's lower right texel is the image's (1, 1) clamped to its size.
    if (screen[at] != colour(expected)) ++wrong;
    if (w > 1 && h > 1 && screen[at + kW + 1] != colour(expected)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  for (IMAGE image : images) Video().DestroyImage(image);
}

TEST_F(GlDriver, TogglesFullScreenAndBack) {
  ASSERT_TRUE(Load("kestal_gl.so"));
  const Uint32 before = SDL_GetWindowFlags(MainWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  EXPECT_TRUE(Video().ToggleFullScreen());
  Video().FlipScreen();
  EXPECT_TRUE(Video().ToggleFullScreen());
  EXPECT_EQ(SDL_GetWindowFlags(MainWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, before);
}

}  // namespace
}  // namespace kestal::testing
