#include "graphics/WindowStyle.h"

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

void WindowStyle::blit(int piece, int x, int y, bool masked, RGBA mask) const {
  IMAGE image = images_[piece];
  if (!image) return;
  if (masked)
    Video().BlitImageMask(image, x, y, mask);
  else
    Video().BlitImage(image, x, y);
}

void WindowStyle::tile(int piece, int x, int y, int w, int h, bool horizontal, bool vertical,
                       bool masked, RGBA mask) const {
  const int pw = model_.pieces[piece].width, ph = model_.pieces[piece].height;
  if (w < 0 || h < 0 || pw <= 0 || ph <= 0 || !images_[piece]) return;
  int cx, cy, cw, ch;
  Video().GetClippingRectangle(&cx, &cy, &cw, &ch);
  Video().SetClippingRectangle(x, y, w, h);
  const int columns = horizontal ? w / pw + 1 : 1;
  const int rows = vertical ? h / ph + 1 : 1;
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j) blit(piece, x + i * pw, y + j * ph, masked, mask);
  Video().SetClippingRectangle(cx, cy, cw, ch);
}

void WindowStyle::drawWindow(int x, int y, int w, int h, RGBA mask) const {
  const bool masked = mask != kOpaqueWhite;
  const WindowStyleModel& m = model_;
  const auto& piece = m.pieces;

  const int bx = x - m.extensions[0], by = y - m.extensions[1];
  const int bw = w + m.extensions[0] + m.extensions[2];
  const int bh = h + m.extensions[1] + m.extensions[3];
  const int mode = m.background_mode;
  if (mode == kBackgroundTiled || mode == kBackgroundTiledGradient) {
    tile(kBackground, bx, by, bw, bh, true, true, masked, mask);
  } else if ((mode == kBackgroundStretched || mode == kBackgroundStretchedGradient) &&
             images_[kBackground]) {
    int xs[4] = {bx, bx + bw, bx + bw, bx};
    int ys[4] = {by, by, by + bh, by + bh};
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
    Video().DrawGradientRectangle(bx, by, bw, bh, colors);
  }

  tile(kTop, x, y - piece[kTop].height, w, piece[kTop].height, true, false, masked, mask);
  tile(kBottom, x, y + h, w, piece[kBottom].height, true, false, masked, mask);
  tile(kLeft, x - piece[kLeft].width, y, piece[kLeft].width, h, false, true, masked, mask);
  tile(kRight, x + w, y, piece[kRight].width, h, false, true, masked, mask);

  blit(kUpperLeft, x - piece[kUpperLeft].width, y - piece[kUpperLeft].height, masked, mask);
  blit(kUpperRight, x + w, y - piece[kUpperRight].height, masked, mask);
  blit(kLowerRight, x + w, y + h, masked, mask);
  blit(kLowerLeft, x - piece[kLowerLeft].width, y + h, masked, mask);
}

}  // namespace kestal
