// The shell: games list, system resources, the command line and launching.
#pragma once

namespace kestal {

void RunShell(int argc, char** argv);

}  // namespace kestal
