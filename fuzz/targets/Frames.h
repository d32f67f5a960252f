// Decodes frames the way the animation object does: one buffer of the
// reported size, a bounded number of frames in both byte orders.
#pragma once

#include <vector>

#include "formats/Animation.h"

namespace kestal::fuzz {

inline void ReadFrames(IAnimation& animation, int limit) {
  const size_t pixels = size_t(animation.GetWidth()) * size_t(animation.GetHeight());
  std::vector<RGBA> rgba(pixels);
  std::vector<uint8_t> bgra(pixels * 4);
  for (int i = 0; i < limit && !animation.IsEndOfAnimation(); ++i) {
    if (i % 2)
      animation.ReadNextFrameBGRA(bgra.data());
    else
      animation.ReadNextFrameRGBA(rgba.data());
  }
}

}  // namespace kestal::fuzz
