// engine.ini: read with defaults, normalised, and always written back whole.
// The rewrite drops every section and key the engine does not know.
#include "platform/EngineConfig.h"

#include "files/ConfigFile.h"
#include "files/DefaultFileSystem.h"
#include "files/Directory.h"

namespace kestal {
namespace {

const char* const kDefaultKeys[4][4] = {
    {"KEY_UP", "KEY_DOWN", "KEY_LEFT", "KEY_RIGHT"},
    {"KEY_W", "KEY_S", "KEY_A", "KEY_F"},
    {"KEY_I", "KEY_K", "KEY_J", "KEY_L"},
    {"KEY_8", "KEY_5", "KEY_4", "KEY_6"},
};
const char* const kDirectionKeys[4] = {"KEY_UP", "KEY_DOWN", "KEY_LEFT", "KEY_RIGHT"};

std::string PlayerSection(int player) { return "Input player " + std::to_string(player); }

void ReadPlayer(ConfigFile& file, int player, PlayerKeyNames& p) {
  std::string section = PlayerSection(player);
  std::string* names[4] = {&p.up, &p.down, &p.left, &p.right};
  for (int d = 0; d < 4; ++d) {
    *names[d] = kDefaultKeys[player][d];
    std::string read = file.ReadString(section, kDirectionKeys[d], *names[d]);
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

}  // namespace

void LoadEngineConfig(EngineConfig& c) {
  const std::string path = GetBaseDirectory() + "/engine.ini";
  ConfigFile file;
  file.Load(path, &DiskFileSystem());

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
  if (c.capture_frame_interval < 1) c.capture_frame_interval = 1;

  for (int player = 0; player < 4; ++player) ReadPlayer(file, player, c.players[player]);

  ConfigFile out;
  out.WriteString("Video", "Driver", c.video_driver);
  out.WriteInt("Audio", "Preference", c.audio_preference);
  out.WriteString("Audio", "Driver", c.audio_driver);
  out.WriteInt("VideoCapture", "Mode", c.capture_mode);
  out.WriteInt("VideoCapture", "Timer", c.capture_timer);
  out.WriteInt("VideoCapture", "FrameRate", c.capture_frame_interval);
  out.WriteBool("Network", "Allowed", c.network_allowed);
  for (int player = 0; player < 4; ++player) WritePlayer(out, player, c.players[player]);
  out.Save(path, &DiskFileSystem());
}

int KeyNameToCode(const std::string& name) {
  if (name.size() == 5 && name.compare(0, 4, "KEY_") == 0) {
    char c = name[4];
    if (c >= '0' && c <= '9') return 15 + (c - '0');
    if (c >= 'A' && c <= 'Z') return 29 + (c - 'A');
    return -1;
  }
  if (name.size() == 9 && name.compare(0, 8, "KEY_NUM_") == 0) {
    char c = name[8];
    return (c >= '0' && c <= '9') ? 78 + (c - '0') : -1;
  }
  static const struct {
    const char* name;
    int code;
  } kNamed[] = {
      {"KEY_UP", 74},         {"KEY_DOWN", 76},       {"KEY_LEFT", 77},      {"KEY_RIGHT", 75},
      {"KEY_TILDE", 14},      {"KEY_MINUS", 25},      {"KEY_EQUALS", 26},    {"KEY_SPACE", 58},
      {"KEY_OPENBRACE", 59},  {"KEY_CLOSEBRACE", 60}, {"KEY_SEMICOLON", 61}, {"KEY_COMMA", 63},
      {"KEY_APOSTROPHE", 62}, {"KEY_PERIOD", 64},     {"KEY_SLASH", 65},     {"KEY_BACKSLASH", 66},
  };
  for (const auto& entry : kNamed)
    if (name == entry.name) return entry.code;
  return -1;
}

}  // namespace kestal
