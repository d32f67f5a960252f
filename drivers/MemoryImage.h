// Driver images held in main memory, for the drivers that keep them there
// (standard32, null): the IMAGE handle is a KestalDriverImage with its
// width * height RGBA pixels.
#pragma once

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/DriverInterface.h"

struct KestalDriverImage {
  int width = 0, height = 0;
  std::vector<RGBA> pixels;
  bool opaque = false;  // every alpha is 255 (kept up to date by standard32)
};

namespace kestal::driver {

constexpr long kMaxImagePixels = long(1) << 28;

// A transparent black image of w x h pixels, or null for a bad size or no
// memory.
inline IMAGE NewImage(int w, int h) {
  if (w < 0 || h < 0 || long(w) * h > kMaxImagePixels) return nullptr;
  try {
    auto image = std::make_unique<KestalDriverImage>();
    image->width = w;
    image->height = h;
    image->pixels.assign(size_t(w) * size_t(h), kTransparentBlack);
    return image.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// A new image holding a copy of pixels (transparent black without them).
inline IMAGE NewImage(int w, int h, const RGBA* pixels) {
  IMAGE image = NewImage(w, h);
  if (image && pixels) std::copy(pixels, pixels + image->pixels.size(), image->pixels.begin());
  return image;
}

}  // namespace kestal::driver
