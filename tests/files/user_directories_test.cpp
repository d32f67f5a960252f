/*
 * Checks that writes aimed at an installed base tree land in a per-user tree instead, while reads,
 * listings and directory changes see both. The fixture lays out a shipped game, turns redirection
 * on and enters the game's directory, so relative paths in the tests start there. Merged results
 * are read through the engine's file system; `root_` and `UserGame()` paths show which side really
 * holds the bytes. Redirection, the current directory and the environment outlive a single call,
 * so they are put back before the next test can depend on them.
 */
#include "files/UserDirectories.h"

#include <algorithm>
#include <filesystem>

#include "TempDir.h"
#include "files/AtomicWrite.h"
#include "files/DefaultFileSystem.h"
#include "files/Directory.h"
#include "files/LogFile.h"

using namespace kestal;
namespace fs = std::filesystem;

// An installed base directory (base/) with one game, whose writes go below
// user/data; the test runs in the game's directory.
class UserDirectoriesTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fs::create_directories("base/games/g/images");
    WriteFile("base/installed", "");
    WriteFile("base/games/g/game.kgm", "name=g\n");
    WriteFile("base/games/g/images/a.png", "shipped");
    // The fixture only names these directories; the code under test has to create whatever it
    // needs there.
    user_ = {(root_ / "user/config").string(), (root_ / "user/data").string()};
    ASSERT_TRUE(IsInstalledBase("base"));
    // "base" is relative to the temporary directory, so it is handed over before EnterDirectory
    // moves away from it.
    RedirectBaseWrites("base", user_);
    ASSERT_TRUE(EnterDirectory("base/games/g"));
  }
  void TearDown() override {
    // Undoes the EnterDirectory of SetUp, so a test must leave every directory it entered itself.
    // The empty base then switches redirection off.
    LeaveDirectory();
    RedirectBaseWrites("", {});
    TempDirTest::TearDown();
  }
  // Reads through the engine's lookup, so a user's copy wins over a shipped one. "(none)" keeps a
  // missing file apart from an empty one.
  std::string Read(const std::string& path) {
    auto file = DiskFileSystem().Open(path, kFileRead);
    if (!file) return "(none)";
    std::string text(size_t(file->Size()), '\0');
    file->Read(&text[0], int(text.size()));
    return text;
  }
  static bool Write(const std::string& path, const std::string& text) {
    auto file = DiskFileSystem().Open(path, kFileWrite);
    return file && file->Write(text.data(), int(text.size())) == int(text.size());
  }
  // The path below the base is kept on the user's side: base/games/g becomes user/data/games/g.
  fs::path UserGame() const { return fs::path(user_.data) / "games/g"; }
  UserDirectories user_;
};

TEST_F(UserDirectoriesTest, WritesLandOnTheUsersSideAndReadsFindThem) {
  EXPECT_TRUE(MakeDirectory("save"));
  ASSERT_TRUE(Write("save/slot.sav", "saved"));
  EXPECT_EQ(ReadFile((UserGame() / "save/slot.sav").string()), "saved");
  EXPECT_FALSE(fs::exists(root_ / "base/games/g/save"));
  EXPECT_EQ(Read("save/slot.sav"), "saved");
  EXPECT_EQ(Read("save/Slot.sav"), "(none)");  // the exact letter case still counts

  // A shipped file written over: the user's copy shadows it, the base keeps it.
  EXPECT_EQ(Read("images/a.png"), "shipped");
  // At this point images/ exists in the base alone, and that is enough for the write to succeed.
  ASSERT_TRUE(Write("images/a.png", "drawn"));
  EXPECT_EQ(Read("images/a.png"), "drawn");
  EXPECT_EQ(ReadFile((root_ / "base/games/g/images/a.png").string()), "shipped");
  EXPECT_EQ(Read("../g/images/a.png"), "drawn");  // the same place by another name

  // A directory that neither side has takes no writes, as in a writable base.
  EXPECT_FALSE(Write("nowhere/x.txt", "x"));
  EXPECT_FALSE(fs::exists(UserGame() / "nowhere"));
}

TEST_F(UserDirectoriesTest, AtomicWritesAndLogsAreRedirectedToo) {
  MakeDirectory("save");
  ASSERT_TRUE(WriteFileAtomically("save/a.sav", "atomic"));
  EXPECT_EQ(ReadFile((UserGame() / "save/a.sav").string()), "atomic");
  MakeDirectory("logs");
  {
    // The inner scope destroys the log before its file is read back, so the check does not depend
    // on when text is flushed.
    LogFile log;
    ASSERT_TRUE(log.Open("logs/run.log"));
    log.Write("hello");
  }
  EXPECT_NE(ReadFile((UserGame() / "logs/run.log").string()).find("hello"), std::string::npos);
  EXPECT_FALSE(fs::exists(root_ / "base/games/g/logs"));
}

TEST_F(UserDirectoriesTest, ListingsAndEnteringSeeBothSides) {
  MakeDirectory("save");
  Write("save/1.sav", "");
  Write("images/b.png", "");
  auto folders = ListFolders("*");
  std::sort(folders.begin(), folders.end());
  // images/ now exists on both sides but must be listed once. Sorting keeps the check independent
  // of listing order.
  EXPECT_EQ(folders, (std::vector<std::string>{"images", "save"}));
  ASSERT_TRUE(EnterDirectory("images"));
  auto images = ListFiles("*");
  std::sort(images.begin(), images.end());
  EXPECT_EQ(images, (std::vector<std::string>{"a.png", "b.png"}));
  LeaveDirectory();
  ASSERT_TRUE(EnterDirectory("save"));  // only the user's side has it
  EXPECT_EQ(GetCurrentDirectoryPath(), (UserGame() / "save").string());
  EXPECT_EQ(ListFiles("*"), std::vector<std::string>{"1.sav"});
  LeaveDirectory();
}

TEST_F(UserDirectoriesTest, OnlyPathsBelowTheBaseAreRedirected) {
  EXPECT_EQ(UserCopyOf("save/x"), (UserGame() / "save/x").string());
  EXPECT_EQ(UserCopyOf((root_ / "base").string()), user_.data);
  // "based" begins with the letters of "base" but is a sibling, so a plain string prefix test
  // would fail here.
  EXPECT_EQ(UserCopyOf((root_ / "based/x").string()), "");
  // Three steps up from base/games/g arrive at `root_`, outside the base, which gives an empty
  // result.
  EXPECT_EQ(UserCopyOf("../../../elsewhere"), "");
  fs::create_directories(root_ / "elsewhere");
  ASSERT_TRUE(EnterDirectory((root_ / "elsewhere").string()));
  EXPECT_TRUE(Write("here.txt", "x"));
  EXPECT_TRUE(fs::exists(root_ / "elsewhere/here.txt"));
  LeaveDirectory();
  RedirectBaseWrites("", {});
  EXPECT_EQ(UserCopyOf("save/x"), "");
  EXPECT_EQ(UserConfigDirectory(), "");
}

// A relative or empty variable counts as unset: the third case falls back to /h for both
// directories.
TEST(UserDirectories, ComeFromXdgVariablesWhenAbsoluteElseFromHome) {
  const struct {
    const char *config, *data, *home;
    std::string want_config, want_data;
  } cases[] = {
      {"/c", "/d", "/h", "/c/kestal", "/d/kestal"},
      {nullptr, nullptr, "/h", "/h/.config/kestal", "/h/.local/share/kestal"},
      {"relative", "", "/h", "/h/.config/kestal", "/h/.local/share/kestal"},
  };
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  const std::string home = getenv("HOME") ? getenv("HOME") : "";
  for (const auto& c : cases) {
    auto set = [](const char* name, const char* value) {
      value ? setenv(name, value, 1) : unsetenv(name);
    };
    set("XDG_CONFIG_HOME", c.config);
    set("XDG_DATA_HOME", c.data);
    set("HOME", c.home);
    const UserDirectories found = FindUserDirectories();
    EXPECT_EQ(found.config, c.want_config) << c.home;
    EXPECT_EQ(found.data, c.want_data) << c.home;
  }
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", home.c_str(), 1);
}
