#include "mapengine/FrameSchedule.h"

#include "platform/Clock.h"

namespace kestal {

uint64_t FrameSchedule::Now() const { return GetTickCountMs() * uint64_t(fps_ > 0 ? fps_ : 0); }

void FrameSchedule::Restart() { next_ = Now(); }

void FrameSchedule::RestartIfBehind() {
  const uint64_t now = Now();
  if (now > next_) next_ = now;
}

bool FrameSchedule::BeginFrame() {
  if (!throttle_) return true;
  started_ = Now();
  if (started_ < next_ || skipped_ >= kMaxSkippedRenders) {
    skipped_ = 0;
    return true;
  }
  ++skipped_;
  return false;
}

void FrameSchedule::FinishFrame() {
  if (!throttle_) return;
  // The wait sleeps through most of the gap and polls the clock at its end,
  // so an idle map costs almost no processor time.
  if (started_ < next_ && fps_ > 0) WaitUntilMs((next_ + uint64_t(fps_) - 1) / uint64_t(fps_));
  next_ += 1000;
}

}  // namespace kestal
