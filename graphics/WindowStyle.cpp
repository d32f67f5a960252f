#include "graphics/WindowStyle.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/VideoDriver.h"

namespace kestal {

WindowStyle::~WindowStyle() { destroyImages(); }

void WindowStyle::destroyImages() {
  for (IMAGE& image : images_) {
    if (image && Video().DestroyImage) Video().DestroyImage(image);
    image = nullptr;
  }
}

// A piece whose image cannot be made keeps an absent handle and is not drawn.
void WindowStyle::createImages() {
  destroyImages();
  if (!Video().CreateImage) return;
  for (int i = 0; i < kWindowPieceCount; ++i) {
    const RgbaBitmap& p = model_.pieces[i];
    images_[i] = Video().CreateImage(p.width, p.height, p.pixels.data());
  }
}

bool WindowStyle::load(const std::string& filename, IFileSystem& fs) {
  destroyImages();
  WindowStyleModel model;
  if (!ReadWindowStyleFile(filename, fs, model)) return false;
  create(model);
  return true;
}

void WindowStyle::create(const WindowStyleModel& model) {
  model_ = model;
  createImages();
}

std::unique_ptr<WindowStyle> WindowStyle::clone() const {
  auto copy = std::make_unique<WindowStyle>();
  copy->create(model_);
  return copy;
}

bool WindowStyle::complete() const {
  for (IMAGE image : images_)
    if (!image) return false;
  return true;
}

namespace {

// Only the part of a tiled area on the screen is drawn, so a window of any
// size costs what its visible part costs, and the geometry is worked out in
// 64 bits so that no size overflows.
struct Span {
  int64_t first, last;  // tile indices, inclusive; empty when first > last
};

// Tiles at start + i * step for i in 0..count-1 that touch [lo, hi).
Span VisibleTiles(int64_t start, int64_t step, int64_t count, int64_t lo, int64_t hi) {
  if (hi <= lo || count <= 0) return {0, -1};
  const int64_t first = std::max<int64_t>(0, lo > start ? (lo - start) / step : 0);
  const int64_t last = hi - 1 < start ? -1 : std::min(count - 1, (hi - 1 - start) / step);
  return {first, last};
}

int ToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Corners of a stretched picture are kept within a range the driver's
// interpolation handles; only windows millions of pixels wide are affected.
int ToCorner(int64_t v) { return int(std::clamp<int64_t>(v, -(1 << 20), 1 << 20)); }

}  // namespace

void WindowStyle::blit(int piece, int64_t x, int64_t y, bool masked, RGBA mask) const {
  IMAGE image = images_[piece];
  if (!image || x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) return;
  if (masked)
    Video().BlitImageMask(image, int(x), int(y), mask);
  else
    Video().BlitImage(image, int(x), int(y));
}

void WindowStyle::tile(int piece, int64_t x, int64_t y, int64_t w, int64_t h, bool horizontal,
                       bool vertical, bool masked, RGBA mask) const {
  const int64_t pw = model_.pieces[piece].width, ph = model_.pieces[piece].height;
  if (w < 0 || h < 0 || pw <= 0 || ph <= 0 || !images_[piece]) return;
  // The area itself, cut to the screen, is the clip rectangle while it tiles.
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(x + w, GetScreenWidth());
  const int64_t bottom = std::min<int64_t>(y + h, GetScreenHeight());
  int cx, cy, cw, ch;
  Video().GetClippingRectangle(&cx, &cy, &cw, &ch);
  Video().SetClippingRectangle(ToInt(left), ToInt(top), ToInt(std::max<int64_t>(0, right - left)),
                               ToInt(std::max<int64_t>(0, bottom - top)));
  const Span columns = VisibleTiles(x, pw, horizontal ? w / pw + 1 : 1, left, right);
  const Span rows = VisibleTiles(y, ph, vertical ? h / ph + 1 : 1, top, bottom);
  for (int64_t i = columns.first; i <= columns.last; ++i)
    for (int64_t j = rows.first; j <= rows.last; ++j)
      blit(piece, x + i * pw, y + j * ph, masked, mask);
  Video().SetClippingRectangle(cx, cy, cw, ch);
}

void WindowStyle::drawWindow(int x, int y, int w, int h, RGBA mask) const {
  const bool masked = mask != kOpaqueWhite;
  const WindowStyleModel& m = model_;
  const auto& piece = m.pieces;
  const int64_t X = x, Y = y, W = w, H = h;

  const int64_t bx = X - m.extensions[0], by = Y - m.extensions[1];
  const int64_t bw = W + m.extensions[0] + m.extensions[2];
  const int64_t bh = H + m.extensions[1] + m.extensions[3];
  const int mode = m.background_mode;
  if (mode == kBackgroundTiled || mode == kBackgroundTiledGradient) {
    tile(kBackground, bx, by, bw, bh, true, true, masked, mask);
  } else if ((mode == kBackgroundStretched || mode == kBackgroundStretchedGradient) &&
             images_[kBackground]) {
    int xs[4] = {ToCorner(bx), ToCorner(bx + bw), ToCorner(bx + bw), ToCorner(bx)};
    int ys[4] = {ToCorner(by), ToCorner(by), ToCorner(by + bh), ToCorner(by + bh)};
    if (masked)
      Video().TransformBlitImageMask(images_[kBackground], xs, ys, mask);
    else
      Video().TransformBlitImage(images_[kBackground], xs, ys);
  }
  if (mode == kBackgroundGradient || mode == kBackgroundTiledGradient ||
      mode == kBackgroundStretchedGradient) {
    // Driver order: upper left, upper right, lower right, lower left.
    RGBA colors[4] = {m.corner_colors[kColorUpperLeft], m.corner_colors[kColorUpperRight],
                      m.corner_colors[kColorLowerRight], m.corner_colors[kColorLowerLeft]};
    if (masked) {
      const int a = mask.alpha, na = 255 - a;
      for (RGBA& c : colors) {
        c.red = uint8_t((c.red * na + mask.red * a) / 255);
        c.green = uint8_t((c.green * na + mask.green * a) / 255);
        c.blue = uint8_t((c.blue * na + mask.blue * a) / 255);
        c.alpha = uint8_t((c.alpha * na + a * a) / 255);
      }
    }
    Video().DrawGradientRectangle(ToInt(bx), ToInt(by), ToInt(bw), ToInt(bh), colors);
  }

  tile(kTop, X, Y - piece[kTop].height, W, piece[kTop].height, true, false, masked, mask);
  tile(kBottom, X, Y + H, W, piece[kBottom].height, true, false, masked, mask);
  tile(kLeft, X - piece[kLeft].width, Y, piece[kLeft].width, H, false, true, masked, mask);
  tile(kRight, X + W, Y, piece[kRight].width, H, false, true, masked, mask);

  blit(kUpperLeft, X - piece[kUpperLeft].width, Y - piece[kUpperLeft].height, masked, mask);
  blit(kUpperRight, X + W, Y - piece[kUpperRight].height, masked, mask);
  blit(kLowerRight, X + W, Y + H, masked, mask);
  blit(kLowerLeft, X - piece[kLowerLeft].width, Y + H, masked, mask);
}

}  // namespace kestal
