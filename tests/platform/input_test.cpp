/*
 * Drives the input module with simulated host events and checks what its queries return. A key
 * press goes two ways: into a queue that GetKey empties, and into a live state that IsKeyPressed
 * sees only after RefreshInput takes a snapshot. The module's state is global and set up once for
 * the InputTest suite, so those tests share it. Two further tests need no such setup: one turns
 * key codes into typed text, the other lists virtual joysticks made through SDL.
 */
#include "platform/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ScratchDir.h"
#include "platform/EngineConfig.h"

using namespace kestal;

class InputTest : public ::testing::Test {
 protected:
  // InitInput runs once, not before each test, so a mapping changed by one test stays changed for
  // those that follow.
  static void SetUpTestSuite() {
    SDL_Init(SDL_INIT_EVENTS);
    EngineConfig config;
    config.players[0] = {"KEY_UP", "KEY_DOWN", "KEY_LEFT", "KEY_RIGHT", true, true};
    config.players[1] = {"KEY_W", "KEY_S", "KEY_Q", "KEY_F", true, false};
    config.players[3] = {"KEY_F1", "KEY_5", "KEY_4", "KEY_6", true, true};  // F1: not allowed
    InitInput(config);
  }
  // A key left queued by an earlier test would otherwise be the first one GetKey returns here.
  void SetUp() override { ClearKeyQueue(); }
};

// Contiguous host ranges keep their order, so 0x30 to 0x39 become 15 to 24. Host keys without a
// code of their own, such as 0x14, give 0 but are still queued.
TEST_F(InputTest, HostKeysTranslateToKeyCodes) {
  const std::pair<int, int> cases[] = {
      {0x1B, 1},  {0x70, 2},  {0x7B, 13}, {0xC0, 14}, {0x30, 15}, {0x39, 24}, {0xBD, 25},
      {0xBB, 26}, {0x08, 27}, {0x09, 28}, {0x41, 29}, {0x5A, 54}, {0x10, 55}, {0x11, 56},
      {0x12, 57}, {0x20, 58}, {0xDB, 59}, {0xDD, 60}, {0xBA, 61}, {0xDE, 62}, {0xBC, 63},
      {0xBE, 64}, {0xBF, 65}, {0xDC, 66}, {0x0D, 67}, {0x2D, 68}, {0x2E, 69}, {0x24, 70},
      {0x23, 71}, {0x21, 72}, {0x22, 73}, {0x26, 74}, {0x27, 75}, {0x28, 76}, {0x25, 77},
      {0x60, 78}, {0x69, 87}, {0x14, 0},  {0x00, 0},  {0xFF, 0},
  };
  for (const auto& [host, code] : cases) {
    OnKeyDown(host);
    // ASSERT leaves the test on failure, so GetKey is not called with nothing queued.
    ASSERT_TRUE(AreKeysLeft());
    EXPECT_EQ(GetKey(), code) << std::hex << host;
    OnKeyUp(host);
  }
}

// Two presses without a release queue code 29 twice, while the pressed state changes only at
// RefreshInput, for the release as well as the press. Codes outside the table, 300 and -1, read as
// not pressed.
TEST_F(InputTest, StateIsReadFromTheSnapshotAndRepeatsFillTheQueue) {
  OnKeyDown(0x41);
  OnKeyDown(0x41);  // auto-repeat
  EXPECT_FALSE(IsKeyPressed(29));  // not yet snapshotted
  RefreshInput();
  EXPECT_TRUE(IsKeyPressed(29));
  EXPECT_EQ(GetKey(), 29);
  EXPECT_EQ(GetKey(), 29);
  EXPECT_FALSE(AreKeysLeft());
  OnKeyUp(0x41);
  EXPECT_TRUE(IsKeyPressed(29));
  RefreshInput();
  EXPECT_FALSE(IsKeyPressed(29));
  EXPECT_FALSE(IsKeyPressed(300));
  EXPECT_FALSE(IsKeyPressed(-1));
  OnKeyDown(300);  // outside the host range: ignored
  EXPECT_FALSE(AreKeysLeft());
}

TEST_F(InputTest, KeyWithoutACodeIsCodeZero) {
  OnKeyDown(0x14);  // caps lock
  RefreshInput();
  EXPECT_TRUE(IsKeyPressed(0));
  EXPECT_EQ(GetKey(), 0);
  OnKeyUp(0x14);
  RefreshInput();
  EXPECT_FALSE(IsKeyPressed(0));
}

// Setting mouse button 3 has no effect, and queries for joysticks 5 and -1 give zero or false
// instead of failing.
TEST_F(InputTest, MouseAndJoysticksOutsideTheirRanges) {
  SetMouseButton(1, true);
  EXPECT_TRUE(IsMouseButtonPressed(1));
  SetMouseButton(1, false);
  EXPECT_FALSE(IsMouseButtonPressed(1));
  SetMouseButton(3, true);
  EXPECT_FALSE(IsMouseButtonPressed(3));
  EXPECT_EQ(GetJoystickX(5), 0.0);
  EXPECT_EQ(GetNumJoystickButtons(-1), 0);
  EXPECT_FALSE(IsJoystickButtonPressed(5, 0));
}

// Names become codes by the KeyNameToCode numbering: with KEY_A at 29, W is 29 + 22 = 51. A name
// it does not accept leaves -1 for that direction only. Player 2 is left out because the next test
// overwrites its mapping.
TEST_F(InputTest, PlayerMappingsStartFromTheConfigurationsKeyNames) {
  struct Case {
    int player, up, down, left, right;
    bool keyboard, joypad;
  };
  const Case cases[] = {
      {0, 74, 76, 77, 75, true, true},   // the arrows
      {1, 51, 47, 45, 34, true, false},  // W, S, Q, F
      {3, -1, 20, 19, 21, true, true},   // none, 5, 4, 6
  };
  for (const Case& c : cases) {
    const PlayerKeyMapping* p = GetPlayerKeyMapping(c.player);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((std::vector<int>{p->up, p->down, p->left, p->right}),
              (std::vector<int>{c.up, c.down, c.left, c.right}))
        << c.player;
    EXPECT_EQ(p->keyboard_allowed, c.keyboard) << c.player;
    EXPECT_EQ(p->joypad_allowed, c.joypad) << c.player;
  }
}

// The arguments after the player are up, down, left, right, keyboard and joypad, so left is 3.
// Setting player 4 is ignored, and reading a player out of range gives a null pointer.
TEST_F(InputTest, PlayerMappingsOnlyForPlayersZeroToThree) {
  SetPlayerKeyMapping(2, 1, 2, 3, 4, false, true);
  const PlayerKeyMapping* p = GetPlayerKeyMapping(2);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->left, 3);
  EXPECT_FALSE(p->keyboard_allowed);
  SetPlayerKeyMapping(4, 1, 2, 3, 4, false, true);
  EXPECT_EQ(GetPlayerKeyMapping(4), nullptr);
  EXPECT_EQ(GetPlayerKeyMapping(-1), nullptr);
}

// Shift picks the second character of a key, as 16 gives "!", but leaves the number pad alone: 78
// is "0" either way. Keys that type nothing, and codes outside the range, give an empty string.
TEST(KeyToText, TypedCharacters) {
  struct Case { int key; bool shift; const char* text; };
  const Case cases[] = {
      {14, false, "`"}, {14, true, "~"},   {15, false, "0"}, {15, true, ")"},  {16, true, "!"},
      {24, true, "("},  {25, true, "_"},   {26, false, "="}, {26, true, "+"},  {29, false, "a"},
      {54, true, "Z"},  {58, true, " "},   {59, true, "{"},  {60, false, "]"}, {61, true, ":"},
      {62, true, "\""}, {62, false, "'"},  {63, true, "<"},  {64, false, "."}, {65, true, "?"},
      {66, false, "\\"}, {66, true, "|"},  {78, true, "0"},  {87, false, "9"}, {67, false, ""},
      {1, true, ""},    {0, false, ""},    {88, false, ""},  {-1, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyToText(c.key, c.shift), c.text) << c.key << c.shift;
}

// The configuration program's listing: a device the mapping database knows
// (here from the base directory's gamecontrollerdb.txt) and one it does not.
TEST(JoystickListing, NamesEachDeviceWithItsGuidAndWhetherItIsMapped) {
  kestal::test::ScratchDir base;
  // SDL writes the vendor low byte first, so 0x4321 appears as 2143 in the GUID, followed by
  // product 1 as 0100. The platform field limits the mapping to Linux.
  const char* mapping = "ff000000214300000100000000007600,Listed,a:b0,b:b1,platform:Linux,\n";
  base.write("gamecontrollerdb.txt", std::vector<uint8_t>(mapping, mapping + strlen(mapping)));
  setenv("KESTAL_DIRECTORY", base.path().c_str(), 1);
  // SDL drops joystick events while the program has no focused window, as here, unless this hint
  // is set.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  std::vector<int> attached;
  for (Uint16 vendor : {0x4321, 0x5555}) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.naxes = 2;
    desc.nbuttons = 2;
    desc.vendor_id = vendor;
    desc.product_id = 1;
    desc.name = vendor == 0x4321 ? "Known stick" : "Other stick";
    attached.push_back(SDL_JoystickAttachVirtualEx(&desc));
  }
  // The mapping file, the variable that leads to it and both devices have to be in place before
  // this call.
  ASSERT_TRUE(OpenJoysticks());
  const std::vector<std::string> lines = DescribeJoysticks();
  ASSERT_EQ(lines.size(), 2u);
  // The four digits after ff00 are left out of both checks: SDL may put a checksum of the device
  // name there, where the mapping line has zeros.
  EXPECT_EQ(lines[0].rfind("0: Known stick [ff00", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("214300000100000000007600] mapped"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("] no mapping"), std::string::npos) << lines[1];
  EXPECT_EQ(GetNumJoysticks(), 2);
  EXPECT_EQ(GetNumJoystickButtons(0), 2);
  CloseJoysticks();
  // Detaching shifts later device indexes down, so the loop runs from the last to the first; going
  // upwards, index 1 would be gone after 0 was detached.
  for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) SDL_JoystickDetachVirtual(i);
  unsetenv("KESTAL_DIRECTORY");
}
