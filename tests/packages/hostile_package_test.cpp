// Package directories that ask for more than the file holds or than an open
// entry can report: the package is refused before any entry is recorded.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/Package.h"

namespace kestal {
namespace {

void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

// One entry "a" holding text, with its directory head's fields as given.
std::string Package(uint32_t count, uint32_t size_field, const std::string& text = "abc") {
  uLongf packed_size = compressBound(uLong(text.size()));
  std::string packed(packed_size, '\0');
  compress(reinterpret_cast<Bytef*>(&packed[0]), &packed_size,
           reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
  packed.resize(packed_size);
  std::string b = ".kpk";
  PutLE(b, 1, 2);
  PutLE(b, count, 4);
  PutLE(b, uint32_t(16 + packed.size()), 4);
  PutLE(b, 0, 2);
  b += packed;
  PutLE(b, 1, 2);
  PutLE(b, 2, 2);
  PutLE(b, 16, 4);
  PutLE(b, size_field, 4);
  PutLE(b, uint32_t(packed.size()), 4);
  b += std::string("a\0", 2);
  return b;
}

TEST(HostilePackages, CountsAndSizesBeyondTheFileAreRefused) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kestal_hostile_" + std::to_string(getpid())))
          .string();
  struct Case {
    const char* what;
    std::string bytes;
    bool opens;
  };
  const Case cases[] = {
      {"a well-formed package", Package(1, 3), true},
      {"an entry count of 4 billion", Package(0xFFFFFFFFu, 3), false},
      {"an entry of 4 GB", Package(1, 0xFFFFFFFFu), false},
      {"an entry of 2 GB", Package(1, 0x80000000u), false},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary) << c.bytes;
    auto package = OpenPackage(path, false);
    EXPECT_EQ(package != nullptr, c.opens) << c.what;
    if (package) {
      auto file = package->OpenEntry(package->Entries()[0]);
      char text[8] = {};
      EXPECT_EQ(file->Read(text, sizeof text), 3) << c.what;
      EXPECT_EQ(file->Size(), 3) << c.what;
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kestal
