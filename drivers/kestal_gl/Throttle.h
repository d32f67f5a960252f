// Keeps the GPU's queue short. Drawing calls return before the GPU has
// drawn; a caller that draws far faster than the GPU (a benchmark, a busy
// frame on a software rasteriser) would otherwise queue work without bound
// and pay for all of it at the next read or flip. The driver marks the queue
// with a fence after every so much work and waits for the oldest of a few;
// marking it after every draw call would cost more than it saves when draw
// calls are small and many (a line of text, a map of tiles).
#pragma once

#include <epoxy/gl.h>

#include <deque>

namespace kestal::gl {

class Throttle {
 public:
  // After a draw call of `items` instances or vertices.
  void Submitted(size_t items);
  // After a frame was shown: presenting waits for the frame shown before,
  // so fences only keep a single long frame from running ahead.
  void Presented();
  void Clear();  // forgets every fence (before the context goes)

 private:
  std::deque<GLsync> fences_;
  size_t items_ = 0, calls_ = 0;  // since the last fence
};

}  // namespace kestal::gl
