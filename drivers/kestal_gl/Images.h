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

// A w x h image holding a copy of `pixels` (transparent black without them),
// or null for a negative size, a side beyond OpenGL's largest texture, or no
// memory.
IMAGE NewImage(int w, int h, const RGBA* pixels);
void DeleteImage(IMAGE image);
RGBA* Lock(IMAGE image);
void Unlock(IMAGE image);

// The image of DirectBlit and DirectTransformBlit: one texture, grown as
// needed, whose w x h texels at (0, 0) are replaced for each call.
class Scratch {
 public:
  Texture Upload(int w, int h, const RGBA* pixels);
  void Delete();

 private:
  GLuint id_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace kestal::gl
