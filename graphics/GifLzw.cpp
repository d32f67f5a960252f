#include "graphics/GifLzw.h"

#include <memory>

namespace kestal {
namespace {

constexpr int kMostCodes = 4096;  // codes have at most 12 bits
constexpr int kWidestCode = 12;

// The codes of the sub-blocks, least significant bit first.
class CodeStream {
 public:
  CodeStream(const uint8_t* data, size_t size, size_t at) : data_(data), size_(size), at_(at) {}

  // False at the empty sub-block that ends the data, or at the end of the file.
  bool Next(int width, int& code) {
    while (held_ < width) {
      if (left_ == 0) {
        if (at_ >= size_ || data_[at_] == 0) return false;
        left_ = data_[at_++];
      }
      if (at_ >= size_) return false;
      bits_ |= uint32_t(data_[at_++]) << held_;
      held_ += 8;
      --left_;
    }
    code = int(bits_ & ((1u << width) - 1));
    bits_ >>= width;
    held_ -= width;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_, at_;
  size_t left_ = 0;  // bytes left in the current sub-block
  uint32_t bits_ = 0;
  int held_ = 0;
};

// Every code's string is the string of its prefix and one index more.
struct StringTable {
  uint16_t prefix[kMostCodes];
  uint16_t length[kMostCodes];
  uint8_t last[kMostCodes];
  uint8_t first[kMostCodes];

  // Writes the string of code from out[at], as much of it as lies below count.
  void Write(int code, uint8_t* out, size_t at, size_t count) const {
    for (size_t k = length[code]; k-- > 0; code = prefix[code])
      if (at + k < count) out[at + k] = last[code];
  }
};

}  // namespace

bool DecodeGifLzw(const uint8_t* data, size_t size, size_t at, int code_size, uint8_t* out,
                  size_t count) {
  if (code_size < 2 || code_size > 8) return false;
  const int clear = 1 << code_size, end = clear + 1;
  const auto table = std::make_unique<StringTable>();
  for (int i = 0; i < clear; ++i) {
    table->length[i] = 1;
    table->last[i] = table->first[i] = uint8_t(i);
  }
  int width = code_size + 1, next = clear + 2, previous = -1;
  CodeStream codes(data, size, at);
  for (size_t made = 0; made < count;) {
    int code;
    if (!codes.Next(width, code) || code == end) return false;
    if (code == clear) {
      width = code_size + 1, next = clear + 2, previous = -1;
      continue;
    }
    // Only the string about to be made may be named before it is in the
    // table, and only once there is a previous string to make it from.
    if (code > next || (code == next && previous < 0)) return false;
    const bool made_now = code == next;
    const int known = made_now ? previous : code;
    table->Write(known, out, made, count);
    made += table->length[known];
    const uint8_t first = table->first[known];
    if (made_now && made++ < count) out[made - 1] = first;
    if (previous >= 0 && next < kMostCodes) {
      table->prefix[next] = uint16_t(previous);
      table->length[next] = uint16_t(table->length[previous] + 1);
      table->last[next] = first;
      table->first[next] = table->first[previous];
      if (++next == 1 << width && width < kWidestCode) ++width;
    }
    previous = code;
  }
  return true;
}

}  // namespace kestal
