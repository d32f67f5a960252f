// Atomic replacement of save files: a write that cannot complete (a full
// disk, simulated by a file size limit in a child process) leaves the old
// contents and no temporary file behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/AtomicWrite.h"
#include "files/ConfigFile.h"
#include "files/Directory.h"

namespace kestal {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a lost file fails the comparison with its
// old contents.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kestal_atomic_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "save");
    // The tests name their files relative to this directory.
    ASSERT_TRUE(EnterDirectory(dir_.string()));
  }
  void TearDown() override {
    LeaveDirectory();
    fs::remove_all(dir_);
  }
  // Counts whatever lies in save, so a temporary file left behind shows up as a second entry.
  size_t EntryCount() {
    return size_t(std::distance(fs::directory_iterator(dir_ / "save"), fs::directory_iterator()));
  }
  fs::path dir_;
};

TEST_F(AtomicWriteTest, ReplacesTheFileAndLeavesNothingElse) {
  ASSERT_TRUE(WriteFileAtomically("save/a.sav", "old\n"));
  // The backslash path names the same file, so this call replaces the first contents instead of
  // adding a file.
  ASSERT_TRUE(WriteFileAtomically("save\\a.sav", "new contents\n"));
  EXPECT_EQ(Contents(dir_ / "save/a.sav"), "new contents\n");
  EXPECT_EQ(EntryCount(), 1u);

  ConfigFile config;
  // One value without a section and one inside a section must both survive saving and loading.
  config.WriteInt("", "level", 7);
  config.WriteString("hero", "name", "Ann");
  ASSERT_TRUE(SaveConfigAtomically(config, "save/b.sav"));
  ConfigFile back;
  ASSERT_TRUE(back.Load("save/b.sav"));
  EXPECT_EQ(back.ReadInt("", "level", 0), 7);
  EXPECT_EQ(back.ReadString("hero", "name", ""), "Ann");
}

TEST_F(AtomicWriteTest, AFailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(WriteFileAtomically("save/a.sav", "old\n"));
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Writes past 4 KiB fail with EFBIG, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the whole process and the hard limit cannot be raised again without
    // privileges, so it is set in the child alone.
    rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // _exit skips the test framework's and the parent's exit handlers in the copied process. The
    // code is turned round: 0 means the write failed as it should, 1 that it claimed success.
    _exit(WriteFileAtomically("save/a.sav", std::string(100000, 'x')) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit code to check.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must report failure";
  EXPECT_EQ(Contents(dir_ / "save/a.sav"), "old\n");
  EXPECT_EQ(EntryCount(), 1u) << "no temporary file left";
}

TEST_F(AtomicWriteTest, MissingDirectoryFails) {
  EXPECT_FALSE(WriteFileAtomically("absent/a.sav", "x"));
  // A path that ends in a separator has no file name to write to.
  EXPECT_FALSE(WriteFileAtomically("save/", "x"));
  EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

TEST(AtomicTempName, RecognisesOnlyItsOwnNames) {
  EXPECT_TRUE(IsAtomicTempName(".game.sav.kestal-new"));
  // A temporary name needs the leading dot, a file name and the ending together. The bare ending
  // has no file name in it and is refused.
  for (const char* name : {"game.sav", ".kestal-new", ".game.sav", "game.sav.kestal-new"})
    EXPECT_FALSE(IsAtomicTempName(name)) << name;
}

}  // namespace
}  // namespace kestal
