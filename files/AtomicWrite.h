// Replacing a file so that a crash, a full disk or a killed process never
// leaves it half written: the new bytes go to a temporary file in the same
// directory, are flushed to the disk, and rename() then swaps it in. Readers
// see the old contents or the new ones, never a mix.
#pragma once

#include <string>

namespace kestal {

class ConfigFile;

// Writes bytes to path (relative to the current directory) atomically.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// ConfigFile::Save, made atomic.
bool SaveConfigAtomically(const ConfigFile& config, const std::string& path);

// True for the temporary names WriteFileAtomically uses, so listings can skip
// one left behind by a killed process.
bool IsAtomicTempName(const std::string& name);

}  // namespace kestal
