// The null driver's images: held in main memory, locked for reading and
// writing, and grabs of the screen that give transparent black. The test
// recording driver (tests/lib/recording_driver.cc) is built with this file too.
#include <algorithm>

#include "drivers/MemoryImage.h"
#include "platform/DriverExports.h"

using kestal::driver::NewImage;

extern "C" {

IMAGE CreateImage(int w, int h, const RGBA* pixels) { return NewImage(w, h, pixels); }

IMAGE GrabImage(int, int, int w, int h) { return w > 0 && h > 0 ? NewImage(w, h) : nullptr; }

void DestroyImage(IMAGE image) { delete image; }

int GetImageWidth(IMAGE image) { return image ? image->width : 0; }
int GetImageHeight(IMAGE image) { return image ? image->height : 0; }

RGBA* LockImage(IMAGE image) {
  return image && !image->pixels.empty() ? image->pixels.data() : nullptr;
}

void UnlockImage(IMAGE, int) {}

void DirectGrab(int, int, int w, int h, RGBA* pixels) {
  if (pixels && w > 0 && h > 0) std::fill_n(pixels, size_t(w) * size_t(h), kestal::kTransparentBlack);
}

}  // extern "C"
