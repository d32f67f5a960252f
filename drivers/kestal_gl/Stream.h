// A vertex array and the one buffer its attributes read, filled anew for
// each draw call: the 2D queue streams instances through one, the 3D queue
// vertices.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>

namespace kestal::gl {

class Stream {
 public:
  // Makes both and leaves them bound, for the caller to describe the
  // attributes.
  void Open();
  void Close();
  // Binds both and gives the buffer a fresh store holding `bytes` of `data`,
  // so that the GPU never waits for a draw that still reads the old one.
  void Fill(const void* data, size_t bytes);

 private:
  GLuint vao_ = 0, buffer_ = 0;
};

}  // namespace kestal::gl
