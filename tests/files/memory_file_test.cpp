// The in-memory file: reads, seeks and its size like a file on disk, refuses
// writes, and takes a read of nothing without a buffer (an empty character's
// pixels arrive that way).
#include "files/MemoryFile.h"

#include "TempDir.h"
#include "files/DefaultFileSystem.h"

using namespace kestal;

class MemoryFileTest : public TempDirTest {};

TEST_F(MemoryFileTest, ReadsSeeksAndRefusesWrites) {
  MemoryFile file("0123456789");
  char buffer[4] = {};
  EXPECT_EQ(file.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "012");
  EXPECT_EQ(file.Tell(), 3);
  EXPECT_EQ(file.Size(), 10);
  EXPECT_EQ(file.Seek(8), 0);
  EXPECT_EQ(file.Read(buffer, 4), 2);
  EXPECT_EQ(file.Read(buffer, 4), 0);
  EXPECT_EQ(file.Read(nullptr, 0), 0);
  EXPECT_EQ(file.Seek(11), -1);
  EXPECT_EQ(file.Seek(-1), -1);
  EXPECT_EQ(file.Tell(), 10);
  EXPECT_EQ(file.Write("x", 1), 0);
  EXPECT_EQ(file.Size(), 10);
}

TEST_F(MemoryFileTest, ReadIntoMemoryCopiesTheWholeFileFromItsStart) {
  WriteFile("a.bin", "abcdef");
  auto disk = DiskFileSystem().Open("a.bin", kFileRead);
  ASSERT_NE(disk, nullptr);
  char skip[2];
  disk->Read(skip, 2);
  auto memory = ReadIntoMemory(*disk);
  ASSERT_NE(memory, nullptr);
  char buffer[8] = {};
  EXPECT_EQ(memory->Read(buffer, 8), 6);
  EXPECT_EQ(std::string(buffer, 6), "abcdef");
}
