#include "graphics/GifFrame.h"

#include "files/File.h"

namespace kestal {
namespace {

constexpr int kMostCodes = 4096;  // GIF's codes have at most 12 bits

// A file read front to back a byte at a time, through a buffer.
class ByteCursor {
 public:
  explicit ByteCursor(IFile& file) : file_(file) {}
  bool Next(uint8_t& byte) {
    if (at_ == end_) {
      const int got = file_.Read(buffer_, int(sizeof buffer_));
      if (got <= 0) return false;
      at_ = 0, end_ = got;
    }
    byte = buffer_[at_++];
    return true;
  }
  bool Skip(size_t count) {
    for (uint8_t byte; count > 0; --count)
      if (!Next(byte)) return false;
    return true;
  }

 private:
  IFile& file_;
  uint8_t buffer_[4096];
  int at_ = 0, end_ = 0;
};

struct Frame {
  int64_t screen_width = 0, screen_height = 0;  // the logical screen's
  int64_t left = 0, top = 0, width = 0, height = 0;
  int code_size = 0;  // the LZW minimum code size

  bool OnScreen() const { return left + width <= screen_width && top + height <= screen_height; }
};

bool SkipColourTable(ByteCursor& in, uint8_t flags) {
  return !(flags & 0x80) || in.Skip(size_t(3) << ((flags & 7) + 1));
}

// The reader's own walk from the start: the header and global colour table,
// then extensions (a label, then sub-blocks up to an empty one) and stray
// bytes, up to the first image descriptor, its colour table and code size.
// The cursor is left at the frame's first data sub-block.
bool ReadToFirstFrame(IFile& file, ByteCursor& in, Frame& frame) {
  uint8_t header[13];
  if (file.Seek(0) != 0) return false;
  for (uint8_t& byte : header)
    if (!in.Next(byte)) return false;
  if (!SkipColourTable(in, header[10])) return false;
  frame.screen_width = header[6] | header[7] << 8;
  frame.screen_height = header[8] | header[9] << 8;
  for (uint8_t c; in.Next(c) && c != 0x3B;) {
    if (c == 0x21) {
      uint8_t label, length;
      if (!in.Next(label)) return false;
      while (in.Next(length) && length > 0)
        if (!in.Skip(length)) return false;
    } else if (c == 0x2C) {
      uint8_t d[9], code_size;
      for (uint8_t& byte : d)
        if (!in.Next(byte)) return false;
      if (!SkipColourTable(in, d[8]) || !in.Next(code_size)) return false;
      frame.left = d[0] | d[1] << 8;
      frame.top = d[2] | d[3] << 8;
      frame.width = d[4] | d[5] << 8;
      frame.height = d[6] | d[7] << 8;
      frame.code_size = code_size;
      return true;
    }
  }
  return false;
}

// The frame's LZW codes, read least significant bit first from its data
// sub-blocks; false at the end of the data.
class CodeReader {
 public:
  explicit CodeReader(ByteCursor& in) : in_(in) {}
  bool Next(int width, int& code) {
    while (held_ < width) {
      uint8_t byte;
      if (block_ == 0 && (!in_.Next(block_) || block_ == 0)) return false;
      if (!in_.Next(byte)) return false;
      --block_;
      bits_ |= uint32_t(byte) << held_;
      held_ += 8;
    }
    code = int(bits_ & ((1u << width) - 1));
    bits_ >>= width;
    held_ -= width;
    return true;
  }

 private:
  ByteCursor& in_;
  uint8_t block_ = 0;  // bytes left in the current sub-block
  uint32_t bits_ = 0;
  int held_ = 0;
};

// Follows the string table as the reader builds it, counting the pixels the
// codes stand for, without making them. The reader takes the code after a
// clear code (or the first one) as a pixel whatever it is, so there only a
// pixel value may stand; elsewhere the end code ends the data.
bool CodesStayInTheTable(ByteCursor& in, const Frame& frame) {
  const int clear = 1 << frame.code_size, end = clear + 1;
  int width = frame.code_size + 1, next = clear + 2, previous = -1;
  uint16_t length[kMostCodes];
  for (int i = 0; i < clear; ++i) length[i] = 1;
  int64_t left = frame.width * frame.height;
  CodeReader codes(in);
  for (int code; left > 0 && codes.Next(width, code);) {
    if (code == clear) {
      width = frame.code_size + 1, next = clear + 2, previous = -1;
      continue;
    }
    if (previous < 0) {  // after a clear: a single pixel
      if (code > clear) return false;
      left -= 1;
    } else if (code == end) {
      return true;
    } else {
      if (code > next) return false;
      left -= code == next ? length[previous] + 1 : length[code];
      if (next < kMostCodes) {
        length[next] = uint16_t(length[previous] + 1);
        if (++next == 1 << width && width < 12) ++width;
      }
    }
    previous = code;
  }
  return true;
}

}  // namespace

bool GifFirstFrameSize(IFile& file, int64_t& width, int64_t& height) {
  ByteCursor in(file);
  Frame frame;
  const bool found = ReadToFirstFrame(file, in, frame);
  file.Seek(0);
  if (found) width = frame.width, height = frame.height;
  return found;
}

bool GifFirstFrameDecodes(IFile& file) {
  ByteCursor in(file);
  Frame frame;
  bool decodes = true;
  if (ReadToFirstFrame(file, in, frame))
    decodes = frame.width > 0 && frame.height > 0 && frame.OnScreen() && frame.code_size >= 2 &&
              frame.code_size <= 11 && CodesStayInTheTable(in, frame);
  file.Seek(0);
  return decodes;
}

}  // namespace kestal
