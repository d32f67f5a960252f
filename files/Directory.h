// The base directory, the directory stack and directory listings.
#pragma once

#include <string>
#include <vector>

namespace kestal {

// KESTAL_DIRECTORY when set and non-empty, else the executable's directory.
std::string GetBaseDirectory();

// Changes into name and pushes the previous directory; false changes nothing.
// Every successful EnterDirectory is paired with one LeaveDirectory.
bool EnterDirectory(const std::string& name);
bool LeaveDirectory();

std::string GetCurrentDirectoryPath();
bool MakeDirectory(const std::string& name);

// Entries of the current directory matching a shell wildcard pattern ("*"),
// in the order the system lists them. Folders skip names starting with '.'.
std::vector<std::string> ListFolders(const std::string& pattern = "*");
std::vector<std::string> ListFiles(const std::string& pattern = "*");

// Scripts written on Windows use '\'; the disk sees '/'.
std::string ToHostPath(const std::string& path);

// The rule for file names that scripts pass: not empty, at most one parent
// step, names starting with '/' only below "/common/", no leading '\'.
bool IsValidPath(const std::string& name);

// Resource paths "/common/..." (base directory, enters it: the caller leaves
// it after the load) and "~/..." (the game's directory, prefix emptied).
// Returns the number of leading characters to skip, or -1 on failure.
int ResolveResourcePath(const std::string& path, std::string& prefix);

}  // namespace kestal
