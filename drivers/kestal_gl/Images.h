// Driver images: each IMAGE is an RGBA8 texture of its size (none for an
// image with no pixels), image row 0 in texture row 0. Locking reads the
// texture into memory; unlocking writes that memory back, since the pointer
// gives direct access to the pixels.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "drivers/kestal_gl/Painter.h"
#include "platform/DriverInterface.h"

struct KestalDriverImage {
  kestal::gl::Texture texture;
  std::vector<RGBA> locked;  // the pixels while locked
};

namespace kestal::gl {

// A w x h texture holding `pixels` (transparent black without them); id 0
// when a side is 0 or beyond OpenGL's largest texture, or without memory.
Texture NewTexture(int w, int h, const RGBA* pixels);
void DeleteTexture(Texture& texture);

// A w x h image holding a copy of `pixels`, or null for a negative size, a
// side beyond OpenGL's largest texture, or no memory.
IMAGE NewImage(int w, int h, const RGBA* pixels);
void DeleteImage(IMAGE image);
RGBA* Lock(IMAGE image);
void Unlock(IMAGE image);

}  // namespace kestal::gl
