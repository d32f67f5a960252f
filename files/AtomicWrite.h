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

// Sees every atomic write before it is made, with its path and bytes, and
// says whether it is made: a replay checks the writes it does not make, and
// they count as done.
using WriteWatcher = bool (*)(const std::string& path, const std::string& bytes);
void SetWriteWatcher(WriteWatcher watcher);  // null: none

// True for the temporary names WriteFileAtomically uses, so listings can skip
// one left behind by a killed process.
bool IsAtomicTempName(const std::string& name);

}  // namespace kestal
