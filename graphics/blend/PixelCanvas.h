// PixelCanvas: a raw RGBA pixel buffer with a clip rectangle, and every
// primitive and blit the engine draws in software. Image32 surfaces and the
// software video driver's back buffer both draw through these functions, so
// a drawing on the screen and the same drawing on a surface give the same
// pixels.
//
// Every operation writes only pixels inside the clip rectangle, whatever the
// coordinates (far-outside values included). Primitives draw their colour by
// the colour rule of graphics/Color.h (DrawColor), blits by BlitPixel, masked
// and transformed blits by MaskPixel, all under the mode passed in.
#pragma once

#include "graphics/Color.h"

namespace kestal {

// Inclusive bounds; empty when right < left or bottom < top.
struct ClipRect {
  int left = 0, top = 0, right = -1, bottom = -1;
};

// Rows from the top, width pixels each with no gaps; the canvas does not own
// the pixels. The clip always lies inside the buffer.
struct PixelCanvas {
  RGBA* pixels = nullptr;
  int width = 0;
  int height = 0;
  ClipRect clip;

  PixelCanvas() = default;
  PixelCanvas(RGBA* p, int w, int h);  // clip = the whole buffer

  // Clips to x..x+w-1, y..y+h-1 cut to the buffer (may become empty).
  void SetClip(int x, int y, int w, int h);
  void ResetClip();
  // The clip as x, y, width, height (0 x 0 when empty); null pointers are
  // skipped.
  void GetClip(int* x, int* y, int* w, int* h) const;
  RGBA* Row(int y) const { return pixels + long(y) * width; }
};

// A read-only source image for blits.
struct PixelSource {
  const RGBA* pixels = nullptr;
  int width = 0;
  int height = 0;
};

void DrawPoint(PixelCanvas& c, int x, int y, RGBA color, BlendMode mode);

// Both end points drawn; the minor coordinate accumulates in single precision.
void DrawLine(PixelCanvas& c, int x1, int y1, int x2, int y2, RGBA color, BlendMode mode);
// color1 at (x1, y1), color2 at (x2, y2), interpolated along the major axis.
void DrawGradientLine(PixelCanvas& c, int x1, int y1, int x2, int y2, RGBA color1, RGBA color2,
                      BlendMode mode);

// Columns x..x+w-1, rows y..y+h-1.
void DrawRectangle(PixelCanvas& c, int x, int y, int w, int h, RGBA color, BlendMode mode);
// Corners: c1 upper left, c2 upper right, c3 lower right, c4 lower left.
void DrawGradientRectangle(PixelCanvas& c, int x, int y, int w, int h, RGBA c1, RGBA c2, RGBA c3,
                           RGBA c4, BlendMode mode);

void DrawTriangle(PixelCanvas& c, int x1, int y1, int x2, int y2, int x3, int y3, RGBA color,
                  BlendMode mode);
void DrawGradientTriangle(PixelCanvas& c, int x1, int y1, int x2, int y2, int x3, int y3,
                          RGBA c1, RGBA c2, RGBA c3, BlendMode mode);

// The whole source with its upper-left corner at (x, y).
void Blit(PixelCanvas& c, const PixelSource& s, int x, int y, BlendMode mode);
// An opaque white mask makes this exactly Blit.
void BlitMask(PixelCanvas& c, const PixelSource& s, int x, int y, RGBA mask, BlendMode mode);
// The source stretched onto the quadrilateral whose corners x[i], y[i] take
// the source's upper-left, upper-right, lower-right and lower-left corners.
void TransformBlitMask(PixelCanvas& c, const PixelSource& s, const int x[4], const int y[4],
                       RGBA mask, BlendMode mode);

// Copies the w x h rectangle at (x, y) of the whole buffer (the clip does not
// apply) into out, w pixels per row; pixels outside the buffer become
// transparent black.
void Grab(const PixelCanvas& c, int x, int y, int w, int h, RGBA* out);

}  // namespace kestal
