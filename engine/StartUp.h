// Start-up services that sit between the platform layer and the shell.
#pragma once

namespace kestal {

struct EngineConfig;

// Starts ./config (the configuration program) and waits for it to end.
bool RunConfigProgram();

// The audio devices, as start-up and teardown see them.
bool OpenEngineAudio(const EngineConfig& config);
void CloseEngineAudio();

}  // namespace kestal
