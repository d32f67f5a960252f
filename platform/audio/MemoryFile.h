// A read-only file held in memory. Sounds from a package are copied into one
// before streaming: package entries share the package's file handle, so they
// must not be read from the refill thread while the game reads others.
#pragma once

#include <memory>

#include "files/File.h"

namespace kestal {

// Reads all of file into a new in-memory file; null when reading fails.
std::unique_ptr<IFile> ReadIntoMemory(IFile& file);

}  // namespace kestal
