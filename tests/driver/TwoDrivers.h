// The built video drivers loaded one after the other through the engine's
// own loader, on the engine's main window under SDL's offscreen video
// driver (OpenGL there is Mesa's llvmpipe): kestal_gl.so gets its OpenGL
// window through the loader's window flags, as in the engine.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/EngineConfig.h"
#include "platform/VideoDriver.h"
#include "platform/Window.h"

namespace kestal::testing {

constexpr int kW = 160, kH = 120;

// A drawing on a screen of kW x kH pixels, through Video().
using Drawing = std::function<void()>;

class TwoDrivers : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(RegisterWindowClass());
    ASSERT_TRUE(CreateMainWindow());
    ASSERT_EQ(chdir(KESTAL_BASE_DIR), 0);
  }
  static void TearDownTestSuite() {
    UnloadVideoDriver();
    DestroyMainWindow();
  }

 protected:
  // Loads `driver` in place of the one loaded before, with a kW x kH screen.
  static bool Load(const char* driver) {
    UnloadVideoDriver();
    EngineConfig config;
    config.video_driver = driver;
    if (!LoadVideoDriver(MainWindow(), config)) return false;
    SetScreenSize(kW, kH);
    return true;
  }
  static std::vector<RGBA> Grab(int x = 0, int y = 0, int w = kW, int h = kH) {
    std::vector<RGBA> pixels(size_t(w) * h);
    Video().DirectGrab(x, y, w, h, pixels.data());
    return pixels;
  }
  // The screens `drawings` leave with `driver`, each drawn on a fresh screen.
  static std::vector<std::vector<RGBA>> Render(const char* driver,
                                               const std::vector<Drawing>& drawings) {
    std::vector<std::vector<RGBA>> screens;
    if (!Load(driver)) return screens;
    for (const Drawing& draw : drawings) {
      Video().SetClippingRectangle(0, 0, kW, kH);
      draw();
      screens.push_back(Grab());
      Video().FlipScreen();
    }
    return screens;
  }
};

// Random colours and pixels that are the same for both drivers.
class Dice {
 public:
  explicit Dice(unsigned seed) : rng_(seed) {}
  RGBA Colour() {
    const uint32_t r = rng_();
    return {uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24)};
  }
  RGBA Opaque() {
    RGBA c = Colour();
    c.alpha = 255;
    return c;
  }
  std::vector<RGBA> Pixels(int count, bool opaque) {
    std::vector<RGBA> p(static_cast<size_t>(count));
    for (RGBA& c : p) c = opaque ? Opaque() : Colour();
    return p;
  }
  int Int(int lo, int hi) { return lo + int(rng_() % uint32_t(hi - lo + 1)); }

 private:
  std::mt19937 rng_;
};

// How far two screens are apart: the largest difference of one channel, on
// row `twice` (which a triangle blends twice) and elsewhere, and the pixels
// that differ at all.
struct Difference {
  int largest = 0, largest_twice = 0;
  int pixels = 0;
  int first = -1;  // a pixel of the largest difference elsewhere
};

inline Difference Compare(const std::vector<RGBA>& a, const std::vector<RGBA>& b,
                          int twice = -1) {
  Difference d;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int most = std::max({std::abs(a[i].red - b[i].red), std::abs(a[i].green - b[i].green),
                               std::abs(a[i].blue - b[i].blue), std::abs(a[i].alpha - b[i].alpha)});
    if (most == 0) continue;
    ++d.pixels;
    if (int(i) / kW == twice)
      d.largest_twice = std::max(d.largest_twice, most);
    else if (most > d.largest)
      d.largest = most, d.first = int(i);
  }
  return d;
}

}  // namespace kestal::testing

namespace kestal {
inline void PrintTo(const RGBA& c, std::ostream* os) {
  *os << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha)
      << ")";
}
}  // namespace kestal
