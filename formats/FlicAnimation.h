// FLIC (FLI and FLC) animations: 8-bit palettised frames made of sub-chunks
// that change the palette or the index buffer.
//
// Looping: the file holds the frames and then a ring frame that turns the last
// picture back into the first. Reading past the header's frame count decodes
// the ring frame, sets the counter back to 1 and continues from the second
// frame (oframe2). Decoding never fails loudly: a short or damaged frame keeps
// what it managed to change, and the picture is always converted from the
// index buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/File.h"
#include "formats/Animation.h"

namespace kestal {

class FlicAnimation : public IAnimation {
 public:
  // False (with the file closed) when it does not open, the header is short
  // or the depth is not 8.
  bool Open(const std::string& name, IFileSystem& fs);

  int GetWidth() override { return width_; }
  int GetHeight() override { return height_; }
  int GetNumFrames() override { return num_frames_; }
  int GetDelay() override { return delay_; }
  bool IsEndOfAnimation() override { return frame_ >= num_frames_; }
  void ReadNextFrameBGRA(uint8_t* buffer) override;
  void ReadNextFrameRGBA(RGBA* buffer) override;

  int GetFrameCounter() const { return frame_; }

 private:
  void DecodeFrame();
  uint8_t Byte();
  uint16_t Word();
  void Palette(int shift);
  void DeltaWords();
  void DeltaBytes();
  void ByteRun();
  void Copy();
  void Put(int x, int y, uint8_t index);

  std::unique_ptr<IFile> file_;
  int width_ = 0, height_ = 0, num_frames_ = 0, frame_ = 0, delay_ = 0;
  uint32_t oframe1_ = 0, oframe2_ = 0, next_ = 0;
  RGBA palette_[256] = {};
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> data_;  // the current frame after its 16-byte header
  size_t cursor_ = 0;
};

}  // namespace kestal
