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
#include "tests/lib/Bytes.h"

namespace kestal {
namespace {

// One entry "a" holding text, with its directory head's fields as given.
std::string Package(uint32_t count, uint32_t size_field, const std::string& text = "abc") {
  uLongf packed_size = compressBound(uLong(text.size()));
  std::string packed(packed_size, '\0');
  compress(reinterpret_cast<Bytef*>(&packed[0]), &packed_size,
           reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
  packed.resize(packed_size);
  test::Bytes b;
  b.text(".kpk").u16(1).u32(count).u32(uint32_t(16 + packed.size())).u16(0).text(packed);
  b.u16(1).u16(2).u32(16).u32(size_field).u32(uint32_t(packed.size())).text("a").u8(0);
  return b.str();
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
