// The package reader against packages written here with zlib directly.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/Directory.h"
#include "files/Package.h"
#include "tests/lib/Bytes.h"

namespace kestal {
namespace {

namespace fs = std::filesystem;

// One entry for BuildPackage. The defaults let a test give just name and data, or add the damage
// flag and the zlib level: level 0 stores the bytes uncompressed.
struct Item {
  std::string name;
  std::string data;
  bool corrupt = false;  // damage the deflate data after its zlib header
  int level = Z_DEFAULT_COMPRESSION;
};

// Lays out a 16-byte header (magic 4, version 2, entry count 4, directory offset 4, a zero field
// 2), then the packed data of all items, then the directory. The header is built last because the
// directory offset, 16 plus the data size, is known only then.
std::string BuildPackage(const std::vector<Item>& items, int version = 1) {
  std::string data;
  test::Bytes directory;
  for (const Item& item : items) {
    uLongf size = compressBound(uLong(item.data.size()));
    std::string packed(size, '\0');
    // compressBound gives the largest size the result may need. compress2 replaces it with the
    // real one, and the resize drops the rest.
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &size,
              reinterpret_cast<const Bytef*>(item.data.data()), uLong(item.data.size()),
              item.level);
    packed.resize(size);
    // The first two bytes stay, so the zlib header is still accepted and the failure comes from
    // the deflate data: 0xff starts a block of the reserved type, which inflate rejects.
    if (item.corrupt)
      for (size_t i = 2; i < packed.size(); ++i) packed[i] = char(0xff);
    // A directory record has 16 bytes of fixed fields (2, 2, 4, 4, 4) followed by the name and its
    // zero byte. The offset is taken before this item's data is appended, so the first item gets
    // 16 and the next 16 plus the first one's packed size.
    directory.u16(1).u16(uint32_t(item.name.size() + 1)).u32(uint32_t(16 + data.size()));
    directory.u32(uint32_t(item.data.size())).u32(uint32_t(packed.size()));
    directory.text(item.name).u8(0);
    data += packed;
  }
  test::Bytes header;
  header.text(".kpk").u16(uint32_t(version)).u32(uint32_t(items.size()));
  header.u32(uint32_t(16 + data.size())).u16(0);
  return header.str() + data + directory.str();
}

// Repeatable bytes that hardly compress, so the packed data stays about as long as the text. The
// top byte of the generator is used because its low bits repeat after short periods.
std::string Pattern(size_t size) {
  std::string text(size, '\0');
  uint32_t x = 12345;
  for (char& c : text) {
    x = x * 1103515245u + 12345u;
    c = char(x >> 24);
  }
  return text;
}

// Stops at the first read that returns 0 or less, so an entry that fails midway comes back shorter
// than its size. The odd default chunk keeps reads from lining up with buffers sized in powers of
// two.
std::string ReadAll(IFile& file, int chunk = 777) {
  std::string out;
  std::vector<char> buffer(static_cast<size_t>(chunk));
  int got;
  while ((got = file.Read(buffer.data(), chunk)) > 0) out.append(buffer.data(), size_t(got));
  return out;
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Process id and test name keep tests that run at the same time in separate directories.
    dir_ = fs::temp_directory_path() / ("kestal_pkg_" + std::to_string(getpid()) + "_" + test);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(EnterDirectory(dir_.string()));
  }
  void TearDown() override {
    // The directory is left before it is deleted.
    LeaveDirectory();
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& bytes, const std::string& name = "game.kpk") {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the returned path is opened. An existing file of that name is replaced.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  fs::path dir_;
};

const std::string kBig = Pattern(200000);

TEST_F(PackageTest, FindsEntriesWithEitherSeparatorAndExactCase) {
  auto package = OpenPackage(Write(BuildPackage({{"scripts/main.js", "game();"},
                                                 {"images/a.png", kBig}})), true);
  ASSERT_TRUE(package);
  EXPECT_EQ(package->GetName(), "package");
  for (const char* path : {"scripts/main.js", "scripts\\main.js"}) {
    auto file = package->Open(path, kFileRead);
    ASSERT_TRUE(file) << path;
    EXPECT_EQ(ReadAll(*file), "game();");
  }
  // Names must match in case and in full: neither another case nor a name without its extension
  // finds the entry.
  EXPECT_FALSE(package->Open("Scripts/main.js", kFileRead));
  EXPECT_FALSE(package->Open("scripts/main", kFileRead));
  auto image = package->Open("images/a.png", kFileRead);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Size(), int(kBig.size()));
  EXPECT_EQ(ReadAll(*image, 4096), kBig);
}

TEST_F(PackageTest, ReadsStopAtTheEntryEnd) {
  auto package = OpenPackage(Write(BuildPackage({{"a", kBig}})), true);
  ASSERT_TRUE(package);
  auto file = package->Open("a", kFileRead);
  // For 200000 bytes this is position 199996: a request for ten bytes gets the last four, and the
  // next read gets 0.
  ASSERT_EQ(file->Seek(file->Size() - 4), 0);
  char buffer[10];
  EXPECT_EQ(file->Read(buffer, 10), 4);
  EXPECT_EQ(std::string(buffer, 4), kBig.substr(kBig.size() - 4));
  EXPECT_EQ(file->Read(buffer, 10), 0);
  EXPECT_EQ(file->Tell(), file->Size());
  EXPECT_NE(file->Seek(file->Size() + 1), 0);
}

TEST_F(PackageTest, SeekingBackRestartsAndReadsTheSameBytes) {
  auto package = OpenPackage(Write(BuildPackage({{"a", kBig}})), true);
  auto fresh = package->Open("a", kFileRead);
  auto moved = package->Open("a", kFileRead);
  ASSERT_EQ(fresh->Seek(10), 0);
  // Deflate data can only be inflated forwards, so each of the two steps back, to 1000 and to 10,
  // has to start again from the entry's beginning.
  ASSERT_EQ(moved->Seek(150000), 0);
  ASSERT_EQ(moved->Seek(1000), 0);
  ASSERT_EQ(moved->Seek(10), 0);
  EXPECT_EQ(moved->Tell(), 10);
  // Both files share the package's handle; reading them in turns must not mix.
  std::string a, b;
  char buffer[5000];
  // Ten reads of 5000 bytes from position 10 give the 50000 bytes compared below.
  for (int i = 0; i < 10; ++i) {
    int got = fresh->Read(buffer, sizeof buffer);
    a.append(buffer, size_t(got));
    got = moved->Read(buffer, sizeof buffer);
    b.append(buffer, size_t(got));
  }
  EXPECT_EQ(a, kBig.substr(10, 50000));
  EXPECT_EQ(b, a);
}

TEST_F(PackageTest, DiskFilesComeFirstAndWritesGoToDisk) {
  auto package = OpenPackage(Write(BuildPackage({{"save/game1.sav", "from package"},
                                                 {"other/x.bin", "entry"}})), true);
  fs::create_directories(dir_ / "save");
  // The file is written after the package was opened, so Open has to look on disk at the time of
  // the call.
  std::ofstream(dir_ / "save/game1.sav") << "from disk";
  EXPECT_EQ(ReadAll(*package->Open("save/game1.sav", kFileRead)), "from disk");
  EXPECT_EQ(ReadAll(*package->Open("save\\game1.sav", kFileRead)), "from disk");

  // The same package opened with false passes over the disk file and gives the entry.
  auto package_only = OpenPackage(dir_.string() + "/game.kpk", false);
  EXPECT_EQ(ReadAll(*package_only->Open("save/game1.sav", kFileRead)), "from package");

  fs::create_directories(dir_ / "other");
  auto written = package->Open("other/x.bin", kFileWrite);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->Write("disk", 4), 4);
  // Destroying the file object finishes the write before the size on disk is checked.
  written.reset();
  EXPECT_EQ(fs::file_size(dir_ / "other/x.bin"), 4u);
  EXPECT_EQ(ReadAll(*package_only->Open("other/x.bin", kFileRead)), "entry");
  // The path exists on disk and in the package by now, so it is the mode 3 that is refused.
  EXPECT_FALSE(package->Open("other/x.bin", 3));
  EXPECT_FALSE(package->Open("missing.txt", kFileRead));
}

TEST_F(PackageTest, BadPackagesHaveNoEntries) {
  std::string good = BuildPackage({{"a", "aaaa"}, {"b", "bbbb"}});
  std::string version2 = BuildPackage({{"a", "aaaa"}}, 2);
  std::string magic = good;
  magic[1] = 'z';
  std::string empty = BuildPackage({});
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"version 2", version2},
      {"wrong magic", magic},
      {"short header", good.substr(0, 15)},
      {"truncated directory", good.substr(0, good.size() - 3)},
      {"no entries", empty},
      {"empty file", ""},
  };
  // Each case overwrites the same game.kpk. The last check below opens that path with good bytes,
  // so the refusals come from the contents.
  for (const Case& c : cases) EXPECT_FALSE(OpenPackage(Write(c.bytes), true)) << c.what;
  EXPECT_FALSE(OpenPackage((dir_ / "absent.kpk").string(), true));
  EXPECT_TRUE(OpenPackage(Write(good), true));
}

TEST_F(PackageTest, CorruptDataGivesAShortRead) {
  std::string bytes = BuildPackage({{"bad", kBig, true}, {"good", "fine"}});
  auto package = OpenPackage(Write(bytes), true);
  ASSERT_TRUE(package);
  auto bad = package->Open("bad", kFileRead);
  EXPECT_LT(ReadAll(*bad).size(), kBig.size());
  // Reaching 100000 means inflating through the damaged data, so the seek fails too. The other
  // entry of the same package stays readable.
  EXPECT_NE(bad->Seek(100000), 0);
  EXPECT_EQ(ReadAll(*package->Open("good", kFileRead)), "fine");

  // Damage that still inflates (stored blocks) shows only in the checksum:
  // the entry can then never be read to its end.
  std::string stored = BuildPackage({{"s", kBig, false, 0}});
  // Packs kBig again exactly as BuildPackage did, to find its bytes inside the package. Flipping
  // one bit keeps the length, so every offset and size in the directory still holds.
  uLongf size = compressBound(uLong(kBig.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &size,
            reinterpret_cast<const Bytef*>(kBig.data()), uLong(kBig.size()), 0);
  packed.resize(size);
  std::string flipped = packed;
  flipped[flipped.size() / 2] ^= 1;
  ASSERT_NE(stored.find(packed), std::string::npos);
  stored.replace(stored.find(packed), packed.size(), flipped);
  auto damaged = OpenPackage(Write(stored, "stored.kpk"), true);
  ASSERT_TRUE(damaged);
  // The checksum stands after the last block, so the damage is noticed only when inflating reaches
  // the end.
  EXPECT_LT(ReadAll(*damaged->Open("s", kFileRead), 65536).size(), kBig.size());

  // An entry whose data lies past the end of the file cannot inflate to its
  // size: the package is refused.
  std::string past = BuildPackage({{"a", kBig}});
  // The record is 16 bytes of fields plus the two bytes of "a" and its zero, and it ends the file.
  size_t head = past.size() - 2 - 16;  // the directory entry of "a"
  // These are the three low bytes of the data offset, which becomes 0x7f7f7f, or 8355711, in a
  // file of roughly 200 KB.
  past[head + 4] = past[head + 5] = past[head + 6] = char(0x7f);
  EXPECT_FALSE(OpenPackage(Write(past, "far.kpk"), true));
}

TEST_F(PackageTest, NameFieldWithoutZeroByteIsTheWholeField) {
  std::string bytes = BuildPackage({{"abc", "data"}});
  // Drop the name's zero byte and count one byte less.
  bytes.pop_back();
  // With the zero byte gone the file ends in the three bytes of "abc". Sixteen bytes before them
  // the record starts, and its name length at offset 2 goes from 4 to 3.
  bytes[bytes.size() - 3 - 16 + 2] = 3;
  auto package = OpenPackage(Write(bytes), true);
  ASSERT_TRUE(package);
  EXPECT_EQ(package->Entries()[0].name, "abc");
  EXPECT_EQ(ReadAll(*package->Open("abc", kFileRead)), "data");
}

}  // namespace
}  // namespace kestal
