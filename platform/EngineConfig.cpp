// engine.ini: read with defaults, normalised, and always written back whole.
// The rewrite drops every section and key the engine does not know.
#include "platform/EngineConfig.h"

#include <filesystem>
#include <system_error>

#include "files/ConfigFile.h"
#include "files/DefaultFileSystem.h"
#include "files/Directory.h"
#include "files/UserDirectories.h"
#include "platform/KeyCodes.h"

namespace kestal {
namespace {

// Turns the settings' text into an EngineConfig and key names into key codes. LoadEngineConfig
// reads into one ConfigFile, corrects the values in the struct, then fills a second, empty
// ConfigFile from that struct and saves it, so a setting survives the rewrite only by way of the
// struct. When there is a user directory, its file is tried first for reading and is the one
// written; the base file then just supplies starting values. Key names stay text until
// KeyNameToCode looks them up.
const char* const kDefaultKeys[4][4] = {
    {"KEY_UP", "KEY_DOWN", "KEY_LEFT", "KEY_RIGHT"},
    {"KEY_W", "KEY_S", "KEY_A", "KEY_F"},
    {"KEY_I", "KEY_K", "KEY_J", "KEY_L"},
    {"KEY_8", "KEY_5", "KEY_4", "KEY_6"},
};
// Setting names inside a player's section, in the same up, down, left, right order as the columns
// of kDefaultKeys and the pointer arrays in ReadPlayer and WritePlayer; keep them all in step.
// They name directions, not keys: by default player 1 has KEY_UP set to KEY_W.
const char* const kDirectionKeys[4] = {"KEY_UP", "KEY_DOWN", "KEY_LEFT", "KEY_RIGHT"};

// engine.ini names digits, letters, the number pad, the arrows, space and
// the punctuation keys; not the function, editing, modifier or control keys.
bool MayNameInEngineIni(KeyCode code) {
  // These are ranges of enum values, so reordering or inserting key codes changes which names are
  // accepted.
  return (code >= KEY_TILDE && code <= KEY_EQUALS) || (code >= KEY_A && code <= KEY_Z) ||
         (code >= KEY_SPACE && code <= KEY_BACKSLASH) || (code >= KEY_UP && code <= KEY_NUM_9);
}

std::string PlayerSection(int player) { return "Input player " + std::to_string(player); }

void ReadPlayer(ConfigFile& file, int player, PlayerKeyNames& p) {
  std::string section = PlayerSection(player);
  std::string* names[4] = {&p.up, &p.down, &p.left, &p.right};
  for (int d = 0; d < 4; ++d) {
    *names[d] = kDefaultKeys[player][d];
    std::string read = file.ReadString(section, kDirectionKeys[d], *names[d]);
    // An empty or overlong name leaves the default standing. Whether the name is a known key is
    // not checked: an unknown one is kept, written back, and yields -1 in KeyNameToCode.
    if (!read.empty() && read.size() <= 24) *names[d] = read;
  }
  p.keyboard_allowed = file.ReadBool(section, "KeyboardInputAllowed", true);
  p.joypad_allowed = file.ReadBool(section, "JoypadInputAllowed", true);
}

void WritePlayer(ConfigFile& file, int player, const PlayerKeyNames& p) {
  std::string section = PlayerSection(player);
  const std::string* names[4] = {&p.up, &p.down, &p.left, &p.right};
  for (int d = 0; d < 4; ++d) file.WriteString(section, kDirectionKeys[d], *names[d]);
  file.WriteBool(section, "KeyboardInputAllowed", p.keyboard_allowed);
  file.WriteBool(section, "JoypadInputAllowed", p.joypad_allowed);
}

std::string BaseEngineIni() { return GetBaseDirectory() + "/engine.ini"; }

std::string UserEngineIni() {
  const std::string& user = UserConfigDirectory();
  return user.empty() ? "" : user + "/engine.ini";
}

// [Script]: read only when present, and kept only then.
void ReadScriptSettings(ConfigFile& file, EngineConfig& c) {
  const EngineConfig defaults;
  const bool has_console = !file.ReadString("Script", "Console", "").empty();
  const bool has_limit = !file.ReadString("Script", "RunawayLimit", "").empty();
  // Either key keeps the section, and WriteScriptSettings then writes both: a file with just
  // Console gains RunawayLimit at 5000.
  c.script_section = has_console || has_limit;
  c.console = has_console ? file.ReadBool("Script", "Console", false) : defaults.console;
  c.runaway_limit_ms =
      has_limit ? file.ReadInt("Script", "RunawayLimit", 0) : defaults.runaway_limit_ms;
  // Zero must pass, since it turns the guard off; -5 becomes 5000.
  if (c.runaway_limit_ms < 0) c.runaway_limit_ms = defaults.runaway_limit_ms;
}

void WriteScriptSettings(ConfigFile& out, const EngineConfig& c) {
  if (!c.script_section) return;
  out.WriteBool("Script", "Console", c.console);
  out.WriteInt("Script", "RunawayLimit", c.runaway_limit_ms);
}

}  // namespace

void ReadEngineIni(ConfigFile& file) {
  const std::string user = UserEngineIni();
  // The base file is read when there is no user directory or the user's file fails to load.
  if (user.empty() || !file.Load(user, &DiskFileSystem())) file.Load(BaseEngineIni(), &DiskFileSystem());
}

bool WriteEngineIni(const ConfigFile& file) {
  const std::string user = UserEngineIni();
  if (user.empty()) return file.Save(BaseEngineIni(), &DiskFileSystem());
  std::error_code ignored;
  // The error is dropped here because a directory that could not be made shows up as Save
  // returning false.
  std::filesystem::create_directories(UserConfigDirectory(), ignored);
  return file.Save(user, &DiskFileSystem());
}

void LoadEngineConfig(EngineConfig& c) {
  ConfigFile file;
  ReadEngineIni(file);

  const EngineConfig defaults;
  c.video_driver = file.ReadString("Video", "Driver", defaults.video_driver);
  c.audio_preference = file.ReadInt("Audio", "Preference", defaults.audio_preference);
  c.audio_driver = file.ReadString("Audio", "Driver", defaults.audio_driver);
  c.capture_mode = file.ReadInt("VideoCapture", "Mode", defaults.capture_mode);
  c.capture_timer = file.ReadInt("VideoCapture", "Timer", defaults.capture_timer);
  c.capture_frame_interval =
      file.ReadInt("VideoCapture", "FrameRate", defaults.capture_frame_interval);
  c.network_allowed = file.ReadBool("Network", "Allowed", defaults.network_allowed);

  if (c.capture_mode < 0 || c.capture_mode > 2) c.capture_mode = 0;
  if (c.capture_timer < 1) c.capture_timer = 1000;
  // Capture in platform/Flip.cpp takes the frame count modulo this value, so zero must not get
  // through. An interval of 3 captures frames 0, 3, 6 and so on.
  if (c.capture_frame_interval < 1) c.capture_frame_interval = 1;

  for (int player = 0; player < 4; ++player) ReadPlayer(file, player, c.players[player]);
  ReadScriptSettings(file, c);

  ConfigFile out;
  out.WriteString("Video", "Driver", c.video_driver);
  out.WriteInt("Audio", "Preference", c.audio_preference);
  out.WriteString("Audio", "Driver", c.audio_driver);
  out.WriteInt("VideoCapture", "Mode", c.capture_mode);
  out.WriteInt("VideoCapture", "Timer", c.capture_timer);
  out.WriteInt("VideoCapture", "FrameRate", c.capture_frame_interval);
  out.WriteBool("Network", "Allowed", c.network_allowed);
  for (int player = 0; player < 4; ++player) WritePlayer(out, player, c.players[player]);
  WriteScriptSettings(out, c);
  WriteEngineIni(out);
}

int KeyNameToCode(const std::string& name) {
  // An unknown name and a known key barred from engine.ini both give -1, so callers cannot tell
  // them apart.
  for (const KeyInfo& key : kKeys)
    if (name == key.name) return MayNameInEngineIni(key.code) ? key.code : -1;
  return -1;
}

}  // namespace kestal
