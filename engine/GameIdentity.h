// A game's identity for recordings: an MD5 digest of its files, so a replay
// can say when the game differs from the recorded one.
#pragma once

#include <string>

namespace kestal {

// Every regular file below the directory, in path order, by path and
// contents; save/, other/ and logs/, which the game writes, are left out.
std::string GameDirectoryHash(const std::string& directory);
// A package file's bytes.
std::string GameFileHash(const std::string& path);

}  // namespace kestal
