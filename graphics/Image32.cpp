// Image32 lifecycle and whole-image transforms: resize, rescale, rotate, flips.
//
// rotate samples the nearest source pixel for each output pixel, turning about
// (W div 2, H div 2) of the old size. With resize the size grows by the
// truncated extra extent of the rotated corners, so a quarter turn of 4x2
// gives 3x4 (cos(pi/2) is not exactly 0). Pixels from outside the source are
// transparent black; rescale has no filtering either.
#include "graphics/Image32.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace kestal {

// Null means a count of 0 or less, one above kMaxPixels, or no memory. The pixels come
// uninitialised, so callers must write every one.
std::unique_ptr<RGBA[]> Image32::Allocate(int64_t count) {
  if (count <= 0 || count > kMaxPixels) return nullptr;
  return std::unique_ptr<RGBA[]>(new (std::nothrow) RGBA[size_t(count)]);
}

Image32::Image32(int width, int height, const RGBA* pixels) {
  // reset also returns true for an image with an empty side, which has no pixels, hence the
  // separate test. Without a source array the image stays transparent black.
  if (!reset(width, height) || !pixels_ || !pixels) return;
  std::memcpy(pixels_.get(), pixels, size_t(width_) * height_ * sizeof(RGBA));
}

Image32::Image32(const Image32& other) : mode_(other.mode_) {
  if (other.pixels_ && reset(other.width_, other.height_))
    std::memcpy(pixels_.get(), other.pixels_.get(), size_t(width_) * height_ * sizeof(RGBA));
}

Image32::Image32(Image32&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)),
      mode_(other.mode_) {
  // The moved-from image has lost its pixels, so its size must drop to 0 by 0 to match.
  other.width_ = other.height_ = 0;
}

Image32& Image32::operator=(const Image32& other) {
  if (this == &other) return *this;
  const int64_t count = int64_t(other.width_) * other.height_;
  if (!other.pixels_) {
    pixels_.reset();
    width_ = other.width_;
    height_ = other.height_;
  } else if (pixels_ && int64_t(width_) * height_ == count) {
    // Equal pixel counts, such as 4x2 and 2x4, reuse the buffer, so this path allocates nothing.
    width_ = other.width_;
    height_ = other.height_;
  } else if (!reset(other.width_, other.height_)) {
    // The failed reset has already left this image 0 by 0 without pixels; only the blend mode is
    // still taken over.
    mode_ = other.mode_;
    return *this;
  }
  if (pixels_) std::memcpy(pixels_.get(), other.pixels_.get(), size_t(count) * sizeof(RGBA));
  mode_ = other.mode_;
  return *this;
}

Image32& Image32::operator=(Image32&& other) noexcept {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = std::move(other.pixels_);
  mode_ = other.mode_;
  other.width_ = other.height_ = 0;
  return *this;
}

// The old pixels go first, so a failed allocation leaves a 0 by 0 image, not the former one. An
// empty side is no failure: reset(5, -2) gives 5 by 0 and returns true. The blend mode is
// untouched.
bool Image32::reset(int width, int height) {
  pixels_.reset();
  width_ = height_ = 0;
  if (width <= 0 || height <= 0) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    return true;
  }
  pixels_ = Allocate(int64_t(width) * height);
  if (!pixels_) return false;
  width_ = width;
  height_ = height;
  std::memset(pixels_.get(), 0, size_t(width_) * height_ * sizeof(RGBA));
  return true;
}

bool Image32::equals(const Image32& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  // Two images without pixels are equal once their sizes match. The blend mode takes no part in
  // the comparison.
  if (!pixels_ || !other.pixels_) return !pixels_ && !other.pixels_;
  return std::memcmp(pixels_.get(), other.pixels_.get(),
                     size_t(width_) * height_ * sizeof(RGBA)) == 0;
}

// The rectangle must lie inside this image, because rows are copied without clipping. The copy
// does not take over the blend mode.
Image32 Image32::section(int x, int y, int w, int h) const {
  Image32 copy(w, h);
  if (!copy.pixels_) return copy;
  for (int row = 0; row < h; ++row)
    std::memcpy(copy.pixels_.get() + size_t(row) * w,
                pixels_.get() + size_t(y + row) * width_ + x, size_t(w) * sizeof(RGBA));
  return copy;
}

void Image32::fill(RGBA color) {
  if (pixels_) std::fill_n(pixels_.get(), size_t(width_) * height_, color);
}

void Image32::fillOpaqueBlack() { fill(kOpaqueBlack); }

void Image32::resize(int width, int height) {
  // The product alone would let two negative sides through, as -2 times -3 is 6; the width test
  // catches them.
  if (int64_t(width) * height <= 0 || width <= 0) return;
  if (width == width_ && height == height_) return;
  auto fresh = Allocate(int64_t(width) * height);
  if (!fresh) return;
  for (int y = 0; y < height; y++) {
    RGBA* row = fresh.get() + size_t(y) * width;
    // Counts the old pixels this row keeps. Going from 2x2 to 3x3, rows 0 and 1 keep two pixels
    // and gain a black one, and row 2 keeps none.
    int kept = (pixels_ && y < height_) ? std::min(width, width_) : 0;
    if (kept) std::memcpy(row, pixels_.get() + size_t(y) * width_, kept * sizeof(RGBA));
    std::fill(row + kept, row + width, kOpaqueBlack);
  }
  pixels_ = std::move(fresh);
  width_ = width;
  height_ = height;
}

void Image32::rescale(int width, int height) {
  // An empty image has nothing to sample from, so it stays as it is.
  if (int64_t(width) * height < 1 || width < 1 || !pixels_) return;
  auto fresh = Allocate(int64_t(width) * height);
  if (!fresh) return;
  // Having pixels implies both old sides are above 0, so these scales and the divisions by them
  // are well defined.
  const double sx = double(width) / width_, sy = double(height) / height_;
  std::vector<int> columns(static_cast<size_t>(width));  // the source column of each output column
  // Going from 2 columns to 5, sx is 2.5 and the source columns are 0, 0, 0, 1, 1. The min keeps a
  // quotient rounded up to the old width inside the row.
  for (int j = 0; j < width; j++) columns[j] = std::min(int(j / sx), width_ - 1);
  for (int i = 0; i < height; i++) {
    const int oy = std::min(int(i / sy), height_ - 1);
    const RGBA* src = pixels_.get() + size_t(oy) * width_;
    RGBA* dst = fresh.get() + size_t(i) * width;
    // When enlarging, neighbouring output rows often share a source row, and the finished row
    // above can then be copied whole.
    if (i > 0 && oy == std::min(int((i - 1) / sy), height_ - 1)) {
      std::memcpy(dst, dst - width, size_t(width) * sizeof(RGBA));  // same source row
      continue;
    }
    for (int j = 0; j < width; j++) dst[j] = src[columns[j]];
  }
  pixels_ = std::move(fresh);
  width_ = width;
  height_ = height;
}

void Image32::rotate(double radians, bool resize) {
  if (!pixels_) return;
  const double c = std::cos(radians), s = std::sin(radians);
  const int W = width_, H = height_;
  int out_w = W, out_h = H;
  double dx = 0, dy = 0;
  if (resize) {
    // The old corners turned about the origin; only their spread matters, so the centre is left
    // out here.
    const double xs[4] = {0, W * c, -H * s, W * c - H * s};
    const double ys[4] = {0, W * s, H * c, W * s + H * c};
    // For a quarter turn of 4x2 the spread is a hair over 2, so ex is just above -2 and int cuts
    // it to -1, giving width 3.
    const double ex = (*std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4)) - W;
    const double ey = (*std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4)) - H;
    out_w = W + int(ex);
    out_h = H + int(ey);
    // Half the untruncated growth shifts the output so that the old centre stays in the middle of
    // the new picture.
    dx = ex / 2;
    dy = ey / 2;
  }
  if (out_w <= 0 || out_h <= 0) return;
  auto fresh = Allocate(int64_t(out_w) * out_h);
  if (!fresh) return;
  // The products of the per-column and per-row offsets with cos and sin are
  // computed once each; the sums below are the same expressions, so every
  // sample point is bit-identical to the direct formula.
  const int hw = W / 2, hh = H / 2;
  std::vector<double> col_c(static_cast<size_t>(out_w)), col_s(static_cast<size_t>(out_w));
  for (int i = 0; i < out_w; i++) {
    // The mapping runs from output to source, so each output pixel gets exactly one value and no
    // holes appear. Turning the sample points by radians turns the visible picture the other way,
    // counter-clockwise for a positive angle with y pointing down.
    const double rx = (i - hw) - dx;
    col_c[i] = rx * c;
    col_s[i] = rx * s;
  }
  for (int j = 0; j < out_h; j++) {
    RGBA* dst = fresh.get() + size_t(j) * out_w;
    const double ry = (j - hh) - dy;
    const double ry_s = ry * s, ry_c = ry * c;
    for (int i = 0; i < out_w; i++) {
      // The sample is tested against the source as a double, before int cuts it: int(-0.5) is 0,
      // which would smear the border pixels outward.
      const double sx = col_c[i] - ry_s + hw;
      const double sy = col_s[i] + ry_c + hh;
      if (sx >= 0 && sx < W && sy >= 0 && sy < H)
        dst[i] = pixels_[size_t(int(sy)) * W + int(sx)];
      else
        dst[i] = kTransparentBlack;
    }
  }
  pixels_ = std::move(fresh);
  width_ = out_w;
  height_ = out_h;
}

void Image32::flipHorizontally() {
  if (!pixels_) return;
  for (int y = 0; y < height_; y++) {
    RGBA* row = pixels_.get() + size_t(y) * width_;
    std::reverse(row, row + width_);
  }
}

void Image32::flipVertically() {
  if (!pixels_) return;
  // Stops at the middle: of 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays.
  for (int top = 0, bottom = height_ - 1; top < bottom; top++, bottom--)
    std::swap_ranges(pixels_.get() + size_t(top) * width_,
                     pixels_.get() + size_t(top + 1) * width_,
                     pixels_.get() + size_t(bottom) * width_);
}

void Image32::setPixel(int x, int y, RGBA color) {
  // This also covers an image without pixels, as at least one of its sides is 0.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // In BLEND mode the pixel ends up with alpha 255 whatever the colour's alpha; REPLACE stores the
  // colour as given.
  DrawColor(pixels_[size_t(y) * width_ + x], color, mode_);
}

void Image32::setAlpha(int alpha) {
  if (!pixels_) return;
  // Only the low byte counts, so 256 becomes 0 and -1 becomes 255.
  const uint8_t a = uint8_t(alpha & 0xFF);
  for (size_t i = 0, n = size_t(width_) * height_; i < n; i++) pixels_[i].alpha = a;
}

void Image32::replaceColor(RGBA old_color, RGBA new_color) {
  // Alpha is part of the match, so the same red, green and blue with another alpha stays. The new
  // colour is stored without blending, whatever the mode.
  if (pixels_) std::replace(pixels_.get(), pixels_.get() + size_t(width_) * height_,
                            old_color, new_color);
}

}  // namespace kestal
