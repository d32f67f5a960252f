// Shared helpers of the audio tests: tone files made by the command-line
// encoders, and files opened through the disk file system.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "files/DefaultFileSystem.h"
#include "tests/lib/ScratchDir.h"

namespace kestal::test {

// Runs a shell command; true when it exits with 0.
inline bool Sh(const std::string& command) { return std::system(command.c_str()) == 0; }

// A mono 16-bit sine made by sox.
inline std::string MakeTone(const ScratchDir& dir, const std::string& name, double seconds,
                            int frequency = 440, int rate = 44100) {
  std::string path = dir.path(name);
  EXPECT_TRUE(Sh("sox -n -r " + std::to_string(rate) + " -c 1 -b 16 '" + path + "' synth " +
                 std::to_string(seconds) + " sine " + std::to_string(frequency)));
  return path;
}

inline std::string MakeModule(const ScratchDir& dir, const std::string& name) {
  std::string path = dir.path(name);
  EXPECT_TRUE(Sh("python3 '" KESTAL_TEST_DATA "/make_module.py' '" + path + "'"));
  return path;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::unique_ptr<IFile> OpenForReading(const std::string& path) {
  return DiskFileSystem().Open(path, kFileRead);
}

}  // namespace kestal::test
