// Frame pacing at a fixed rate, with frame skipping when a loop falls behind.
//
// The schedule is kept in milliseconds multiplied by the rate, in 64 bits:
// one frame is 1000 units, so nothing rounds at any rate and nothing wraps. A
// frame is early while clock * rate is below the next-due value. A loop that
// is late skips presenting frames to catch up, but never more than the
// maximum given at construction in a row. The wait is one sleep to the due
// millisecond (WaitUntilMs), so pacing is exact without holding a core.
//
// The script's loop (FlipScreen after SetFrameRate) is Start and Flip: the
// k-th flip after Start(rate, 1) is due k * 1000 / rate ms later. A flip that
// finds itself late clears the draw-this-frame flag, so the next frame's
// screen drawing is skipped and that frame is not presented. The map
// engine's loop uses the steps themselves: IsEarly before it renders, Present
// to decide, WaitForDue after the flip, Advance.
#pragma once

#include <cstdint>
#include <functional>

namespace kestal {

class FramePacer {
 public:
  explicit FramePacer(int max_skipped_frames) : max_skipped_(max_skipped_frames) {}

  // Paces at fps frames a second (0 or less: unlimited) with the draw flag
  // set and no frame skipped; the first frame is due first_frame frames from
  // now.
  void Start(int fps, int first_frame);
  // One frame of the script's loop: presents it unless it is skipped, then
  // waits for the next one when early, or clears the draw flag when late.
  void Flip(const std::function<void()>& present);
  bool DrawThisFrame() const { return draw_this_frame_; }

  int Rate() const { return rate_; }
  void SetRate(int fps) { rate_ = fps > 0 ? fps : 0; }  // the schedule is kept
  void Restart();                                       // the next frame is due now
  bool IsEarly() const;                                 // reads the clock
  void WaitForDue() const;                              // until the next frame is due
  void Advance() { next_due_ += 1000; }                 // one frame later
  // Whether a frame is presented: when on time, or when the maximum number
  // of frames in a row has been skipped. Counts the skipped ones.
  bool Present(bool on_time);

 private:
  int max_skipped_;
  int rate_ = 0;
  int skipped_ = 0;
  bool draw_this_frame_ = true;
  uint64_t next_due_ = 0;  // milliseconds * rate
};

}  // namespace kestal
