// Image32: the engine's software image. A width, a height, an owned buffer of
// width * height RGBA pixels (rows from the top, no gaps) and a blend mode.
//
// Surfaces, tiles, font characters, window pieces and sprite frames all keep
// their pixels here. Only setPixel and the drawing operations depend on the
// blend mode; the whole-image transforms ignore it. Operations that change the
// size leave the image untouched when the new buffer cannot be allocated.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Color.h"
#include "graphics/ColorMatrix.h"

namespace kestal {

class Image32 {
 public:
  // Pixel counts above this are refused as allocation failures, so absurd
  // sizes fail cleanly instead of overflowing or exhausting memory.
  static constexpr int64_t kMaxPixels = int64_t(1) << 28;

  Image32() = default;
  // Transparent black, or a copy of pixels when given. When the buffer cannot
  // be made the image is left empty (width and height 0); callers compare the
  // size they get with the size they asked for.
  Image32(int width, int height, const RGBA* pixels = nullptr);
  Image32(const Image32& other);
  Image32(Image32&& other) noexcept;
  Image32& operator=(const Image32& other);
  Image32& operator=(Image32&& other) noexcept;
  ~Image32() = default;

  int width() const { return width_; }
  int height() const { return height_; }
  RGBA* pixels() { return pixels_.get(); }
  const RGBA* pixels() const { return pixels_.get(); }
  bool empty() const { return !pixels_; }

  BlendMode blendMode() const { return mode_; }
  void setBlendMode(BlendMode mode) { mode_ = mode; }

  // Same size and the same bytes in every pixel (the blend mode is ignored).
  bool equals(const Image32& other) const;
  // A copy of the w x h pixels at (x, y), which the caller guarantees lie
  // inside the image, with the default blend mode. Without a buffer when a
  // side is 0 or the buffer cannot be made.
  Image32 section(int x, int y, int w, int h) const;
  void fillOpaqueBlack();
  void fill(RGBA color);  // every pixel becomes color, whatever the mode

  // Replaces size and buffer with a fresh transparent black one; no buffer
  // when a side is zero or negative. False (and empty) when allocation fails.
  bool reset(int width, int height);

  void resize(int width, int height);   // canvas change, new area opaque black
  void rescale(int width, int height);  // nearest neighbour
  void rotate(double radians, bool resize);
  void flipHorizontally();
  void flipVertically();

  void setPixel(int x, int y, RGBA color);
  RGBA getPixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  void setAlpha(int alpha);
  void replaceColor(RGBA old_color, RGBA new_color);

  // The caller guarantees the rectangle lies inside the image.
  void applyLookup(int x, int y, int w, int h, const uint8_t red[256],
                   const uint8_t green[256], const uint8_t blue[256],
                   const uint8_t alpha[256]);
  // These clip the rectangle to the image.
  void applyColorFX(int x, int y, int w, int h, const ColorMatrix& m);
  // Corners: upper left, upper right, lower left, lower right. The weights
  // always refer to the unclipped rectangle.
  void applyColorFX4(int x, int y, int w, int h, const ColorMatrix& ul,
                     const ColorMatrix& ur, const ColorMatrix& ll, const ColorMatrix& lr);

  // Drawing, clipped to the whole image, under the image's blend mode.
  void line(int x1, int y1, int x2, int y2, RGBA color);
  void gradientLine(int x1, int y1, int x2, int y2, RGBA color1, RGBA color2);
  void rectangle(int x, int y, int w, int h, RGBA color);
  // Corner colours: upper left, upper right, lower right, lower left.
  void gradientRectangle(int x, int y, int w, int h, RGBA c1, RGBA c2, RGBA c3, RGBA c4);
  void triangle(int x1, int y1, int x2, int y2, int x3, int y3, RGBA color);
  void gradientTriangle(int x1, int y1, int x2, int y2, int x3, int y3, RGBA c1, RGBA c2,
                        RGBA c3);
  void blitSurface(const Image32& source, int x, int y);
  // An opaque white mask makes this exactly blitSurface.
  void blitMask(const Image32& source, int x, int y, RGBA mask);
  // Corners receive the source's upper left, upper right, lower right and
  // lower left corners, in that order.
  void transformBlitMask(const Image32& source, const int x[4], const int y[4], RGBA mask);

 private:
  static std::unique_ptr<RGBA[]> Allocate(int64_t count);

  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<RGBA[]> pixels_;
  BlendMode mode_ = BlendMode::BLEND;
};

}  // namespace kestal
