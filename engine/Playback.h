// The engine's own options for recorded and scripted runs:
//   -record <file>                 records the run (platform/Outside.h)
//   -replay <file> [--until <n>]   replays a recording, or runs a plain-text
//                                  input script (platform/InputScript.h); with
//                                  --until it stops at frame n, writes that
//                                  frame's picture beside the file and hands
//                                  the run over to the window and the clock
// They are found before anything runs, wherever they stand, and taken out of
// the command line the shell then reads. A recording replayed with no game
// on the command line runs the recorded command line.
#pragma once

#include <string>
#include <vector>

namespace kestal {

// Starts recording or replaying as the arguments (argv[0] first) ask and
// returns the command line for the shell; a file that cannot be read or
// written is fatal.
std::vector<std::string> StartPlayback(const std::vector<std::string>& arguments);

}  // namespace kestal
