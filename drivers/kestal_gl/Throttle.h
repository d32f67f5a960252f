// Keeps the GPU's queue short and busy. Drawing calls return before the GPU
// has drawn; a caller that draws far faster than the GPU (a benchmark, a
// busy frame on a software rasteriser) would otherwise queue work without
// bound and pay for all of it at the next read or flip. The driver marks the
// queue with a fence after every so much work in a frame and waits for the
// oldest of a few; marking it after every draw call would cost more than it
// saves when draw calls are small and many (a line of text, a map of tiles).
// And after every part of kPart items it flushes, so that the GPU starts on
// them while the frame goes on: a software rasteriser otherwise starts only
// at the flip, after the whole frame has been prepared.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <deque>

namespace kestal::gl {

class Throttle {
 public:
  static constexpr size_t kPart = 2048;

  // After a draw call of `items` instances or vertices.
  void Submitted(size_t items);
  // After a frame was shown: presenting waits for the frame shown before,
  // so fences only keep a single long frame from running ahead.
  void Presented();
  void Clear();  // forgets every fence (before the context goes)

 private:
  std::deque<GLsync> fences_;
  size_t items_ = 0, calls_ = 0;  // since the last fence
  size_t unflushed_ = 0;          // items since the last flush
};

}  // namespace kestal::gl
