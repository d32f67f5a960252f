// Start-up helpers of the program entry.
#pragma once

namespace kestal {

// Starts ./config (the configuration program) and waits for it to end.
bool RunConfigProgram();

}  // namespace kestal
