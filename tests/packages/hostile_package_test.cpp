// Package directories that ask for more than the file holds, than an open
// entry can report or than its compressed bytes can inflate to: the package
// is refused before any entry is recorded. A claim that passes but is still
// false costs a whole-file read only what really inflates.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/Package.h"
#include "files/WholeFile.h"
#include "tests/lib/Bytes.h"

namespace kestal {
namespace {

std::string Packed(const std::string& text) {
  uLongf packed_size = compressBound(uLong(text.size()));
  std::string packed(packed_size, '\0');
  compress(reinterpret_cast<Bytef*>(&packed[0]), &packed_size,
           reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
  packed.resize(packed_size);
  return packed;
}

// One entry "a" holding text, with its directory head's fields as given.
std::string Package(uint32_t count, uint32_t size_field, const std::string& text = "abc") {
  const std::string packed = Packed(text);
  test::Bytes b;
  b.text(".kpk").u16(1).u32(count).u32(uint32_t(16 + packed.size())).u16(0).text(packed);
  b.u16(1).u16(2).u32(16).u32(size_field).u32(uint32_t(packed.size())).text("a").u8(0);
  return b.str();
}

TEST(HostilePackages, CountsAndSizesBeyondTheFileAreRefused) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kestal_hostile_" + std::to_string(getpid())))
          .string();
  const uint32_t most = uint32_t(Packed("abc").size()) * 1032;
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
      {"an entry of 2 GB - 1 from 11 compressed bytes", Package(1, 0x7FFFFFFFu), false},
      {"an entry one byte more than its bytes can inflate to", Package(1, most + 1), false},
      {"an entry as large as its bytes can inflate to", Package(1, most), true},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary) << c.bytes;
    auto package = OpenPackage(path, false);
    EXPECT_EQ(package != nullptr, c.opens) << c.what;
    if (package) {
      // Whatever the entry claims, a whole-file read gets the three bytes.
      auto file = package->OpenEntry(package->Entries()[0]);
      std::string text;
      EXPECT_TRUE(ReadWholeFile(*file, text)) << c.what;
      EXPECT_EQ(text, "abc") << c.what;
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kestal
