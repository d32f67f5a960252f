// The engine's own settings, read from engine.ini in the base directory (in
// the user's configuration directory when the base directory is installed).
// Reading always rewrites the file with every key present and valid.
#pragma once

#include <string>

namespace kestal {

struct PlayerKeyNames {
  std::string up, down, left, right;  // key names, at most 24 characters
  bool keyboard_allowed = true;
  bool joypad_allowed = true;
};

struct EngineConfig {
  std::string video_driver = "standard32.so";
  int audio_preference = 0;
  std::string audio_driver = "winmm";
  int capture_mode = 0;
  int capture_timer = 1000;
  int capture_frame_interval = 1;
  bool network_allowed = true;
  PlayerKeyNames players[4];
  // The engine's own development settings, in [Script]; written back only
  // when the file holds them, so a plain engine.ini keeps its sections.
  bool console = false;         // Console: the console's overlay and input line
  int runaway_limit_ms = 5000;  // RunawayLimit: the runaway-script guard; 0 is off
  bool script_section = false;  // the file had [Script] keys
};

// Fills config from engine.ini and writes the file back. Never fails.
void LoadEngineConfig(EngineConfig& config);

class ConfigFile;
// engine.ini as it reads now: the user's, or while the user has none that of
// the installed base directory, which so gives the defaults.
void ReadEngineIni(ConfigFile& file);
// Writes engine.ini where it belongs, making the user's directory first.
bool WriteEngineIni(const ConfigFile& file);

// Key code of an engine.ini key name, or -1.
int KeyNameToCode(const std::string& name);

}  // namespace kestal
