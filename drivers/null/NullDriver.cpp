// null: the video driver that shows nothing. Images live in main memory and
// can be locked and read back; the clip rectangle is kept; every drawing call
// is ignored, presenting does nothing and grabs give transparent black. It is
// the display for benchmarks and headless runs, where only the engine's own
// cost and logic count, and the template for a new back end: every entry
// point a driver must export, each with the least the engine relies on. Its
// images are in Images.cpp.
#include "graphics/blend/PixelCanvas.h"
#include "platform/DriverExports.h"

namespace {

using namespace kestal;

// A screen without pixels: only its size and clip rectangle.
PixelCanvas& Screen() {
  static PixelCanvas screen;
  return screen;
}

}  // namespace

extern "C" {

bool InitVideoDriver(void*, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  Screen() = PixelCanvas(nullptr, width, height);
  return true;
}

void CloseVideoDriver() { Screen() = PixelCanvas(); }

bool ToggleFullScreen() { return true; }

void FlipScreen() {}

void SetClippingRectangle(int x, int y, int w, int h) { Screen().SetClip(x, y, w, h); }

void GetClippingRectangle(int* x, int* y, int* w, int* h) { Screen().GetClip(x, y, w, h); }

// Drawing shows nothing.
void BlitImage(IMAGE, int, int) {}
void BlitImageMask(IMAGE, int, int, RGBA) {}
void TransformBlitImage(IMAGE, int*, int*) {}
void TransformBlitImageMask(IMAGE, int*, int*, RGBA) {}
void DirectBlit(int, int, int, int, const RGBA*) {}
void DirectTransformBlit(int*, int*, int, int, const RGBA*) {}
void DrawPoint(int, int, RGBA) {}
void DrawLine(int*, int*, RGBA) {}
void DrawGradientLine(int*, int*, RGBA*) {}
void DrawTriangle(int*, int*, RGBA) {}
void DrawGradientTriangle(int*, int*, RGBA*) {}
void DrawRectangle(int, int, int, int, RGBA) {}
void DrawGradientRectangle(int, int, int, int, RGBA*) {}

}  // extern "C"
