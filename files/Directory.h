// The base directory, the directory stack and directory listings.
#pragma once

#include <string>
#include <vector>

namespace kestal {

// KESTAL_DIRECTORY when set and non-empty, else the executable's directory.
std::string GetBaseDirectory();

// Changes into name and pushes the previous directory; false changes nothing.
// Every successful EnterDirectory is paired with one LeaveDirectory. Where
// writes are redirected (files/UserDirectories.h), a name that exists only
// on the user's side enters that.
bool EnterDirectory(const std::string& name);
bool LeaveDirectory();

std::string GetCurrentDirectoryPath();
// Creates one directory, on the user's side where writes are redirected.
bool MakeDirectory(const std::string& name);

// Entries of the current directory matching a shell wildcard pattern ("*"),
// in the order the system lists them, then those only the user's side has
// where writes are redirected. Folders skip names starting with '.'.
std::vector<std::string> ListFolders(const std::string& pattern = "*");
std::vector<std::string> ListFiles(const std::string& pattern = "*");

// Scripts written on Windows use '\'; the disk sees '/'.
std::string ToHostPath(const std::string& path);

// The rule for file names that scripts pass: not empty, at most one parent
// step, names starting with '/' only below "/common/", no leading '\'.
bool IsValidPath(const std::string& name);

// A resource name resolved below its kind's directory ("images/",
// "maps/"...) with the path prefixes, for as long as the object lives:
// "/common/x" enters the base directory and names common/x there, and the
// destructor leaves it again; "~/x" names x in the game's directory; any
// other name lies below the kind's directory. Not valid (and nothing
// entered) when the base directory cannot be entered.
class ResourcePath {
 public:
  ResourcePath(const std::string& kind_directory, const std::string& name);
  ~ResourcePath();
  ResourcePath(const ResourcePath&) = delete;
  ResourcePath& operator=(const ResourcePath&) = delete;

  bool Valid() const { return valid_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool valid_ = true;
  bool entered_ = false;
};

class IFileSystem;

// The line resource errors add below their message: where the loader of the
// kind looked for the name and whether a file is there ("Looked for
// sounds/boom.wav in the game's folder: there is no such file", or "Found
// ... but could not read it"). With prefixes the name follows
// ResourcePath's rules ("/common/x" is common/x of the base directory);
// without, it lies below the kind's directory as it stands (sounds, raw
// files).
std::string DescribeSearch(IFileSystem& fs, const std::string& kind_directory,
                           const std::string& name, bool prefixes = true);

}  // namespace kestal
