// The real software driver on a headless window, for pixel checks of what
// fonts and window styles draw on the screen. Golden pixels come from the
// blend formulas written out below, not from the engine's own helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "platform/EngineConfig.h"
#include "platform/VideoDriver.h"
#include "platform/Window.h"

namespace kestal::testing {

constexpr int kScreenW = 64, kScreenH = 48;

class ScreenTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(RegisterWindowClass());
    ASSERT_TRUE(CreateMainWindow());
    ASSERT_EQ(chdir(KESTAL_BASE_DIR), 0);
    EngineConfig config;
    ASSERT_TRUE(LoadVideoDriver(MainWindow(), config));
    SetScreenSize(kScreenW, kScreenH);
  }
  static void TearDownTestSuite() {
    UnloadVideoDriver();
    DestroyMainWindow();
  }

 protected:
  void SetUp() override { Clear(); }

  static void Clear() {
    Video().SetClippingRectangle(0, 0, kScreenW, kScreenH);
    Video().DrawRectangle(0, 0, kScreenW, kScreenH, {0, 0, 0, 255});
  }
  static std::vector<RGBA> Grab() {
    std::vector<RGBA> pixels(kScreenW * kScreenH);
    Video().DirectGrab(0, 0, kScreenW, kScreenH, pixels.data());
    return pixels;
  }
  static RGBA At(const std::vector<RGBA>& screen, int x, int y) {
    return screen[size_t(y) * kScreenW + x];
  }
};

// Plain blended blit of s over d: every channel, alpha included.
inline RGBA Blend(RGBA d, RGBA s) {
  auto mix = [&](int dv, int sv) { return uint8_t((dv * (255 - s.alpha) + sv * s.alpha) / 255); };
  return {mix(d.red, s.red), mix(d.green, s.green), mix(d.blue, s.blue), mix(d.alpha, s.alpha)};
}

// Blended blit of s through the colour mask m over d.
inline RGBA BlendMasked(RGBA d, RGBA s, RGBA m) {
  const int w = s.alpha * m.alpha / 255;
  auto mix = [&](int dv, int sv, int mv) {
    return uint8_t(((sv * mv / 255) * w + dv * (255 - w)) / 255);
  };
  return {mix(d.red, s.red, m.red), mix(d.green, s.green, m.green), mix(d.blue, s.blue, m.blue),
          uint8_t((d.alpha * (255 - w) + s.alpha * w) / 255)};
}

// A colour drawn by a primitive in blend mode: the result is opaque.
inline RGBA DrawBlended(RGBA d, RGBA c) {
  auto mix = [&](int dv, int cv) { return uint8_t((dv * (255 - c.alpha) + cv * c.alpha) / 255); };
  return {mix(d.red, c.red), mix(d.green, c.green), mix(d.blue, c.blue), 255};
}

}  // namespace kestal::testing

namespace kestal {
inline void PrintTo(const RGBA& c, std::ostream* os) {
  *os << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha)
      << ")";
}
}  // namespace kestal
