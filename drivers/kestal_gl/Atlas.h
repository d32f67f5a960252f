// Small images share textures, so that drawing many of them (the tiles of a
// map, the characters of a text) takes few draw calls: each page is a square
// texture cut into square slots of one size, a power of two from 8 to 128
// texels, and an image takes a slot of the smallest size it fits in. Larger
// images get a texture of their own. Slots are reused as images go, the
// longest free first (writing a slot the GPU may still be reading from would
// make it wait); pages stay until the driver detaches.
#pragma once

#include <epoxy/gl.h>

#include <deque>
#include <vector>

#include "drivers/kestal_gl/Painter.h"

namespace kestal::gl {

class Atlas {
 public:
  // A place for a w x h image (its texels undefined), or id 0 when the image
  // is larger than a slot or OpenGL has no memory for a page.
  Texture Allocate(int w, int h);
  void Free(const Texture& t);
  void Clear();

 private:
  struct Page {
    GLuint id = 0;
    int slot = 0, per_row = 0;
    std::deque<int> free;  // slot numbers, the longest free first
  };
  std::vector<Page> pages_;
};

}  // namespace kestal::gl
