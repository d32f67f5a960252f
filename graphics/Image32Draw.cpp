// Image32's primitives and blits. They draw through the shared pixel canvas,
// clipped to the whole image, so a surface and the software screen give the
// same pixels for the same drawing.
#include "graphics/Image32.h"
#include "graphics/blend/PixelCanvas.h"

namespace kestal {
namespace {

// Made afresh for each drawing call, because reset and the operations that change the size replace
// the buffer, and a kept canvas would still hold the old pointer.
PixelCanvas Canvas(Image32& image) {
  return PixelCanvas(image.pixels(), image.width(), image.height());
}

// Gives a size of 0 x 0 when there is no buffer, whatever width() and height() say. The source's
// own blend mode is not passed on, so the target's mode_ decides how its pixels are combined.
PixelSource Source(const Image32& image) {
  PixelSource s;
  s.pixels = image.pixels();
  s.width = image.pixels() ? image.width() : 0;
  s.height = image.pixels() ? image.height() : 0;
  return s;
}

}  // namespace

void Image32::line(int x1, int y1, int x2, int y2, RGBA color) {
  if (!pixels_) return;
  PixelCanvas c = Canvas(*this);
  DrawLine(c, x1, y1, x2, y2, color, mode_);
}

void Image32::gradientLine(int x1, int y1, int x2, int y2, RGBA color1, RGBA color2) {
  if (!pixels_) return;
  PixelCanvas c = Canvas(*this);
  DrawGradientLine(c, x1, y1, x2, y2, color1, color2, mode_);
}

void Image32::rectangle(int x, int y, int w, int h, RGBA color) {
  if (!pixels_) return;
  PixelCanvas c = Canvas(*this);
  DrawRectangle(c, x, y, w, h, color, mode_);
}

// The colours run clockwise from the upper left, unlike the matrices of applyColorFX4, which take
// the lower left before the lower right.
void Image32::gradientRectangle(int x, int y, int w, int h, RGBA c1, RGBA c2, RGBA c3,
                                RGBA c4) {
  if (!pixels_) return;
  PixelCanvas c = Canvas(*this);
  DrawGradientRectangle(c, x, y, w, h, c1, c2, c3, c4, mode_);
}

void Image32::triangle(int x1, int y1, int x2, int y2, int x3, int y3, RGBA color) {
  if (!pixels_) return;
  PixelCanvas c = Canvas(*this);
  DrawTriangle(c, x1, y1, x2, y2, x3, y3, color, mode_);
}

void Image32::gradientTriangle(int x1, int y1, int x2, int y2, int x3, int y3, RGBA c1,
                               RGBA c2, RGBA c3) {
  if (!pixels_) return;
  PixelCanvas c = Canvas(*this);
  DrawGradientTriangle(c, x1, y1, x2, y2, x3, y3, c1, c2, c3, mode_);
}

void Image32::blitSurface(const Image32& source, int x, int y) {
  if (!pixels_ || !source.pixels_) return;
  PixelCanvas c = Canvas(*this);
  Blit(c, Source(source), x, y, mode_);
}

void Image32::blitMask(const Image32& source, int x, int y, RGBA mask) {
  if (!pixels_ || !source.pixels_) return;
  PixelCanvas c = Canvas(*this);
  BlitMask(c, Source(source), x, y, mask, mode_);
}

// x[i] and y[i] form one corner, going round the quad. KFONT::drawZoomedText, for an 8 x 10
// character at (5, 20) and scale 2, passes x = 5, 21, 21, 5 and y = 20, 20, 40, 40. It limits
// corners to 2^20 either way beforehand; no limit is applied here.
void Image32::transformBlitMask(const Image32& source, const int x[4], const int y[4],
                                RGBA mask) {
  if (!pixels_ || !source.pixels_) return;
  PixelCanvas c = Canvas(*this);
  TransformBlitMask(c, Source(source), x, y, mask, mode_);
}

}  // namespace kestal
