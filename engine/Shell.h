// The shell: games list, system resources, the command line and launching.
#pragma once

#include <string>

namespace kestal {

// started_in: the current directory the process was started in, where a
// relative package path that the base directory does not have is looked for.
void RunShell(int argc, char** argv, const std::string& started_in);

}  // namespace kestal
