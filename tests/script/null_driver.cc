// A video driver that shows nothing: images are kept in memory and every
// drawing call is ignored. Frame pacing is measured with it, so the figure is
// the engine's own and not the cost of presenting on a headless display.
#include <cstddef>
#include <vector>

#include "platform/DriverInterface.h"

// An IMAGE handle points to one of these. CreateImage and GrabImage allocate it with new, and it
// lives until the handle is passed to DestroyImage.
struct KestalDriverImage {
  int width, height;
  std::vector<RGBA> pixels;
};

// C linkage keeps the names unmangled, so a loader can find them by plain name, and default
// visibility exports them even in a build that hides symbols.
#define KESTAL_EXPORT extern "C" __attribute__((visibility("default")))

KESTAL_EXPORT bool InitVideoDriver(void*, int, int) { return true; }
KESTAL_EXPORT void CloseVideoDriver() {}
KESTAL_EXPORT bool ToggleFullScreen() { return true; }
KESTAL_EXPORT void FlipScreen() {}
KESTAL_EXPORT void SetClippingRectangle(int, int, int, int) {}
// Writes through all four pointers, so none may be null. The rectangle is zero whatever was set
// before, since SetClippingRectangle keeps nothing.
KESTAL_EXPORT void GetClippingRectangle(int* x, int* y, int* w, int* h) { *x = *y = *w = *h = 0; }
// Copies w * h pixels, so the image doesn't depend on the caller's buffer afterwards.
KESTAL_EXPORT IMAGE CreateImage(int w, int h, const RGBA* pixels) {
  return new KestalDriverImage{w, h, std::vector<RGBA>(pixels, pixels + w * h)};
}
// There is no screen to read, so the result has the requested size but holds only
// value-initialised pixels.
KESTAL_EXPORT IMAGE GrabImage(int, int, int w, int h) {
  return new KestalDriverImage{w, h, std::vector<RGBA>(std::size_t(w) * std::size_t(h))};
}
KESTAL_EXPORT void DestroyImage(IMAGE image) { delete image; }
KESTAL_EXPORT void BlitImage(IMAGE, int, int) {}
KESTAL_EXPORT void BlitImageMask(IMAGE, int, int, RGBA) {}
KESTAL_EXPORT void TransformBlitImage(IMAGE, int*, int*) {}
KESTAL_EXPORT void TransformBlitImageMask(IMAGE, int*, int*, RGBA) {}
KESTAL_EXPORT int GetImageWidth(IMAGE image) { return image->width; }
KESTAL_EXPORT int GetImageHeight(IMAGE image) { return image->height; }
// Hands out the image's own storage, so writes take effect at once and UnlockImage has nothing to
// copy back. The pointer dies with the image.
KESTAL_EXPORT RGBA* LockImage(IMAGE image) { return image->pixels.data(); }
KESTAL_EXPORT void UnlockImage(IMAGE, int) {}
KESTAL_EXPORT void DirectBlit(int, int, int, int, const RGBA*) {}
KESTAL_EXPORT void DirectTransformBlit(int*, int*, int, int, const RGBA*) {}
KESTAL_EXPORT void DirectGrab(int, int, int, int, RGBA*) {}
KESTAL_EXPORT void DrawPoint(int, int, RGBA) {}
KESTAL_EXPORT void DrawLine(int*, int*, RGBA) {}
KESTAL_EXPORT void DrawGradientLine(int*, int*, RGBA*) {}
KESTAL_EXPORT void DrawTriangle(int*, int*, RGBA) {}
KESTAL_EXPORT void DrawGradientTriangle(int*, int*, RGBA*) {}
KESTAL_EXPORT void DrawRectangle(int, int, int, int, RGBA) {}
KESTAL_EXPORT void DrawGradientRectangle(int, int, int, int, RGBA*) {}
