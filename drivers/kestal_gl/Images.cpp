/*
 * Makes, fills, reads back and deletes the textures behind driver images. NewImage goes through
 * NewTexture, which tries a slot in the atlas first and falls back to OwnTexture; DeleteTexture
 * undoes either. Lock copies texels into the image's `locked` vector, and Unlock uploads and
 * empties it, so a filled vector marks a locked image. Nothing here draws queued work, so callers
 * do that before a texture changes or goes away.
 */
#include "drivers/kestal_gl/Images.h"

#include <algorithm>
#include <memory>
#include <new>

namespace kestal::gl {
namespace {

int LargestTexture() {
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  return int(most);
}

// A texture of its own, its texels undefined; id 0 without memory.
Texture OwnTexture(int w, int h) {
  Texture t{0, w, h};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Texels are fetched by their coordinates; no filtering, no mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Drains errors left by earlier calls, so that the check below answers for glTexImage2D alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &t.id);
    return {};
  }
  return t;
}

// Reads an image's texels through a frame buffer of its texture, leaving the
// frame buffer that was read from before as it was.
void Read(const Texture& t, RGBA* out) {
  GLint before = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &before);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
  glReadPixels(t.x, t.y, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, out);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(before));
  glDeleteFramebuffers(1, &fbo);
}

// Whether any of the n pixels is neither opaque nor fully clear.
bool AnyTranslucent(const RGBA* pixels, size_t n) {
  return std::any_of(pixels, pixels + n, [](RGBA p) { return p.alpha != 0 && p.alpha != 255; });
}

}  // namespace

Texture NewTexture(int w, int h, const RGBA* pixels, Atlas* atlas) {
  if (w <= 0 || h <= 0 || w > LargestTexture() || h > LargestTexture()) return {};
  // Declared outside the try block because `pixels` may point into it until the upload. Explicit
  // zeros are needed since a new place has undefined texels.
  std::vector<RGBA> clear;
  try {
    if (!pixels) {
      clear.assign(size_t(w) * size_t(h), kTransparentBlack);
      pixels = clear.data();
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  Texture t = atlas ? atlas->Allocate(w, h) : Texture{};
  if (!t.id) t = OwnTexture(w, h);
  if (!t.id) return {};
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexSubImage2D(GL_TEXTURE_2D, 0, t.x, t.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  t.translucent = AnyTranslucent(pixels, size_t(w) * size_t(h));
  return t;
}

void DeleteTexture(Texture& t, Atlas& atlas) {
  // A shared id names a whole page with other images in it, so only the slot is given back.
  if (t.shared)
    atlas.Free(t);
  else if (t.id)
    glDeleteTextures(1, &t.id);
  t = {};
}

IMAGE NewImage(int w, int h, const RGBA* pixels, Atlas& atlas) {
  if (w < 0 || h < 0 || w > LargestTexture() || h > LargestTexture()) return nullptr;
  try {
    auto image = std::make_unique<KestalDriverImage>();
    image->texture = {0, w, h};
    // An image without pixels is still a valid handle: 0 x 5 keeps its size with texture id 0, and
    // Lock gives null for it.
    if (w == 0 || h == 0) return image.release();
    image->texture = NewTexture(w, h, pixels, &atlas);
    return image->texture.id ? image.release() : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void DeleteImage(IMAGE image, Atlas& atlas) {
  if (!image) return;
  DeleteTexture(image->texture, atlas);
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
  Read(t, image->locked.data());
  return image->locked.data();
}

void Unlock(IMAGE image) {
  if (!image || image->locked.empty()) return;
  Texture& t = image->texture;
  // The edits may have changed the alphas: one pixel set to 128 makes an opaque image translucent.
  t.translucent = AnyTranslucent(image->locked.data(), image->locked.size());
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexSubImage2D(GL_TEXTURE_2D, 0, t.x, t.y, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  image->locked.data());
  image->locked.clear();
  // clear() alone keeps the capacity, which for a 640 x 480 image is 1,228,800 bytes.
  image->locked.shrink_to_fit();
}

}  // namespace kestal::gl
