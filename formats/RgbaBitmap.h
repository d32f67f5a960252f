// A plain picture for the resource readers and writers: a size and its RGBA
// rows from the top. The drawable objects turn these into Image32 and driver
// images; the formats themselves know nothing of either.
#pragma once

#include <vector>

#include "graphics/Color.h"

namespace kestal {

struct RgbaBitmap {
  int width = 0;
  int height = 0;
  std::vector<RGBA> pixels;  // width * height entries

  RgbaBitmap() = default;
  RgbaBitmap(int w, int h, RGBA fill = kTransparentBlack)
      : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

  // Canvas change anchored at the upper-left corner; new area is opaque
  // black. A size with a zero or negative side changes nothing.
  void Resize(int w, int h) {
    if (w <= 0 || h <= 0 || (w == width && h == height)) return;
    std::vector<RGBA> next(size_t(w) * size_t(h), kOpaqueBlack);
    for (int y = 0; y < h && y < height; ++y)
      for (int x = 0; x < w && x < width; ++x)
        next[size_t(y) * w + x] = pixels[size_t(y) * width + x];
    pixels.swap(next);
    width = w;
    height = h;
  }

  bool operator==(const RgbaBitmap& o) const {
    return width == o.width && height == o.height && pixels == o.pixels;
  }
};

}  // namespace kestal
