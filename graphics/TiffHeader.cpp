#include "graphics/TiffHeader.h"

#include <algorithm>
#include <vector>

#include "files/File.h"
#include "graphics/Image32.h"

namespace kestal {
namespace {

enum Tag : uint16_t {
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kSamplesPerPixel = 277,
};
enum Type : uint16_t { kShort = 3, kLong = 4 };
constexpr int kEntrySize = 12;
constexpr double kMostSampleBytes = double(Image32::kMaxPixels) * 4;

bool ReadAt(IFile& file, int64_t position, uint8_t* buffer, int size) {
  return position >= 0 && position <= INT32_MAX && file.Seek(int(position)) == 0 &&
         file.Read(buffer, size) == size;
}

// Numbers in the file's byte order.
struct Order {
  bool little;
  uint32_t Get16(const uint8_t* p) const {
    return little ? p[0] | p[1] << 8 : p[0] << 8 | p[1];
  }
  uint32_t Get32(const uint8_t* p) const {
    return little ? Get16(p) | Get16(p + 2) << 16 : Get16(p) << 16 | Get16(p + 2);
  }
};

struct Fields {
  int64_t width = 0, length = 0;
  int64_t samples = 1, bits = 1;  // the defaults when absent
};

// The value of an entry of one SHORT or LONG, or, for the bits per sample,
// the first of its SHORTs (one per sample, all equal).
bool EntryValue(IFile& file, const Order& order, const uint8_t* entry, int64_t& value) {
  const uint32_t tag = order.Get16(entry), type = order.Get16(entry + 2);
  const uint32_t count = order.Get32(entry + 4);
  const bool per_sample = tag == kBitsPerSample && type == kShort;
  if (per_sample && count > 2) {  // the values stand at an offset
    uint8_t first[2];
    if (!ReadAt(file, order.Get32(entry + 8), first, 2)) return false;
    value = order.Get16(first);
    return true;
  }
  if ((type != kShort && type != kLong) || (count != 1 && !(per_sample && count == 2)))
    return false;
  value = type == kShort ? order.Get16(entry + 8) : order.Get32(entry + 8);
  return true;
}

// The fields above from every entry that names one; a field named twice
// counts with its larger value.
bool ReadFields(IFile& file, const Order& order, const std::vector<uint8_t>& entries,
                Fields& fields) {
  for (size_t at = 0; at < entries.size(); at += kEntrySize) {
    int64_t* field = nullptr;
    switch (order.Get16(&entries[at])) {
      case kImageWidth: field = &fields.width; break;
      case kImageLength: field = &fields.length; break;
      case kBitsPerSample: field = &fields.bits; break;
      case kSamplesPerPixel: field = &fields.samples; break;
      default: continue;
    }
    int64_t value;
    if (!EntryValue(file, order, &entries[at], value)) return false;
    *field = std::max(*field, value);
  }
  return true;
}

// What the decoder's strip buffer may take: at most every row's samples.
double SampleBytes(const Fields& f) {
  return double(f.width) * double(f.length) * double(f.samples) * double(f.bits) / 8;
}

}  // namespace

bool TiffSize(IFile& file, int64_t& width, int64_t& height) {
  uint8_t head[8];
  if (!ReadAt(file, 0, head, sizeof head) || (head[0] != 'I' && head[0] != 'M')) return false;
  const Order order{head[0] == 'I'};
  const int64_t directory = order.Get32(head + 4);
  uint8_t count[2];
  if (!ReadAt(file, directory, count, 2)) return false;
  std::vector<uint8_t> entries(size_t(order.Get16(count)) * kEntrySize);
  Fields f;
  if (!ReadAt(file, directory + 2, entries.data(), int(entries.size())) ||
      !ReadFields(file, order, entries, f) || f.width == 0 || f.length == 0 ||
      SampleBytes(f) > kMostSampleBytes)
    return false;
  width = f.width, height = f.length;
  return true;
}

}  // namespace kestal
