// Driver images: each IMAGE is w x h texels of an RGBA8 texture (none for
// an image with no pixels), image row 0 first, in a page shared with other
// small images or in a texture of its own. Locking reads the texels into
// memory; unlocking writes that memory back, since the pointer gives direct
// access to the pixels.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "drivers/kestal_gl/Atlas.h"
#include "drivers/kestal_gl/Painter.h"
#include "platform/DriverInterface.h"

struct KestalDriverImage {
  kestal::gl::Texture texture;
  std::vector<RGBA> locked;  // the pixels while locked
};

namespace kestal::gl {

// w x h texels holding `pixels` (transparent black without them), in a page
// of `atlas` when one is given and the image is small; id 0 when a side is 0
// or beyond OpenGL's largest texture, or without memory.
Texture NewTexture(int w, int h, const RGBA* pixels, Atlas* atlas);
void DeleteTexture(Texture& texture, Atlas& atlas);

// A w x h image holding a copy of `pixels`, or null for a negative size, a
// side beyond OpenGL's largest texture, or no memory.
IMAGE NewImage(int w, int h, const RGBA* pixels, Atlas& atlas);
void DeleteImage(IMAGE image, Atlas& atlas);
RGBA* Lock(IMAGE image);
void Unlock(IMAGE image);

}  // namespace kestal::gl
