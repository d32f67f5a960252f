/*
 * Decodes a palettised animation one frame at a time into a buffer of palette indices, then
 * converts that buffer into the caller's 32-bit pixels. Open must succeed first: it reads the
 * 128-byte header, sizes the index buffer and notes where the first frame starts. Both
 * ReadNextFrame methods call DecodeFrame, which loads one frame into data_ and passes its
 * sub-chunks to the decoders. Those share cursor_ as read position and change pixels_ or palette_,
 * which persist between calls because delta sub-chunks store just the changes against the last
 * picture.
 */
#include "formats/FlicAnimation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formats/BinaryIO.h"

namespace kestal {

bool FlicAnimation::Open(const std::string& name, IFileSystem& fs) {
  file_ = fs.Open(name, kFileRead);
  if (!file_) {
    std::printf("Could not open animation file: %s\n", name.c_str());
    return false;
  }
  uint8_t header[128];
  if (!ReadBytes(*file_, header, 128) || Get16(header + 12) != 8) {
    file_.reset();
    return false;
  }
  num_frames_ = Get16(header + 6);
  width_ = Get16(header + 8);
  height_ = Get16(header + 10);
  // The sides come from the file, so they are bounded before pixels_ is sized: at most 4096 * 4096
  // indices of one byte.
  if (width_ > kMaxAnimationSide || height_ > kMaxAnimationSide) {
    file_.reset();
    return false;
  }
  delay_ = int(Get32(header + 16));
  oframe1_ = Get32(header + 80);
  oframe2_ = Get32(header + 84);
  // Without a stored offset the first frame is taken to follow directly after the 128-byte header.
  if (oframe1_ == 0) oframe1_ = oframe2_ = 128;
  // Indices that no palette sub-chunk has defined yet show as opaque black.
  for (RGBA& c : palette_) c = kOpaqueBlack;
  pixels_.assign(size_t(width_) * height_, 0);
  frame_ = 0;
  next_ = oframe1_;
  return true;
}

uint8_t FlicAnimation::Byte() { return cursor_ < data_.size() ? data_[cursor_++] : 0; }

uint16_t FlicAnimation::Word() {
  // The low byte is read in its own statement because C++ does not fix the order in which the
  // operands of | are evaluated.
  const uint8_t lo = Byte();
  return uint16_t(lo | (Byte() << 8));
}

// Drops writes outside the picture, so the decoders can let a run pass the right edge or a skip
// pass the bottom without checking.
void FlicAnimation::Put(int x, int y, uint8_t index) {
  if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels_[size_t(y) * width_ + x] = index;
}

void FlicAnimation::DecodeFrame() {
  uint8_t header[16];
  if (file_->Seek(int(next_)) != 0 || !ReadBytes(*file_, header, 16)) return;
  const uint32_t size = Get32(header);
  const int chunks = Get16(header + 6);
  // The counter and next_ move on before the body is checked, so a frame with a damaged body is
  // passed over. With 10 frames, the eleventh call still decodes the data at the old next_, the
  // ring frame, and sets the counter to 1.
  if (++frame_ > num_frames_) {
    frame_ = 1;
    next_ = oframe2_;
  } else {
    next_ += size;
  }
  // Never allocate more than the file can still deliver.
  const uint32_t rest = size > 16 ? size - 16 : 0;
  const uint32_t available = uint32_t(std::max(0, file_->Size() - file_->Tell()));
  if (rest > available) return;
  data_.resize(rest);
  if (!ReadBytes(*file_, data_.data(), int(rest))) return;

  // Sub-chunks end where the frame data ends: past it every byte reads as 0,
  // which decodes to nothing. A sub-chunk of size 0 would be decoded again,
  // to the same effect, for every remaining count, so it is the last one.
  size_t start = 0;
  for (int i = 0; i < chunks && start < data_.size(); ++i) {
    cursor_ = start;
    const uint32_t chunk_size = Word() | (uint32_t(Word()) << 16);
    const int type = Word();
    switch (type) {
      case 4: Palette(0); break;
      // Type 11 stores 6-bit colour components; the shift by 2 scales them to 8 bits, so 63
      // becomes 252.
      case 11: Palette(2); break;
      case 7: DeltaWords(); break;
      case 12: DeltaBytes(); break;
      case 13: std::fill(pixels_.begin(), pixels_.end(), 0); break;
      case 15: ByteRun(); break;
      case 16: Copy(); break;
      default: break;
    }
    if (chunk_size == 0) break;
    start += chunk_size;
  }
}

void FlicAnimation::Palette(int shift) {
  const int packets = Word();
  int index = 0;
  // Entries only move forward, so once past the last one nothing changes.
  for (int p = 0; p < packets && index < 256; ++p) {
    // A packet is a skip, a count and that many colours: skip 10, count 3 sets entries 10 to 12. A
    // count of 0 stands for 256, which one byte cannot hold.
    index += Byte();
    int count = Byte();
    if (count == 0) count = 256;
    for (int k = 0; k < count; ++k, ++index) {
      const uint8_t r = uint8_t(Byte() << shift), g = uint8_t(Byte() << shift),
                    b = uint8_t(Byte() << shift);
      if (index < 256) palette_[index] = RGBA{r, g, b, 255};
    }
  }
}

// Lines of 16-bit opcodes: 11xx skips lines, 10xx sets the line's last pixel,
// anything else is the packet count; packets copy or repeat pixel pairs.
void FlicAnimation::DeltaWords() {
  int lines = Word();
  int y = 0;
  while (lines-- > 0 && y < height_ && cursor_ < data_.size()) {
    int packets;
    for (;;) {
      const uint16_t op = Word();
      if ((op & 0xC000) == 0xC000) {
        // The opcode is a negative line count: 0xFFFE is -2 as a signed word, so y moves down by
        // 2.
        y += -int16_t(op);
      } else if ((op & 0xC000) == 0x8000) {
        Put(width_ - 1, y, uint8_t(op));
      } else {
        packets = op;
        break;
      }
      if (cursor_ >= data_.size()) return;
    }
    int x = 0;
    for (int p = 0; p < packets; ++p) {
      x += Byte();
      // A positive count copies that many pairs from the data, a negative one repeats a single
      // pair: 0xFD is -3 and fills 6 pixels. With an odd width the second pixel of the last pair
      // falls outside and Put drops it.
      const int count = int8_t(Byte());
      if (count >= 0) {
        for (int k = 0; k < count; ++k, x += 2) {
          const uint8_t a = Byte(), b = Byte();
          Put(x, y, a);
          Put(x + 1, y, b);
        }
      } else {
        const uint8_t a = Byte(), b = Byte();
        for (int k = 0; k < -count; ++k, x += 2) {
          Put(x, y, a);
          Put(x + 1, y, b);
        }
      }
    }
    ++y;
  }
}

// Changes a band of lines, given as first line and line count. Here a positive count copies bytes
// and a negative one repeats a byte, the reverse of ByteRun.
void FlicAnimation::DeltaBytes() {
  int y = Word();
  const int lines = Word();
  for (int l = 0; l < lines; ++l, ++y) {
    const int packets = Byte();
    int x = 0;
    for (int p = 0; p < packets; ++p) {
      x += Byte();
      const int count = int8_t(Byte());
      if (count >= 0) {
        for (int k = 0; k < count; ++k) Put(x++, y, Byte());
      } else {
        const uint8_t value = Byte();
        for (int k = 0; k < -count; ++k) Put(x++, y, value);
      }
    }
  }
}

void FlicAnimation::ByteRun() {
  for (int y = 0; y < height_; ++y) {
    Byte();  // the packet count is not trusted; lines end by width
    int x = 0;
    // The cursor test is needed for the loop to end: past the data Byte returns 0, a count of 0
    // leaves x where it is, and the line would never fill.
    while (x < width_ && cursor_ < data_.size()) {
      const int count = int8_t(Byte());
      if (count > 0) {
        const uint8_t value = Byte();
        for (int k = 0; k < count; ++k) Put(x++, y, value);
      } else if (count < 0) {
        for (int k = 0; k < -count; ++k) Put(x++, y, Byte());
      }
    }
  }
}

void FlicAnimation::Copy() {
  for (uint8_t& index : pixels_) index = Byte();
}

// The buffer must hold width * height pixels. The whole picture is converted on each call, since a
// palette change alone can alter pixels whose index stayed the same.
void FlicAnimation::ReadNextFrameRGBA(RGBA* buffer) {
  DecodeFrame();
  for (size_t i = 0; i < pixels_.size(); ++i) buffer[i] = palette_[pixels_[i]];
}

void FlicAnimation::ReadNextFrameBGRA(uint8_t* buffer) {
  DecodeFrame();
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const RGBA c = palette_[pixels_[i]];
    buffer[4 * i] = c.blue;
    buffer[4 * i + 1] = c.green;
    buffer[4 * i + 2] = c.red;
    buffer[4 * i + 3] = 255;
  }
}

}  // namespace kestal
