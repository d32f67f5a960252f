// Input state: host key codes arrive through OnKeyDown/OnKeyUp, are turned
// into engine key codes by a 256-entry table built from platform/KeyCodes.h,
// and are kept as a live state, a snapshot (what queries read) and a
// first-in-first-out queue of presses.
#include "platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <vector>

#include "platform/EngineConfig.h"
#include "platform/KeyCodes.h"
#include "platform/Outside.h"
#include "platform/RunawayGuard.h"
#include "platform/Window.h"

namespace kestal {
namespace {

// Joins the events reported by the window's handling to the queries a script makes. Host codes
// index translation; engine key codes index live and snapshot. Events change live and queue at
// once, but only RefreshInput copies live to snapshot, so key-state queries give steady answers
// between refreshes even though they pump messages, while AreKeysLeft and GetKey see new presses
// straight away. InitInput has to run before key events arrive, because it builds the translation
// table.
struct InputState {
  int translation[256] = {};
  bool live[256] = {};
  bool snapshot[256] = {};
  std::deque<int> queue;
  int mouse_x = 0, mouse_y = 0;
  bool mouse_buttons[3] = {};
  PlayerKeyMapping players[4];
};

InputState& State() {
  static InputState state;
  return state;
}

void BuildTranslationTable(int table[256]) {
  for (int i = 0; i < 256; ++i) table[i] = kNoKey;
  // Host codes without an entry keep kNoKey; if two entries share a host code, the later one wins.
  for (const KeyInfo& key : kKeys) table[key.host_key] = key.code;
}

// A script that asks for input waits on the player, which the runaway
// guard does not count against it.
void QueryInput() {
  NoteEngineContact();
  PumpMessages();
}

// A recorded run notes each snapshot of the joysticks, a replayed or
// scripted one is given it.
void SnapshotAllJoysticks() {
  // The devices are not read while readings are fed from outside. The fed readings are stored
  // last, so that later joystick queries return them.
  if (!outside::Feeds()) SnapshotJoysticks();
  if (!outside::Active()) return;
  std::vector<JoystickReading> readings;
  GetJoystickReadings(readings);
  outside::PollJoysticks(readings);
  if (outside::Feeds()) SetJoystickReadings(readings);
}

}  // namespace

bool InitInput(const EngineConfig& config) {
  BuildTranslationTable(State().translation);
  OpenJoysticks();  // without a joystick subsystem there are none
  for (int player = 0; player < 4; ++player) {
    const PlayerKeyNames& p = config.players[player];
    // A name that KeyNameToCode rejects is stored as -1, for which IsKeyPressed answers false.
    SetPlayerKeyMapping(player, KeyNameToCode(p.up), KeyNameToCode(p.down), KeyNameToCode(p.left),
                        KeyNameToCode(p.right), p.keyboard_allowed, p.joypad_allowed);
  }
  return true;
}

bool CloseInput() {
  CloseJoysticks();
  return true;
}

void OnKeyDown(int host_key) {
  if (host_key < 0 || host_key > 255) return;
  int key = State().translation[host_key];
  State().live[key] = true;
  // Each call adds an entry, and OnKeyUp removes none. A key tapped between two refreshes
  // therefore never shows in the snapshot but still reaches GetKey.
  State().queue.push_back(key);
}

void OnKeyUp(int host_key) {
  if (host_key < 0 || host_key > 255) return;
  State().live[State().translation[host_key]] = false;
}

void StoreMousePosition(int x, int y) { State().mouse_x = x, State().mouse_y = y; }

void SetMouseButton(int button, bool pressed) {
  if (button >= 0 && button < 3) State().mouse_buttons[button] = pressed;
}

void RefreshInput() {
  QueryInput();
  // Pumping comes first so that events already waiting are in the live state when it is copied.
  std::copy(std::begin(State().live), std::end(State().live), std::begin(State().snapshot));
  SnapshotAllJoysticks();
}

bool IsKeyPressed(int key) {
  QueryInput();
  return key >= 0 && key < 256 && State().snapshot[key];
}

void GetKeyStates(int states[256]) {
  QueryInput();
  for (int i = 0; i < 256; ++i) states[i] = State().snapshot[i] ? 1 : 0;
}

bool AreKeysLeft() {
  QueryInput();
  return !State().queue.empty();
}

int GetKey() {
  while (State().queue.empty()) {
    // Tested on each pass, or a stopped script would wait here until a key came. A press already
    // queued is returned without this test.
    if (GameStopRequested()) return 0;  // the script is being stopped
    QueryInput();
    // Sleeps a millisecond to avoid spinning, but not if the pump has just brought a key or input
    // is fed from outside.
    if (State().queue.empty() && !outside::Feeds()) SDL_Delay(1);
  }
  int key = State().queue.front();
  State().queue.pop_front();
  return key;
}

void ClearKeyQueue() { State().queue.clear(); }

// The mouse has no snapshot: these return the last stored position, without pumping messages.
int GetMouseX() { return State().mouse_x; }
int GetMouseY() { return State().mouse_y; }

void SetMousePosition(int x, int y) {
  if (SDL_Window* window = MainWindow()) SDL_WarpMouseInWindow(window, x, y);
}

bool IsMouseButtonPressed(int button) {
  return button >= 0 && button < 3 && State().mouse_buttons[button];
}

void SetPlayerKeyMapping(int player, int up, int down, int left, int right, bool keyboard_allowed,
                         bool joypad_allowed) {
  if (player < 0 || player > 3) return;
  State().players[player] = {up, down, left, right, keyboard_allowed, joypad_allowed};
}

const PlayerKeyMapping* GetPlayerKeyMapping(int player) {
  // Points into the shared state, so a later SetPlayerKeyMapping for that player shows through the
  // same pointer.
  return player >= 0 && player <= 3 ? &State().players[player] : nullptr;
}

std::string KeyToText(int key, bool shift) {
  // Indexed by digit, hence the parenthesis of key 0 comes first: shifted KEY_2 takes index 2, the
  // at sign.
  static const char kShiftedDigits[] = ")!@#$%^&*(";
  if (key >= KEY_0 && key <= KEY_9)
    return std::string(1, shift ? kShiftedDigits[key - KEY_0] : char('0' + key - KEY_0));
  if (key >= KEY_A && key <= KEY_Z) return std::string(1, char((shift ? 'A' : 'a') + key - KEY_A));
  // Number pad digits ignore shift.
  if (key >= KEY_NUM_0 && key <= KEY_NUM_9) return std::string(1, char('0' + key - KEY_NUM_0));
  static const struct {
    KeyCode key;
    char plain, shifted;
  } kSymbols[] = {
      {KEY_TILDE, '`', '~'},     {KEY_MINUS, '-', '_'},       {KEY_EQUALS, '=', '+'},
      {KEY_SPACE, ' ', ' '},     {KEY_OPENBRACE, '[', '{'},   {KEY_CLOSEBRACE, ']', '}'},
      {KEY_SEMICOLON, ';', ':'}, {KEY_APOSTROPHE, '\'', '"'}, {KEY_COMMA, ',', '<'},
      {KEY_PERIOD, '.', '>'},    {KEY_SLASH, '/', '?'},       {KEY_BACKSLASH, '\\', '|'},
  };
  for (const auto& s : kSymbols)
    if (s.key == key) return std::string(1, shift ? s.shifted : s.plain);
  return "";
}

}  // namespace kestal
