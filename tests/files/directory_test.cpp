/*
 * Directory changes, listings, resource paths and disk files are tried on a small tree built in a
 * temporary directory. The current directory and KESTAL_DIRECTORY belong to the whole process, so
 * each successful EnterDirectory is paired with a LeaveDirectory, and tests that set the variable
 * unset it at their end. Relative names given to DiskFileSystem depend on that current directory,
 * which is why a ResourcePath has to stay alive while its file is opened.
 */
#include "files/Directory.h"

#include <algorithm>
#include <filesystem>

#include "TempDir.h"
#include "files/DefaultFileSystem.h"

using namespace kestal;
namespace fs = std::filesystem;

class DirectoryTest : public TempDirTest {};

TEST_F(DirectoryTest, StackReturnsThroughFailedEnters) {
  fs::create_directories("a/b");
  const std::string start = GetCurrentDirectoryPath();
  ASSERT_TRUE(EnterDirectory("a"));
  // Failed enters must push nothing. Otherwise the two leaves below would not lead from b through
  // a back to start, and the last leave would not find an empty stack.
  EXPECT_FALSE(EnterDirectory("missing"));
  EXPECT_FALSE(EnterDirectory(""));
  ASSERT_TRUE(EnterDirectory("b"));
  EXPECT_EQ(fs::path(GetCurrentDirectoryPath()).filename(), "b");
  EXPECT_TRUE(LeaveDirectory());
  EXPECT_EQ(fs::path(GetCurrentDirectoryPath()).filename(), "a");
  EXPECT_TRUE(LeaveDirectory());
  EXPECT_EQ(GetCurrentDirectoryPath(), start);
  EXPECT_FALSE(LeaveDirectory());
}

TEST_F(DirectoryTest, BackslashesReachTheDiskAsSlashes) {
  fs::create_directories("a/b");
  ASSERT_TRUE(EnterDirectory("a\\b"));
  EXPECT_EQ(fs::path(GetCurrentDirectoryPath()).filename(), "b");
  LeaveDirectory();
}

TEST_F(DirectoryTest, ListingsSeparateFoldersAndFiles) {
  fs::create_directories(".svn");
  fs::create_directories("a");
  WriteFile("b.txt", "x");
  WriteFile(".hidden", "x");
  EXPECT_EQ(ListFolders("*"), std::vector<std::string>{"a"});
  auto files = ListFiles("*");
  // Directory enumeration has no promised order, so the names are sorted before comparing. The dot
  // file is listed although the folder .svn is not.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".hidden", "b.txt"}));
  EXPECT_EQ(ListFiles("*.png"), std::vector<std::string>{});
}

TEST_F(DirectoryTest, BaseDirectoryComesFromTheEnvironmentWhenSet) {
  setenv("KESTAL_DIRECTORY", "/some/base", 1);
  EXPECT_EQ(GetBaseDirectory(), "/some/base");
  // An empty value counts as unset, so the directory of the running executable is used in both
  // remaining cases.
  setenv("KESTAL_DIRECTORY", "", 1);
  std::string exe_dir = fs::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(GetBaseDirectory(), exe_dir);
  unsetenv("KESTAL_DIRECTORY");
  EXPECT_EQ(GetBaseDirectory(), exe_dir);
}

TEST_F(DirectoryTest, ResourcePrefixes) {
  fs::create_directories("base/common/fonts");
  fs::create_directories("game/images");
  WriteFile("base/common/fonts/x.rfn", "font");
  WriteFile("game/images/a.png", "image");
  setenv("KESTAL_DIRECTORY", (root_ / "base").c_str(), 1);
  ASSERT_TRUE(EnterDirectory("game"));
  const std::string game = GetCurrentDirectoryPath();

  {
    // For "/common/" the object enters the base directory and keeps it current until destroyed;
    // the "fonts/" default is not added.
    const ResourcePath path("fonts/", "/common/fonts/x.rfn");
    ASSERT_TRUE(path.Valid());
    EXPECT_EQ(path.Path(), "common/fonts/x.rfn");
    EXPECT_NE(DiskFileSystem().Open(path.Path(), kFileRead), nullptr);
  }
  EXPECT_EQ(GetCurrentDirectoryPath(), game);  // left again at the end of the scope

  {
    const ResourcePath path("images/", "~/images/a.png");
    EXPECT_TRUE(path.Valid());
    EXPECT_EQ(path.Path(), "images/a.png");
    EXPECT_NE(DiskFileSystem().Open(path.Path(), kFileRead), nullptr);
  }
  EXPECT_EQ(ResourcePath("images/", "a.png").Path(), "images/a.png");
  // The prefix match is case-sensitive: "/Common/" is an ordinary name, so it is simply appended
  // to "images/", double slash included.
  EXPECT_EQ(ResourcePath("images/", "/Common/a.png").Path(), "images//Common/a.png");
  EXPECT_EQ(GetCurrentDirectoryPath(), game);

  // When the base directory cannot be entered, the path is invalid and the current directory must
  // stay where it was.
  setenv("KESTAL_DIRECTORY", (root_ / "missing").c_str(), 1);
  EXPECT_FALSE(ResourcePath("images/", "/common/a.png").Valid());
  EXPECT_EQ(GetCurrentDirectoryPath(), game);
  unsetenv("KESTAL_DIRECTORY");
  LeaveDirectory();
}

TEST_F(DirectoryTest, ReadsNeedTheExactLetterCaseOfTheLastComponent) {
  fs::create_directories("Images");
  WriteFile("Images/image.png", "data");
  auto& disk = DiskFileSystem();
  EXPECT_NE(disk.Open("Images/image.png", kFileRead), nullptr);
  EXPECT_EQ(disk.Open("Images/Image.PNG", kFileRead), nullptr);
  // This fails because of the capital I, not the backslash, as the next line shows.
  EXPECT_EQ(disk.Open("Images\\Image.png", kFileRead), nullptr);
  EXPECT_NE(disk.Open("Images\\image.png", kFileRead), nullptr);
  EXPECT_EQ(disk.Open("Images", kFileRead), nullptr);  // a directory is not a file
  EXPECT_EQ(disk.Open("Images/image.png", 0), nullptr);
  // Writing does not look at letter case and truncates.
  auto out = disk.Open("Images/OUT.sav", kFileWrite);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->Write("abc", 3), 3);
  // Closing the file first puts "abc" on disk, so the reopening below has something to truncate
  // even though it writes nothing.
  out.reset();
  out = disk.Open("Images/OUT.sav", kFileWrite);
  out.reset();
  EXPECT_EQ(ReadFile("Images/OUT.sav"), "");
}

TEST_F(DirectoryTest, DiskFilesSeekTellAndSize) {
  WriteFile("f.bin", "0123456789");
  auto file = DiskFileSystem().Open("f.bin", kFileRead);
  ASSERT_NE(file, nullptr);
  char buffer[4] = {};
  EXPECT_EQ(file->Read(buffer, 3), 3);
  // Asking for the size between the read and Tell shows that it leaves the position at 3.
  EXPECT_EQ(file->Size(), 10);
  EXPECT_EQ(file->Tell(), 3);
  EXPECT_EQ(file->Seek(8), 0);
  EXPECT_EQ(file->Read(buffer, 4), 2);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(file->Read(buffer, 4), 0);
}
