/*
 * Counts submitted work towards a flush and, separately, towards a fence, then blocks on the
 * oldest fence while more than two are outstanding.
 */
#include "drivers/kestal_gl/Throttle.h"

#include <cstdint>

namespace kestal::gl {
namespace {

// A fence after this much work; this many fences may be outstanding.
constexpr size_t kItems = 16384, kCalls = 256, kFences = 2;

}  // namespace

void Throttle::Submitted(size_t items) {
  unflushed_ += items;
  if (unflushed_ >= kPart) {
    glFlush();
    unflushed_ = 0;
  }
  items_ += items;
  if (++calls_ < kCalls && items_ < kItems) return;
  items_ = calls_ = 0;
  fences_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  while (fences_.size() > kFences) {
    // The flush bit matters because the wait has no practical time limit: a fence never sent to
    // the GPU would never signal.
    glClientWaitSync(fences_.front(), GL_SYNC_FLUSH_COMMANDS_BIT, UINT64_MAX);
    glDeleteSync(fences_.front());
    fences_.pop_front();
  }
}

void Throttle::Presented() { items_ = calls_ = unflushed_ = 0; }

void Throttle::Clear() {
  for (GLsync fence : fences_) glDeleteSync(fence);
  fences_.clear();
  items_ = calls_ = unflushed_ = 0;
}

}  // namespace kestal::gl
