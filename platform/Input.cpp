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
#include "platform/Window.h"

namespace kestal {
namespace {

struct Joystick {
  SDL_Joystick* device = nullptr;  // null for a replay's or a script's
  int x_min = -32768, x_max = 32767, y_min = -32768, y_max = 32767;
  int buttons = 0;
  int raw_x = 0, raw_y = 0;
  float x = 0, y = 0;
  uint32_t button_bits = 0;
};

struct InputState {
  int translation[256] = {};
  bool live[256] = {};
  bool snapshot[256] = {};
  std::deque<int> queue;
  int mouse_x = 0, mouse_y = 0;
  bool mouse_buttons[3] = {};
  std::vector<Joystick> joysticks;
  PlayerKeyMapping players[4];
};

InputState& State() {
  static InputState state;
  return state;
}

void BuildTranslationTable(int table[256]) {
  for (int i = 0; i < 256; ++i) table[i] = kNoKey;
  for (const KeyInfo& key : kKeys) table[key.host_key] = key.code;
}

void OpenJoysticks() {
  auto& joysticks = State().joysticks;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
  // Joysticks are polled: their events would only use up the four messages
  // a pump handles, ahead of the keys.
  SDL_JoystickEventState(SDL_IGNORE);
  int slots = SDL_NumJoysticks();
  for (int id = 0; id < slots && id < 2; ++id) {
    Joystick stick;
    stick.device = SDL_JoystickOpen(id);
    if (!stick.device) continue;
    stick.buttons = SDL_JoystickNumButtons(stick.device);
    joysticks.push_back(stick);
  }
}

std::vector<JoystickReading> Readings() {
  std::vector<JoystickReading> readings;
  for (const Joystick& j : State().joysticks)
    readings.push_back({j.buttons, j.raw_x, j.raw_y, j.button_bits});
  return readings;
}

void Apply(const std::vector<JoystickReading>& readings) {
  auto& sticks = State().joysticks;
  sticks.resize(readings.size());
  auto scale = [](int raw, int lo, int hi) {
    return float(double(unsigned(raw - lo)) / double(hi - lo) * 2.0 - 1.0);
  };
  for (size_t i = 0; i < readings.size(); ++i) {
    Joystick& j = sticks[i];
    j.buttons = readings[i].buttons;
    j.raw_x = readings[i].x;
    j.raw_y = readings[i].y;
    j.x = scale(j.raw_x, j.x_min, j.x_max);
    j.y = scale(j.raw_y, j.y_min, j.y_max);
    j.button_bits = readings[i].bits;
  }
}

void PollDevices() {
  if (State().joysticks.empty()) return;
  SDL_JoystickUpdate();
  for (Joystick& j : State().joysticks) {
    if (!j.device) continue;
    j.raw_x = SDL_JoystickGetAxis(j.device, 0);
    j.raw_y = SDL_JoystickGetAxis(j.device, 1);
    j.button_bits = 0;
    for (int b = 0; b < j.buttons && b < 32; ++b)
      if (SDL_JoystickGetButton(j.device, b)) j.button_bits |= 1u << b;
  }
}

// A recorded run notes each poll, a replayed or scripted one is given it.
void PollJoysticks() {
  if (!outside::Feeds()) PollDevices();
  if (!outside::Active()) return Apply(Readings());
  std::vector<JoystickReading> readings = Readings();
  outside::PollJoysticks(readings);
  Apply(readings);
}

const Joystick* FindJoystick(int index) {
  const auto& joysticks = State().joysticks;
  return index >= 0 && index < int(joysticks.size()) ? &joysticks[index] : nullptr;
}

}  // namespace

bool InitInput(const EngineConfig& config) {
  BuildTranslationTable(State().translation);
  OpenJoysticks();
  for (int player = 0; player < 4; ++player) {
    const PlayerKeyNames& p = config.players[player];
    SetPlayerKeyMapping(player, KeyNameToCode(p.up), KeyNameToCode(p.down), KeyNameToCode(p.left),
                        KeyNameToCode(p.right), p.keyboard_allowed, p.joypad_allowed);
  }
  return true;
}

bool CloseInput() { return true; }

void OnKeyDown(int host_key) {
  if (host_key < 0 || host_key > 255) return;
  int key = State().translation[host_key];
  State().live[key] = true;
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
  PumpMessages();
  std::copy(std::begin(State().live), std::end(State().live), std::begin(State().snapshot));
  PollJoysticks();
}

bool IsKeyPressed(int key) {
  PumpMessages();
  return key >= 0 && key < 256 && State().snapshot[key];
}

void GetKeyStates(int states[256]) {
  PumpMessages();
  for (int i = 0; i < 256; ++i) states[i] = State().snapshot[i] ? 1 : 0;
}

bool AreKeysLeft() {
  PumpMessages();
  return !State().queue.empty();
}

int GetKey() {
  while (State().queue.empty()) {
    PumpMessages();
    if (State().queue.empty() && !outside::Feeds()) SDL_Delay(1);
  }
  int key = State().queue.front();
  State().queue.pop_front();
  return key;
}

void ClearKeyQueue() { State().queue.clear(); }

int GetMouseX() { return State().mouse_x; }
int GetMouseY() { return State().mouse_y; }

void SetMousePosition(int x, int y) {
  if (SDL_Window* window = MainWindow()) SDL_WarpMouseInWindow(window, x, y);
}

bool IsMouseButtonPressed(int button) {
  return button >= 0 && button < 3 && State().mouse_buttons[button];
}

void GetJoystickReadings(std::vector<JoystickReading>& readings) { readings = Readings(); }

void SetJoystickReadings(const std::vector<JoystickReading>& readings) {
  for (Joystick& j : State().joysticks)
    if (j.device) SDL_JoystickClose(j.device);
  State().joysticks.clear();
  Apply(readings);
}

int GetNumJoysticks() { return int(State().joysticks.size()); }

double GetJoystickX(int index) {
  const Joystick* j = FindJoystick(index);
  return j ? j->x : 0.0;
}

double GetJoystickY(int index) {
  const Joystick* j = FindJoystick(index);
  return j ? j->y : 0.0;
}

int GetNumJoystickButtons(int index) {
  const Joystick* j = FindJoystick(index);
  return j ? j->buttons : 0;
}

bool IsJoystickButtonPressed(int index, int button) {
  const Joystick* j = FindJoystick(index);
  return j && (j->button_bits >> (unsigned(button) % 32)) & 1;
}

void SetPlayerKeyMapping(int player, int up, int down, int left, int right, bool keyboard_allowed,
                         bool joypad_allowed) {
  if (player < 0 || player > 3) return;
  State().players[player] = {up, down, left, right, keyboard_allowed, joypad_allowed};
}

const PlayerKeyMapping* GetPlayerKeyMapping(int player) {
  return player >= 0 && player <= 3 ? &State().players[player] : nullptr;
}

std::string KeyToText(int key, bool shift) {
  static const char kShiftedDigits[] = ")!@#$%^&*(";
  if (key >= KEY_0 && key <= KEY_9)
    return std::string(1, shift ? kShiftedDigits[key - KEY_0] : char('0' + key - KEY_0));
  if (key >= KEY_A && key <= KEY_Z) return std::string(1, char((shift ? 'A' : 'a') + key - KEY_A));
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
