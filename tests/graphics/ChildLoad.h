// Loading a picture file in a child process with a time limit, so a decoder
// that loops on missing bytes, or corrupts its memory, fails one case instead
// of hanging or crashing the test program.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "files/DefaultFileSystem.h"
#include "graphics/ImageFile.h"

namespace kestal::test {

enum class Outcome { kLoaded, kRefused, kHung, kCrashed };

inline const char* Describe(Outcome outcome) {
  switch (outcome) {
    case Outcome::kLoaded:
      return "loaded";
    case Outcome::kRefused:
      return "refused";
    case Outcome::kHung:
      return "still loading after 5 s";
    default:
      return "crashed";
  }
}

// The child's exit codes for a load that came back; any other ending (a
// signal, or the exit code 1 of a sanitizer's report) is a crash.
constexpr int kLoadedExit = 10, kRefusedExit = 11;

// Loads path in a child process that may take 5 seconds; the decoder's
// warnings are dropped.
inline Outcome LoadInChild(const std::string& path) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stderr) || !std::freopen("/dev/null", "w", stdout))
      _exit(3);
    alarm(5);
    Image32 image;
    _exit(LoadImageFile(image, path, DiskFileSystem()) ? kLoadedExit : kRefusedExit);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return Outcome::kCrashed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return Outcome::kHung;
  if (!WIFEXITED(status)) return Outcome::kCrashed;
  if (WEXITSTATUS(status) == kLoadedExit) return Outcome::kLoaded;
  return WEXITSTATUS(status) == kRefusedExit ? Outcome::kRefused : Outcome::kCrashed;
}

}  // namespace kestal::test
