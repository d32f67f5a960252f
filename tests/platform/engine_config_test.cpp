/*
 * Checks how engine.ini becomes an EngineConfig and is written back in normalised form. The
 * fixture points KESTAL_DIRECTORY at a temporary directory, so a test can put its own engine.ini
 * there, or none, call LoadEngineConfig and look at the filled struct and the file left on disk.
 * Expected files are built from one default text with small edits. A separate test covers the key
 * names that translate to codes.
 */
#include "platform/EngineConfig.h"

#include "TempDir.h"

using namespace kestal;

class EngineConfigTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    setenv("KESTAL_DIRECTORY", root_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KESTAL_DIRECTORY");
    TempDirTest::TearDown();
  }
};

// Compared byte for byte, so order matters: sections, and the keys within each, stand in ASCII
// order, and a blank line follows each section, the last included.
const char kDefaultIni[] =
    "[Audio]\nDriver=winmm\nPreference=0\n\n"
    "[Input player 0]\nJoypadInputAllowed=1\nKEY_DOWN=KEY_DOWN\nKEY_LEFT=KEY_LEFT\n"
    "KEY_RIGHT=KEY_RIGHT\nKEY_UP=KEY_UP\nKeyboardInputAllowed=1\n\n"
    "[Input player 1]\nJoypadInputAllowed=1\nKEY_DOWN=KEY_S\nKEY_LEFT=KEY_A\n"
    "KEY_RIGHT=KEY_F\nKEY_UP=KEY_W\nKeyboardInputAllowed=1\n\n"
    "[Input player 2]\nJoypadInputAllowed=1\nKEY_DOWN=KEY_K\nKEY_LEFT=KEY_J\n"
    "KEY_RIGHT=KEY_L\nKEY_UP=KEY_I\nKeyboardInputAllowed=1\n\n"
    "[Input player 3]\nJoypadInputAllowed=1\nKEY_DOWN=KEY_5\nKEY_LEFT=KEY_4\n"
    "KEY_RIGHT=KEY_6\nKEY_UP=KEY_8\nKeyboardInputAllowed=1\n\n"
    "[Network]\nAllowed=1\n\n"
    "[Video]\nDriver=standard32.so\n\n"
    "[VideoCapture]\nFrameRate=1\nMode=0\nTimer=1000\n\n";

TEST_F(EngineConfigTest, NoFileGivesDefaultsAndWritesTheWholeFile) {
  EngineConfig config;
  LoadEngineConfig(config);
  EXPECT_EQ(config.video_driver, "standard32.so");
  EXPECT_EQ(config.audio_driver, "winmm");
  EXPECT_TRUE(config.network_allowed);
  EXPECT_EQ(config.players[1].right, "KEY_F");
  EXPECT_EQ(ReadFile("engine.ini"), kDefaultIni);
}

TEST_F(EngineConfigTest, BadValuesAreNormalisedAndUnknownSectionsDropped) {
  const std::string long_name(30, 'K');
  // Neither 30 K's nor an empty value is taken as a key, so player 2 gets the defaults KEY_I and
  // KEY_K back. The flag "yes" reads as off and is written as 0.
  WriteFile("engine.ini",
            "[VideoCapture]\nMode=7\nTimer=0\nFrameRate=-5\n"
            "[Input player 2]\nKEY_UP=" + long_name + "\nKEY_DOWN=\nKeyboardInputAllowed=yes\n"
            "[Extra]\nfoo=bar\n[Video]\nDriver=Other.dll\nStray=1\n");
  EngineConfig config;
  LoadEngineConfig(config);
  EXPECT_EQ(config.capture_mode, 0);
  EXPECT_EQ(config.capture_timer, 1000);
  EXPECT_EQ(config.capture_frame_interval, 1);
  EXPECT_EQ(config.players[2].up, "KEY_I");
  EXPECT_EQ(config.players[2].down, "KEY_K");
  EXPECT_FALSE(config.players[2].keyboard_allowed);
  EXPECT_EQ(config.video_driver, "Other.dll");

  std::string expected = kDefaultIni;
  // The text in from must occur in expected, or find gives npos and std::string::replace throws.
  // Only the first match changes, hence the KEY_UP line in the first call: KeyboardInputAllowed=1
  // alone would hit player 0.
  auto replace = [&](const std::string& from, const std::string& to) {
    expected.replace(expected.find(from), from.size(), to);
  };
  replace("KEY_UP=KEY_I\nKeyboardInputAllowed=1", "KEY_UP=KEY_I\nKeyboardInputAllowed=0");
  replace("Driver=standard32.so", "Driver=Other.dll");
  EXPECT_EQ(ReadFile("engine.ini"), expected);
}

// The engine's own [Script] settings stay only in a file that has them, so
// the default file above is unchanged; a bad limit falls back to 5 s.
TEST_F(EngineConfigTest, ScriptSettingsAreKeptWhenTheFileHasThem) {
  WriteFile("engine.ini", "[Script]\nConsole=1\nRunawayLimit=-3\n");
  EngineConfig config;
  LoadEngineConfig(config);
  EXPECT_TRUE(config.console);
  EXPECT_EQ(config.runaway_limit_ms, 5000);
  std::string expected = kDefaultIni;
  expected.insert(expected.find("[Video]"), "[Script]\nConsole=1\nRunawayLimit=5000\n\n");
  EXPECT_EQ(ReadFile("engine.ini"), expected);

  WriteFile("engine.ini", "[Script]\nRunawayLimit=250\n");
  // The same config is loaded again on purpose: console was true and must fall back to false now
  // that the file has no Console line.
  LoadEngineConfig(config);
  EXPECT_FALSE(config.console);
  EXPECT_EQ(config.runaway_limit_ms, 250);
}

// An empty driver name is kept as a value of its own, unlike an empty key name, which gets its
// default.
TEST_F(EngineConfigTest, EmptyDriverStaysEmpty) {
  WriteFile("engine.ini", "[Video]\nDriver=\n");
  EngineConfig config;
  LoadEngineConfig(config);
  EXPECT_EQ(config.video_driver, "");
}

// Names must match exactly, in case and without trailing spaces. Digits and letters run in
// sequence, so KEY_Z is 29 + 25 = 54.
TEST(KeyNameToCode, AcceptsOnlyTheNamesEngineIniMayUse) {
  const std::pair<const char*, int> cases[] = {
      {"KEY_0", 15},       {"KEY_9", 24},       {"KEY_A", 29},        {"KEY_Z", 54},
      {"KEY_NUM_0", 78},   {"KEY_NUM_9", 87},   {"KEY_UP", 74},       {"KEY_DOWN", 76},
      {"KEY_LEFT", 77},    {"KEY_RIGHT", 75},   {"KEY_TILDE", 14},    {"KEY_MINUS", 25},
      {"KEY_EQUALS", 26},  {"KEY_SPACE", 58},   {"KEY_OPENBRACE", 59}, {"KEY_CLOSEBRACE", 60},
      {"KEY_SEMICOLON", 61}, {"KEY_COMMA", 63}, {"KEY_APOSTROPHE", 62}, {"KEY_PERIOD", 64},
      {"KEY_SLASH", 65},   {"KEY_BACKSLASH", 66},
      {"KEY_a", -1},       {"KEY_!", -1},       {"KEY_NUM_A", -1},    {"KEY_ESCAPE", -1},
      {"KEY_ENTER", -1},   {"KEY_F1", -1},      {"KEY_SHIFT", -1},    {"key_up", -1},
      {"", -1},            {"KEY_", -1},        {"KEY_UP ", -1},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(KeyNameToCode(name), code) << name;
}
