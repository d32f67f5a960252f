// standard32: the software video driver. The back buffer and every IMAGE
// live in main memory and are drawn through the engine's pixel canvas in
// BLEND mode, so what the engine grabs is exactly what the blend rules give.
// FlipScreen hands the back buffer to the presenter.
#include <algorithm>
#include <new>
#include <vector>

#include "drivers/MemoryImage.h"
#include "drivers/standard32/Presenter.h"
#include "drivers/WindowSettings.h"
#include "graphics/blend/PixelCanvas.h"
#include "platform/DriverExports.h"

namespace {

using namespace kestal;
using driver::kMaxImagePixels;
using driver::NewImage;

struct Screen {
  std::vector<RGBA> back;
  PixelCanvas canvas;
  standard32::Presenter presenter;
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

PixelCanvas& Canvas() { return TheScreen().canvas; }

// Blending a pixel of alpha 255 gives the pixel itself, so an image that is
// opaque all over is blitted as a copy of its rows.
void FindOpaque(IMAGE image) {
  if (!image) return;
  image->opaque = std::all_of(image->pixels.begin(), image->pixels.end(),
                              [](RGBA p) { return p.alpha == 255; });
}

IMAGE Found(IMAGE image) {
  FindOpaque(image);
  return image;
}

PixelSource SourceOf(IMAGE image) {
  if (!image) return {};
  return {image->pixels.data(), image->width, image->height};
}

}  // namespace

extern "C" {

bool InitVideoDriver(void* window, int width, int height) {
  Screen& s = TheScreen();
  if (width <= 0 || height <= 0 || long(width) * height > kMaxImagePixels) return false;
  const driver::Settings settings =
      driver::LoadSettings(driver::DriverDirectory() + "standard32.ini");
  try {
    s.back.assign(size_t(width) * size_t(height), kOpaqueBlack);
  } catch (const std::bad_alloc&) {
    return false;
  }
  s.canvas = PixelCanvas(s.back.data(), width, height);
  if (!s.presenter.Open(static_cast<SDL_Window*>(window), width, height, settings)) {
    s.back.clear();
    s.back.shrink_to_fit();
    s.canvas = PixelCanvas();
    return false;
  }
  return true;
}

// Images outlive a change of screen mode; only the screen goes.
void CloseVideoDriver() {
  Screen& s = TheScreen();
  s.presenter.Close();
  s.back.clear();
  s.back.shrink_to_fit();
  s.canvas = PixelCanvas();
}

bool ToggleFullScreen() { return TheScreen().presenter.ToggleFullScreen(); }

void FlipScreen() {
  Screen& s = TheScreen();
  if (!s.back.empty()) s.presenter.Present(s.back.data());
}

void SetClippingRectangle(int x, int y, int w, int h) { Canvas().SetClip(x, y, w, h); }

void GetClippingRectangle(int* x, int* y, int* w, int* h) { Canvas().GetClip(x, y, w, h); }

IMAGE CreateImage(int w, int h, const RGBA* pixels) { return Found(NewImage(w, h, pixels)); }

IMAGE GrabImage(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  IMAGE image = NewImage(w, h);
  if (image) Grab(Canvas(), x, y, w, h, image->pixels.data());
  return Found(image);
}

void DestroyImage(IMAGE image) { delete image; }

void BlitImage(IMAGE image, int x, int y) {
  const bool copy = image && image->opaque;
  Blit(Canvas(), SourceOf(image), x, y, copy ? BlendMode::REPLACE : BlendMode::BLEND);
}

void BlitImageMask(IMAGE image, int x, int y, RGBA mask) {
  BlitMask(Canvas(), SourceOf(image), x, y, mask, BlendMode::BLEND);
}

void TransformBlitImage(IMAGE image, int* x, int* y) {
  if (x && y) TransformBlitMask(Canvas(), SourceOf(image), x, y, kOpaqueWhite, BlendMode::BLEND);
}

void TransformBlitImageMask(IMAGE image, int* x, int* y, RGBA mask) {
  if (x && y) TransformBlitMask(Canvas(), SourceOf(image), x, y, mask, BlendMode::BLEND);
}

int GetImageWidth(IMAGE image) { return image ? image->width : 0; }
int GetImageHeight(IMAGE image) { return image ? image->height : 0; }

// The pixels are the image itself; nothing to write back, but what was
// written may change whether the image is opaque.
RGBA* LockImage(IMAGE image) {
  return image && !image->pixels.empty() ? image->pixels.data() : nullptr;
}

void UnlockImage(IMAGE image, int) { FindOpaque(image); }

void DirectBlit(int x, int y, int w, int h, const RGBA* pixels) {
  if (pixels && w > 0 && h > 0) Blit(Canvas(), {pixels, w, h}, x, y, BlendMode::BLEND);
}

void DirectTransformBlit(int* x, int* y, int w, int h, const RGBA* pixels) {
  if (x && y && pixels && w > 0 && h > 0)
    TransformBlitMask(Canvas(), {pixels, w, h}, x, y, kOpaqueWhite, BlendMode::BLEND);
}

void DirectGrab(int x, int y, int w, int h, RGBA* pixels) {
  if (pixels) Grab(Canvas(), x, y, w, h, pixels);
}

void DrawPoint(int x, int y, RGBA color) {
  kestal::DrawPoint(Canvas(), x, y, color, BlendMode::BLEND);
}

void DrawLine(int* x, int* y, RGBA color) {
  if (x && y) kestal::DrawLine(Canvas(), x[0], y[0], x[1], y[1], color, BlendMode::BLEND);
}

void DrawGradientLine(int* x, int* y, RGBA* colors) {
  if (x && y && colors)
    kestal::DrawGradientLine(Canvas(), x[0], y[0], x[1], y[1], colors[0], colors[1],
                             BlendMode::BLEND);
}

void DrawTriangle(int* x, int* y, RGBA color) {
  if (x && y)
    kestal::DrawTriangle(Canvas(), x[0], y[0], x[1], y[1], x[2], y[2], color, BlendMode::BLEND);
}

void DrawGradientTriangle(int* x, int* y, RGBA* colors) {
  if (x && y && colors)
    kestal::DrawGradientTriangle(Canvas(), x[0], y[0], x[1], y[1], x[2], y[2], colors[0],
                                 colors[1], colors[2], BlendMode::BLEND);
}

void DrawRectangle(int x, int y, int w, int h, RGBA color) {
  kestal::DrawRectangle(Canvas(), x, y, w, h, color, BlendMode::BLEND);
}

void DrawGradientRectangle(int x, int y, int w, int h, RGBA* colors) {
  if (colors)
    kestal::DrawGradientRectangle(Canvas(), x, y, w, h, colors[0], colors[1], colors[2],
                                  colors[3], BlendMode::BLEND);
}

}  // extern "C"
