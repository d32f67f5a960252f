// Frame skipping of the pacer: which frames are presented when a loop is on
// time, late, or unlimited. Timings themselves are measured by the frame
// pacing game test; here lateness is made by sleeping far past the schedule.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/FramePacer.h"

namespace kestal {
namespace {

// Which of n flips presented their frame, as a string of 'x' and '.'.
std::string Flips(FramePacer& pacer, int n) {
  std::string shown;
  for (int i = 0; i < n; ++i) {
    bool presented = false;
    pacer.Flip([&] { presented = true; });
    shown += presented ? 'x' : '.';
  }
  return shown;
}

TEST(FramePacer, UnlimitedPresentsEveryFrameAndNeverSkipsDrawing) {
  FramePacer pacer(3);
  pacer.Start(0, 1);
  EXPECT_EQ(pacer.Rate(), 0);
  EXPECT_EQ(Flips(pacer, 5), "xxxxx");
  EXPECT_TRUE(pacer.DrawThisFrame());
  pacer.Start(-4, 1);
  EXPECT_EQ(pacer.Rate(), 0);
}

TEST(FramePacer, ALateLoopSkipsAtMostTheMaximumInARow) {
  FramePacer pacer(3);
  pacer.Start(1000, 1);  // one frame a millisecond
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The first frame was drawn before the loop fell behind; after it, three
  // are skipped for every one presented while the loop stays late.
  EXPECT_EQ(Flips(pacer, 13), "x...x...x...x");
  EXPECT_FALSE(pacer.DrawThisFrame());
}

TEST(FramePacer, StartingAgainSetsTheDrawFlagAndForgetsSkippedFrames) {
  FramePacer pacer(3);
  pacer.Start(1000, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Flips(pacer, 3), "x..");
  pacer.Start(1, 1);  // the next frame is a second away
  EXPECT_TRUE(pacer.DrawThisFrame());
  EXPECT_TRUE(pacer.IsEarly());
  std::string shown;
  for (int i = 0; i < 4; ++i) shown += pacer.Present(false) ? 'x' : '.';
  EXPECT_EQ(shown, "...x");
}

TEST(FramePacer, PresentCountsOnlyFramesInARow) {
  FramePacer pacer(2);
  const bool on_time[] = {false, false, false, true, false, false, false};
  std::string shown;
  for (bool t : on_time) shown += pacer.Present(t) ? 'x' : '.';
  EXPECT_EQ(shown, "..xx..x");
}

}  // namespace
}  // namespace kestal
