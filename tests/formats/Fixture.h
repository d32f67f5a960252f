// Test helpers: a byte builder that lays files out field by field (so the
// tests do not share code with the readers and writers), the scratch directory,
// and capture of standard output for the readers' messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/lib/ScratchDir.h"

namespace kestal::test {

struct Bytes {
  std::vector<uint8_t> data;
  Bytes& u8(unsigned v) {
    data.push_back(uint8_t(v));
    return *this;
  }
  Bytes& u16(unsigned v) { return u8(v & 0xff).u8((v >> 8) & 0xff); }
  Bytes& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
  Bytes& f32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return u32(bits);
  }
  Bytes& zeros(size_t n) {
    data.insert(data.end(), n, 0);
    return *this;
  }
  Bytes& text(const std::string& s) {
    data.insert(data.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& str16(const std::string& s) { return u16(unsigned(s.size())).text(s); }
  Bytes& append(const Bytes& other) {
    data.insert(data.end(), other.data.begin(), other.data.end());
    return *this;
  }
  // Pads with zeros up to an absolute size (fixed-size headers).
  Bytes& padTo(size_t size) {
    if (data.size() < size) data.resize(size, 0);
    return *this;
  }
  size_t size() const { return data.size(); }
  operator const std::vector<uint8_t>&() const { return data; }
};

inline void CaptureOutput() {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
}
inline std::string CapturedOutput() {
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace kestal::test
