#include "graphics/KFont.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "files/DefaultFileSystem.h"
#include "graphics/ImageFile.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

// Positions are summed in 64 bits and cut to the int range, so huge texts,
// boxes or scales cannot overflow; nothing that far away is visible anyway.
int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
int ClampToInt(double v) {
  return v != v ? 0 : int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

// Corners of a zoomed character are kept within a range the transformed
// blits interpolate without overflow; only absurd scales are affected.
int ToCorner(int64_t v) { return int(std::clamp<int64_t>(v, -(1 << 20), 1 << 20)); }

// Text ends at its first zero byte.
template <typename Each>
void ForEachByte(const std::string& text, Each each) {
  for (char c : text) {
    if (c == '\0') return;
    each(static_cast<unsigned char>(c));
  }
}

}  // namespace

KFONT::~KFONT() { destroyImages(); }

void KFONT::destroyImages() {
  for (IMAGE image : images_)
    if (image && Video().DestroyImage) Video().DestroyImage(image);
  images_.clear();
}

bool KFONT::load(const std::string& filename, IFileSystem& fs) {
  FontModel model;
  if (!ReadFontFile(filename, fs, model)) return false;
  return create(model);
}

bool KFONT::create(const FontModel& model) {
  destroyImages();
  characters_.clear();
  characters_.reserve(model.characters.size());
  for (const RgbaBitmap& c : model.characters) {
    characters_.emplace_back(c.width, c.height, c.pixels.empty() ? nullptr : c.pixels.data());
    if (characters_.back().width() != c.width || characters_.back().height() != c.height)
      return false;
  }
  return initialize();
}

FontModel KFONT::model() const {
  FontModel model;
  for (const Image32& c : characters_) {
    RgbaBitmap b(c.width(), c.height());
    if (c.pixels()) std::copy(c.pixels(), c.pixels() + b.pixels.size(), b.pixels.begin());
    model.characters.push_back(std::move(b));
  }
  return model;
}

bool KFONT::save(const std::string& filename) const {
  return WriteFontFile(filename, DiskFileSystem(), model());
}

std::unique_ptr<KFONT> KFONT::clone() const {
  auto copy = std::make_unique<KFONT>();
  copy->characters_ = characters_;
  if (!copy->initialize()) return nullptr;
  return copy;
}

bool KFONT::initialize() {
  destroyImages();
  if (characters_.empty() || !Video().CreateImage) return false;
  int height = 0;
  for (size_t i = 0; i < characters_.size(); ++i) {
    const Image32& c = characters_[i];
    IMAGE image = CreateDriverImage(c);
    if (!image) {
      printf("KFONT::Initialize() failed to create character[%d] (w=%d h=%d)\n", int(i), c.width(),
             c.height());
      destroyImages();
      return false;
    }
    images_.push_back(image);
    height = std::max(height, c.height());
  }
  height_ = height;
  return true;
}

bool KFONT::drawCharacter(int x, int y, int code, RGBA mask, Image32* surface) const {
  if (code < 0 || code >= int(characters_.size())) return false;
  if (surface)
    surface->blitMask(characters_[code], x, y, mask);
  else if (size_t(code) < images_.size())
    Video().BlitImageMask(images_[code], x, y, mask);
  return true;
}

void KFONT::drawText(int x, int y, const std::string& text, RGBA mask, Image32* surface) const {
  int64_t pen = x;
  ForEachByte(text, [&](unsigned char c) {
    if (!drawable(c) || pen > INT_MAX) return;
    drawCharacter(int(pen), y, c, mask, surface);
    pen += characters_[c].width();
  });
}

void KFONT::drawZoomedText(int x, int y, double scale, const std::string& text, RGBA mask,
                           Image32* surface) const {
  if (!std::isfinite(scale)) return;
  double pen = x;
  ForEachByte(text, [&](unsigned char c) {
    if (!drawable(c)) return;
    const int cw = characters_[c].width(), ch = characters_[c].height();
    const int64_t left = ClampToInt(pen), right = left + ClampToInt(cw * scale);
    const int64_t top = y, bottom = top + ClampToInt(scale * ch);
    int xs[4] = {ToCorner(left), ToCorner(right), ToCorner(right), ToCorner(left)};
    int ys[4] = {ToCorner(top), ToCorner(top), ToCorner(bottom), ToCorner(bottom)};
    if (surface)
      surface->transformBlitMask(characters_[c], xs, ys, mask);
    else if (c < images_.size())
      Video().TransformBlitImageMask(images_[c], xs, ys, mask);
    pen += scale * cw;
  });
}

// Runs the line breaking of a text box of width w. draw(word, lx, line,
// after) receives each finished word with its x offset, its line index and
// the space or tab that ended it (0 for none); the result is the number of
// moves to a new line.
template <typename Draw>
int KFONT::layoutTextBox(const std::string& text, int w, Draw draw) const {
  const int space = getStringWidth(" "), tab = getStringWidth("   ");
  std::string word;
  int64_t ww = 0, lx = 0;
  int line = 0;
  auto new_line = [&] {
    if (line < INT_MAX) ++line;
  };
  auto flush = [&](int64_t at, char after) {
    draw(word, at, line, after);
    word.clear();
    ww = 0;
  };
  ForEachByte(text, [&](unsigned char c) {
    if (!drawable(c)) return;
    if (c == ' ' || c == '\t') {
      const int64_t gap = c == ' ' ? space : tab;
      // A word that does not fit with its gap moves to a new line, unless it
      // already starts one: moving it again would only leave a blank line.
      if (lx > 0 && lx + ww + gap > w) {
        const int64_t next = ww + gap;  // the moved word's width, before the flush empties it
        new_line();
        flush(0, char(c));
        lx = next;
      } else {
        const int64_t at = lx;
        lx = lx + ww + gap;
        flush(at, char(c));
      }
    } else if (c == '\n') {
      flush(lx, 0);
      lx = 0;
      new_line();
    } else {
      const int64_t cw = characters_[c].width();
      // A word wider than the box breaks at the edge; a character alone
      // wider than the box stays where the line starts.
      if (ww > 0 && ww + cw > w && lx == 0) {
        flush(0, 0);
        new_line();
      } else if (lx > 0 && lx + ww + cw > w) {
        lx = 0;
        new_line();
      }
      word.push_back(char(c));
      ww += cw;
    }
  });
  draw(word, lx, line, 0);
  return line;
}

void KFONT::drawTextBox(int x, int y, int w, int h, int offset, const std::string& text, RGBA mask,
                        Image32* surface) const {
  const int64_t top = int64_t(y) + offset;
  auto draw = [&](const std::string& word, int64_t lx, int line, char) {
    const int64_t wy = top + int64_t(line) * height_;
    if (!word.empty() && lx <= INT_MAX && wy >= INT_MIN && wy <= INT_MAX)
      drawText(ClampToInt(int64_t(x) + lx), int(wy), word, mask, surface);
  };
  if (surface) {
    layoutTextBox(text, w, draw);
    return;
  }
  // Clip to the box within the current clip rectangle; restored afterwards.
  int cx, cy, cw, ch;
  Video().GetClippingRectangle(&cx, &cy, &cw, &ch);
  const int left = std::max(x, cx), right = ClampToInt(std::min<int64_t>(int64_t(x) + w, cx + cw));
  const int upper = std::max(y, cy), lower = ClampToInt(std::min<int64_t>(int64_t(y) + h, cy + ch));
  Video().SetClippingRectangle(left, upper, std::max(0, right - left), std::max(0, lower - upper));
  layoutTextBox(text, w, draw);
  Video().SetClippingRectangle(cx, cy, cw, ch);
}

int KFONT::getStringWidth(const std::string& text) const {
  int64_t width = 0;
  ForEachByte(text, [&](unsigned char c) {
    if (drawable(c)) width += characters_[c].width();
  });
  return ClampToInt(width);
}

int KFONT::getStringHeight(const std::string& text, int width) const {
  if (width == 0) return height_;
  const int lines = layoutTextBox(text, width, [](const std::string&, int64_t, int, char) {});
  return ClampToInt(int64_t(height_) + int64_t(lines) * height_);
}

std::vector<std::string> KFONT::wordWrapString(const std::string& text, int width) const {
  if (width == 0) return {text};
  std::vector<std::string> lines(1);
  layoutTextBox(text, width, [&](const std::string& word, int64_t, int line, char after) {
    if (size_t(line) >= lines.size()) lines.resize(size_t(line) + 1);
    // A tab as the three spaces it is as wide as, so that drawText draws
    // the line as the box does.
    lines[size_t(line)] += word + (after == '\t' ? "   " : after == ' ' ? " " : "");
  });
  // The gaps that end a line move nothing on it.
  for (std::string& line : lines) line.erase(line.find_last_not_of(" \t") + 1);
  return lines;
}

IMAGE KFONT::getCharacterImage(int code) const {
  if (code < 0 || code >= int(characters_.size())) return nullptr;
  return CreateDriverImage(characters_[code]);
}

bool KFONT::setCharacterImage(int code, IMAGE image) {
  if (code < 0 || code >= int(characters_.size()) || !image) return false;
  Image32 replacement;
  if (!ReadDriverImage(image, replacement)) return false;
  Image32& c = characters_[code];
  // A size with a zero side cannot be taken over.
  if (replacement.width() <= 0 || replacement.height() <= 0) return false;
  replacement.setBlendMode(c.blendMode());
  IMAGE made = CreateDriverImage(replacement);
  if (!made) return false;
  c = std::move(replacement);
  if (size_t(code) < images_.size()) {
    Video().DestroyImage(images_[code]);
    images_[code] = made;
  } else {
    Video().DestroyImage(made);
  }
  for (const Image32& other : characters_) height_ = std::max(height_, other.height());
  return true;
}

}  // namespace kestal
