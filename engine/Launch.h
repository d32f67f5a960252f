// Game launch: the stack of games started by other games, and package games.
#pragma once

#include <string>

namespace kestal {

class IFileSystem;

// Runs the game in directory (relative to the current directory) and every
// game it launches in turn, returning when the launch stack is empty.
void RunGameStack(const std::string& directory, const std::string& parameters);

// Runs the game held by an open package; the current directory is the
// package's writable area packages/<name>/.
void RunPackageGame(IFileSystem& package);

}  // namespace kestal
