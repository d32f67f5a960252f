// Reading a whole file into memory when its size comes from the file itself
// (a package entry's declared size, a header): the buffer grows with the
// bytes that really arrive and never beyond the declared size, so a size
// that lies costs nothing, and memory that cannot be had fails the read
// instead of throwing.
#pragma once

#include <string>

namespace kestal {

class IFile;

// The bytes from the current position to the end (at most Size() - Tell()).
// False, with bytes empty, when the memory for them cannot be had.
bool ReadWholeFile(IFile& file, std::string& bytes);

}  // namespace kestal
