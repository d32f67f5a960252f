// The built null.so: every entry point is there, images keep their pixels,
// the clip rectangle is kept and cut to the screen, and drawing, presenting
// and grabbing touch nothing but transparent black.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/driver/LoadedDriver.h"

namespace kestal {
namespace {

// Each test gets its own freshly loaded driver. Constructing the fixture opens the library and
// looks up its entry points, SetUp checks the result and starts a 320 x 240 screen, and TearDown
// closes the driver before the fixture's destruction unloads the library.
const std::string kNullDriverPath = std::string(KESTAL_BASE_DIR) + "/system/video/null.so";

class NullDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checked first because a failed load returns before any lookup: `missing` would then be empty
    // and the next check would pass with every pointer still null.
    ASSERT_NE(driver_.lib, nullptr) << dlerror();
    ASSERT_TRUE(driver_.missing.empty()) << driver_.missing.front();
    ASSERT_TRUE(driver_.InitVideoDriver(nullptr, 320, 240));
  }
  void TearDown() override { driver_.CloseVideoDriver(); }

  std::vector<int> Clip() {
    // No expected rectangle holds -1, so an output the driver leaves unwritten shows up in the
    // comparison.
    int r[4] = {-1, -1, -1, -1};
    driver_.GetClippingRectangle(&r[0], &r[1], &r[2], &r[3]);
    return {r[0], r[1], r[2], r[3]};
  }

  Driver driver_{kNullDriverPath};
};

TEST_F(NullDriverTest, ImagesKeepTheirPixels) {
  const std::vector<RGBA> pixels = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  IMAGE image = driver_.CreateImage(3, 1, pixels.data());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(driver_.GetImageWidth(image), 3);
  EXPECT_EQ(driver_.GetImageHeight(image), 1);
  driver_.BlitImage(image, 0, 0);
  const RGBA* locked = driver_.LockImage(image);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(std::vector<RGBA>(locked, locked + 3), pixels);
  driver_.UnlockImage(image, 0);
  driver_.DestroyImage(image);

  IMAGE blank = driver_.CreateImage(2, 2, nullptr);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(driver_.LockImage(blank)[3], kTransparentBlack);
  driver_.DestroyImage(blank);
  EXPECT_EQ(driver_.CreateImage(-1, 4, nullptr), nullptr);
  // 10^10 pixels, more than a 32-bit int can count, must be refused with null.
  EXPECT_EQ(driver_.CreateImage(100000, 100000, nullptr), nullptr);
}

TEST_F(NullDriverTest, ClipRectangleIsKeptWithinTheScreen) {
  EXPECT_EQ(Clip(), (std::vector<int>{0, 0, 320, 240}));
  driver_.SetClippingRectangle(-10, 20, 100, 500);
  // Across, -10 to 90 loses its first 10 columns, leaving width 90; down, 20 to 520 stops at 240,
  // leaving height 220.
  EXPECT_EQ(Clip(), (std::vector<int>{0, 20, 90, 220}));
  // Starts right of the 320-pixel screen, so nothing remains; only the width is checked, not where
  // the empty rectangle lies.
  driver_.SetClippingRectangle(400, 0, 10, 10);
  EXPECT_EQ(Clip()[2], 0);
}

TEST_F(NullDriverTest, DrawingShowsNothingAndGrabsAreTransparentBlack) {
  int x[4] = {0, 300, 300, 0}, y[4] = {0, 0, 200, 200};
  RGBA colors[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
  driver_.DrawRectangle(0, 0, 320, 240, kOpaqueWhite);
  driver_.DrawGradientRectangle(0, 0, 320, 240, colors);
  driver_.DrawTriangle(x, y, kOpaqueWhite);
  driver_.DirectBlit(0, 0, 1, 1, colors);
  driver_.FlipScreen();
  // Starts white so that a grab that writes nothing fails.
  std::vector<RGBA> grabbed(4, kOpaqueWhite);
  driver_.DirectGrab(0, 0, 2, 2, grabbed.data());
  EXPECT_EQ(grabbed, std::vector<RGBA>(4, kTransparentBlack));
  IMAGE image = driver_.GrabImage(0, 0, 2, 2);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(driver_.LockImage(image)[0], kTransparentBlack);
  driver_.DestroyImage(image);
  EXPECT_EQ(driver_.GrabImage(0, 0, 0, 2), nullptr);
}

}  // namespace
}  // namespace kestal
