// Little-endian field access for the binary resource formats. Headers are read
// whole into a buffer and decoded with Get16/Get32; variable parts go through
// the Read/Write helpers, which report short transfers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "files/File.h"

namespace kestal {

inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline float GetFloat(const uint8_t* p) {
  uint32_t bits = Get32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
inline void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void PutFloat(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Put32(p, bits);
}

// True when the rest of the file still holds at least bytes bytes. Readers
// ask before sizing anything from a header field, so a short or forged file
// is refused without allocating for data it does not have.
inline bool HasBytes(IFile& file, uint64_t bytes) {
  const int size = file.Size(), at = file.Tell();
  return at >= 0 && at <= size && uint64_t(size - at) >= bytes;
}

inline bool ReadBytes(IFile& file, void* buffer, int size) {
  return size <= 0 || file.Read(buffer, size) == size;
}
inline bool WriteBytes(IFile& file, const void* buffer, int size) {
  return size <= 0 || file.Write(buffer, size) == size;
}
inline bool Read16(IFile& file, uint16_t& value) {
  uint8_t b[2];
  if (!ReadBytes(file, b, 2)) return false;
  value = Get16(b);
  return true;
}
inline bool Read32(IFile& file, uint32_t& value) {
  uint8_t b[4];
  if (!ReadBytes(file, b, 4)) return false;
  value = Get32(b);
  return true;
}
inline bool Write16(IFile& file, uint32_t value) {
  uint8_t b[2];
  Put16(b, value);
  return WriteBytes(file, b, 2);
}
inline bool Write32(IFile& file, uint32_t value) {
  uint8_t b[4];
  Put32(b, value);
  return WriteBytes(file, b, 4);
}

// A string stored as a 2-byte length and that many bytes, no terminator.
inline bool ReadString16(IFile& file, std::string& text) {
  uint16_t length;
  if (!Read16(file, length)) return false;
  text.assign(length, '\0');
  return ReadBytes(file, text.data(), length);
}
// The length field holds the low 16 bits of the length; that many bytes follow.
inline bool WriteString16(IFile& file, const std::string& text) {
  const uint16_t length = uint16_t(text.size());
  return Write16(file, length) && WriteBytes(file, text.data(), length);
}

}  // namespace kestal
