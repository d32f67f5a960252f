// Byte builders for font and window style files written straight from the
// file layouts, so the readers are checked against files we did not write
// with our own writers.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestal::testing {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, int v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Zeros(Bytes& b, size_t n) { b.insert(b.end(), n, 0); }

// A .rfn header: signature, version, count, 248 reserved bytes.
inline Bytes FontHeader(int version, int count, const char* signature = ".rfn") {
  Bytes b(signature, signature + 4);
  Put16(b, version);
  Put16(b, count);
  Zeros(b, 248);
  return b;
}

// One character record: width, height, 28 reserved bytes, then the pixel
// bytes as given (one per pixel for version 1, four for version 2).
inline void FontCharacter(Bytes& b, int w, int h, const Bytes& pixels) {
  Put16(b, w);
  Put16(b, h);
  Zeros(b, 28);
  b.insert(b.end(), pixels.begin(), pixels.end());
}

// A temporary directory removed with its files at the end of the test.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/kestal_fonts_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string Write(const TempDir& dir, const std::string& name, const Bytes& bytes) {
  const std::string path = dir.File(name);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

inline Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kestal::testing
