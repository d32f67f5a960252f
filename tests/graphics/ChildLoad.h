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
    _exit(LoadImageFile(image, path, DiskFileSystem()) ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return Outcome::kCrashed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return Outcome::kHung;
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return Outcome::kCrashed;
  return WEXITSTATUS(status) == 0 ? Outcome::kLoaded : Outcome::kRefused;
}

}  // namespace kestal::test
