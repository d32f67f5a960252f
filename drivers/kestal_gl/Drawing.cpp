// kestal_gl's entry points for primitives and blits: each queues what
// drivers/kestal_gl/Painter.h makes of it.
#include "drivers/kestal_gl/Driver.h"
#include "platform/DriverExports.h"

using kestal::kOpaqueWhite;
using kestal::gl::Texture;
using kestal::gl::TheDriver;

namespace {

bool Ready() { return TheDriver().attached; }

Texture Of(IMAGE image) { return image ? image->texture : Texture{}; }

// Pixels drawn without an image go through a texture of their own (not a
// shared page), drawn at once and let go: a new texture never makes the GPU
// wait, as writing one it may still be reading would.
template <typename Draw>
void DrawPixels(int w, int h, const RGBA* pixels, Draw draw) {
  if (!Ready() || !pixels) return;
  kestal::gl::Driver& d = TheDriver();
  Texture t = kestal::gl::NewTexture(w, h, pixels, nullptr);
  if (!t.id) return;
  kestal::gl::Painter painter = d.Flat();
  draw(painter, t);
  d.batch.Flush();
  kestal::gl::DeleteTexture(t, d.atlas);
}

}  // namespace

extern "C" {

void BlitImage(IMAGE image, int x, int y) {
  if (Ready()) TheDriver().Flat().Blit(Of(image), x, y, kOpaqueWhite);
}

void BlitImageMask(IMAGE image, int x, int y, RGBA mask) {
  if (Ready()) TheDriver().Flat().Blit(Of(image), x, y, mask);
}

void TransformBlitImage(IMAGE image, int* x, int* y) {
  if (Ready() && x && y) TheDriver().Flat().TransformBlit(Of(image), x, y, kOpaqueWhite);
}

void TransformBlitImageMask(IMAGE image, int* x, int* y, RGBA mask) {
  if (Ready() && x && y) TheDriver().Flat().TransformBlit(Of(image), x, y, mask);
}

void DirectBlit(int x, int y, int w, int h, const RGBA* pixels) {
  DrawPixels(w, h, pixels,
             [&](kestal::gl::Painter& p, const Texture& t) { p.Blit(t, x, y, kOpaqueWhite); });
}

void DirectTransformBlit(int* x, int* y, int w, int h, const RGBA* pixels) {
  if (!x || !y) return;
  DrawPixels(w, h, pixels, [&](kestal::gl::Painter& p, const Texture& t) {
    p.TransformBlit(t, x, y, kOpaqueWhite);
  });
}

void DrawPoint(int x, int y, RGBA color) {
  if (Ready()) TheDriver().Flat().Point(x, y, color);
}

void DrawLine(int* x, int* y, RGBA color) {
  if (Ready() && x && y) TheDriver().Flat().Line(x[0], y[0], x[1], y[1], color);
}

void DrawGradientLine(int* x, int* y, RGBA* colors) {
  if (Ready() && x && y && colors)
    TheDriver().Flat().GradientLine(x[0], y[0], x[1], y[1], colors[0], colors[1]);
}

void DrawTriangle(int* x, int* y, RGBA color) {
  if (Ready() && x && y) TheDriver().Flat().Triangle(x, y, color);
}

void DrawGradientTriangle(int* x, int* y, RGBA* colors) {
  if (Ready() && x && y && colors) TheDriver().Flat().GradientTriangle(x, y, colors);
}

void DrawRectangle(int x, int y, int w, int h, RGBA color) {
  if (Ready()) TheDriver().Flat().Rectangle(x, y, w, h, color);
}

void DrawGradientRectangle(int x, int y, int w, int h, RGBA* colors) {
  if (Ready() && colors)
    TheDriver().Flat().GradientRectangle(x, y, w, h, colors[0], colors[1], colors[2], colors[3]);
}

}  // extern "C"
