// The byte builder of the C++ tests: files laid out field by field, little
// endian (or big endian where named), so the tests share no code with the
// readers and writers they check.
// A Bytes is the byte vector itself, so it goes wherever one is expected.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kestal::test {

struct Bytes : std::vector<uint8_t> {
  using std::vector<uint8_t>::vector;

  Bytes& u8(unsigned v) {
    push_back(uint8_t(v));
    return *this;
  }
  Bytes& u16(unsigned v) { return u8(v & 0xff).u8((v >> 8) & 0xff); }
  Bytes& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
  Bytes& be16(unsigned v) { return u8((v >> 8) & 0xff).u8(v & 0xff); }
  Bytes& be32(uint32_t v) { return be16(v >> 16).be16(v & 0xffff); }
  Bytes& f32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return u32(bits);
  }
  Bytes& repeat(size_t n, uint8_t v) {
    insert(end(), n, v);
    return *this;
  }
  Bytes& zeros(size_t n) { return repeat(n, 0); }
  Bytes& text(const std::string& s) {
    insert(end(), s.begin(), s.end());
    return *this;
  }
  Bytes& str16(const std::string& s) { return u16(unsigned(s.size())).text(s); }
  Bytes& append(const std::vector<uint8_t>& other) {
    insert(end(), other.begin(), other.end());
    return *this;
  }
  // Pads with zeros up to an absolute size (fixed-size headers).
  Bytes& padTo(size_t size) {
    if (this->size() < size) resize(size, 0);
    return *this;
  }
  std::string str() const { return std::string(begin(), end()); }
};

}  // namespace kestal::test
