#include "drivers/kestal_gl/Images.h"

#include <algorithm>
#include <memory>
#include <new>

namespace kestal::gl {
namespace {

GLuint NewTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Texels are fetched by their coordinates; no filtering, no mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

int LargestTexture() {
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  return most;
}

// Stores w x h texels; false when OpenGL has no memory for them.
bool Store(GLuint id, int w, int h, const RGBA* pixels) {
  glBindTexture(GL_TEXTURE_2D, id);
  while (glGetError() != GL_NO_ERROR) {
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

IMAGE NewImage(int w, int h, const RGBA* pixels) {
  if (w < 0 || h < 0 || w > LargestTexture() || h > LargestTexture()) return nullptr;
  try {
    auto image = std::make_unique<KestalDriverImage>();
    image->texture.width = w;
    image->texture.height = h;
    if (w == 0 || h == 0) return image.release();
    std::vector<RGBA> clear;
    if (!pixels) {
      clear.assign(size_t(w) * size_t(h), kTransparentBlack);
      pixels = clear.data();
    }
    image->texture.id = NewTexture();
    if (!Store(image->texture.id, w, h, pixels)) {
      DeleteImage(image.release());
      return nullptr;
    }
    return image.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void DeleteImage(IMAGE image) {
  if (!image) return;
  if (image->texture.id) glDeleteTextures(1, &image->texture.id);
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

Texture Scratch::Upload(int w, int h, const RGBA* pixels) {
  if (w > LargestTexture() || h > LargestTexture()) return {};
  if (!id_) id_ = NewTexture();
  glBindTexture(GL_TEXTURE_2D, id_);
  if (w > width_ || h > height_) {
    width_ = std::max(w, width_);
    height_ = std::max(h, height_);
    if (!Store(id_, width_, height_, nullptr)) {
      Delete();
      return {};
    }
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return {id_, w, h};
}

void Scratch::Delete() {
  if (id_) glDeleteTextures(1, &id_);
  id_ = 0;
  width_ = height_ = 0;
}

}  // namespace kestal::gl
