// MD5 digests (RFC 1321) as 32 lower-case hexadecimal digits.
#pragma once

#include <cstddef>
#include <string>

namespace kestal {

class IFile;

std::string Md5Hex(const void* data, size_t size);

// Digest of everything from the file's current position to its end, read in
// blocks of 4096 bytes.
std::string Md5HexOfFile(IFile& file);

}  // namespace kestal
