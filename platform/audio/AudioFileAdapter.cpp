/*
 * Turns a seek from any of three origins into the absolute int position that the engine's file
 * takes.
 */
#include "platform/audio/AudioFileAdapter.h"

#include <climits>

namespace kestal {

bool AudioFileAdapter::Seek(int64_t position, int origin) {
  int64_t target;
  switch (origin) {
    case kBegin: target = position; break;
    case kCurrent: target = position + file_->Tell(); break;
    case kEnd: target = position + file_->Size(); break;
    default: return false;
  }
  // Checked in 64 bits, before the cast could cut the value.
  if (target < 0 || target > INT_MAX) return false;
  return file_->Seek(static_cast<int>(target)) == 0;
}

}  // namespace kestal
