/*
 * Spawns ./config from the current directory and polls every 100 ms until it ends; its exit status
 * is not reported.
 */
#include "engine/StartUp.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestal {

bool RunConfigProgram() {
  char program[] = "./config";
  char* argv[] = {program, nullptr};
  pid_t pid;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  int status;
  while (waitpid(pid, &status, WNOHANG) == 0) usleep(100 * 1000);
  return true;
}

}  // namespace kestal
