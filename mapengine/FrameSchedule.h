// The map engine's frame schedule. Time is the millisecond clock times the
// frame rate, in 64 bits, so one frame is 1000 units at any rate and no
// rounding drifts. Each iteration of the loop is one logical frame; with
// throttling on, an iteration that starts late skips its render, but never
// more than ten in a row, and a render that is early waits for its time.
// Restarting puts the next frame at now, so time lost inside a long script
// is not chased afterwards.
#pragma once

#include <cstdint>

namespace kestal {

class FrameSchedule {
 public:
  static constexpr int kMaxSkippedRenders = 10;

  void SetRate(int fps) { fps_ = fps; }
  int rate() const { return fps_; }
  bool throttle() const { return throttle_; }
  void ToggleThrottle() { throttle_ = !throttle_; }

  void Restart();          // next frame = now
  void RestartIfBehind();  // the same, only when the next frame is already past

  // Starts an iteration: whether it renders. With throttling off every
  // iteration renders. Call FinishFrame after the render (or instead of it).
  bool BeginFrame();
  // Waits for the frame's time when the render was early, then moves the
  // next frame on by one.
  void FinishFrame();

 private:
  uint64_t Now() const;

  int fps_ = 0;
  bool throttle_ = true;
  uint64_t next_ = 0;
  uint64_t started_ = 0;  // time at the start of the current iteration
  int skipped_ = 0;
};

}  // namespace kestal
