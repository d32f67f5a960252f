/*
 * Holds flips to a deadline kept in milliseconds times rate, so fractional frame times stay exact;
 * Flip drops late frames up to a limit, and rate 0 presents at once.
 */
#include "engine/FramePacer.h"

#include "platform/Clock.h"

namespace kestal {

void FramePacer::Start(int fps, int first_frame) {
  SetRate(fps);
  draw_this_frame_ = true;
  skipped_ = 0;
  next_due_ = 0;
  if (rate_ == 0) return;
  Restart();
  next_due_ += uint64_t(first_frame) * 1000;
}

void FramePacer::Flip(const std::function<void()>& present) {
  if (rate_ == 0) {
    present();
    return;
  }
  if (Present(draw_this_frame_)) present();
  draw_this_frame_ = IsEarly();
  if (draw_this_frame_) WaitForDue();
  Advance();
}

void FramePacer::Restart() { next_due_ = GetTickCountMs() * uint64_t(rate_); }

bool FramePacer::IsEarly() const { return GetTickCountMs() * uint64_t(rate_) < next_due_; }

void FramePacer::WaitForDue() const {
  if (rate_ == 0) return;
  const uint64_t rate = uint64_t(rate_);
  // Rounds up: at rate 60 a deadline of 1000 gives 17 ms, as 16 would still be early.
  WaitUntilMs((next_due_ + rate - 1) / rate);
}

bool FramePacer::Present(bool on_time) {
  if (on_time || skipped_ >= max_skipped_) {
    skipped_ = 0;
    return true;
  }
  ++skipped_;
  return false;
}

}  // namespace kestal
