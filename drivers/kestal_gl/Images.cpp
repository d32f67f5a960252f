#include "drivers/kestal_gl/Images.h"

#include <memory>
#include <new>

namespace kestal::gl {
namespace {

int LargestTexture() {
  static const int most = [] {
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    return int(value);
  }();
  return most;
}

}  // namespace

Texture NewTexture(int w, int h, const RGBA* pixels) {
  if (w <= 0 || h <= 0 || w > LargestTexture() || h > LargestTexture()) return {};
  std::vector<RGBA> clear;
  try {
    if (!pixels) {
      clear.assign(size_t(w) * size_t(h), kTransparentBlack);
      pixels = clear.data();
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  Texture t{0, w, h};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Texels are fetched by their coordinates; no filtering, no mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  while (glGetError() != GL_NO_ERROR) {
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  if (glGetError() != GL_NO_ERROR) DeleteTexture(t);  // out of memory
  return t;
}

void DeleteTexture(Texture& t) {
  if (t.id) glDeleteTextures(1, &t.id);
  t = {};
}

IMAGE NewImage(int w, int h, const RGBA* pixels) {
  if (w < 0 || h < 0 || w > LargestTexture() || h > LargestTexture()) return nullptr;
  try {
    auto image = std::make_unique<KestalDriverImage>();
    image->texture = {0, w, h};
    if (w == 0 || h == 0) return image.release();
    image->texture = NewTexture(w, h, pixels);
    return image->texture.id ? image.release() : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void DeleteImage(IMAGE image) {
  if (!image) return;
  DeleteTexture(image->texture);
  delete image;
}

RGBA* Lock(IMAGE image) {
  if (!image || !image->texture.id) return nullptr;
  const Texture& t = image->texture;
  try {
    image->locked.resize(size_t(t.width) * size_t(t.height));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  glBindTexture(GL_TEXTURE_2D, t.id);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->locked.data());
  return image->locked.data();
}

void Unlock(IMAGE image) {
  if (!image || image->locked.empty()) return;
  const Texture& t = image->texture;
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  image->locked.data());
  image->locked.clear();
  image->locked.shrink_to_fit();
}

}  // namespace kestal::gl
