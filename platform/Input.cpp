// Input state: host key codes arrive through OnKeyDown/OnKeyUp, are turned
// into engine key codes by a 256-entry table, and are kept as a live state, a
// snapshot (what queries read) and a first-in-first-out queue of presses.
#include "platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <vector>

#include "platform/Window.h"

namespace kestal {
namespace {

struct Joystick {
  SDL_Joystick* device = nullptr;
  int x_min = -32768, x_max = 32767, y_min = -32768, y_max = 32767;
  int buttons = 0;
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

// Host virtual-key code of each key code, from KEY_ESCAPE (1) to KEY_NUM_9 (87).
void BuildTranslationTable(int table[256]) {
  for (int i = 0; i < 256; ++i) table[i] = 0;
  auto range = [&](int first_code, int first_host, int count) {
    for (int i = 0; i < count; ++i) table[first_host + i] = first_code + i;
  };
  table[0x1B] = 1;
  range(2, 0x70, 12);  // F1..F12
  table[0xC0] = 14;
  range(15, 0x30, 10);  // 0..9
  table[0xBD] = 25, table[0xBB] = 26, table[0x08] = 27, table[0x09] = 28;
  range(29, 0x41, 26);  // A..Z
  table[0x10] = 55, table[0x11] = 56, table[0x12] = 57, table[0x20] = 58;
  table[0xDB] = 59, table[0xDD] = 60, table[0xBA] = 61, table[0xDE] = 62;
  table[0xBC] = 63, table[0xBE] = 64, table[0xBF] = 65, table[0xDC] = 66;
  table[0x0D] = 67;
  table[0x2D] = 68, table[0x2E] = 69, table[0x24] = 70, table[0x23] = 71;
  table[0x21] = 72, table[0x22] = 73;
  table[0x26] = 74, table[0x27] = 75, table[0x28] = 76, table[0x25] = 77;
  range(78, 0x60, 10);  // number pad 0..9
}

void OpenJoysticks() {
  auto& joysticks = State().joysticks;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
  int slots = SDL_NumJoysticks();
  for (int id = 0; id < slots && id < 2; ++id) {
    Joystick stick;
    stick.device = SDL_JoystickOpen(id);
    if (!stick.device) continue;
    stick.buttons = SDL_JoystickNumButtons(stick.device);
    joysticks.push_back(stick);
  }
}

void PollJoysticks() {
  if (State().joysticks.empty()) return;
  SDL_JoystickUpdate();
  for (Joystick& j : State().joysticks) {
    auto scale = [](int raw, int lo, int hi) {
      return float(double(unsigned(raw - lo)) / double(hi - lo) * 2.0 - 1.0);
    };
    j.x = scale(SDL_JoystickGetAxis(j.device, 0), j.x_min, j.x_max);
    j.y = scale(SDL_JoystickGetAxis(j.device, 1), j.y_min, j.y_max);
    j.button_bits = 0;
    for (int b = 0; b < j.buttons && b < 32; ++b)
      if (SDL_JoystickGetButton(j.device, b)) j.button_bits |= 1u << b;
  }
}

const Joystick* FindJoystick(int index) {
  const auto& joysticks = State().joysticks;
  return index >= 0 && index < int(joysticks.size()) ? &joysticks[index] : nullptr;
}

}  // namespace

bool InitInput() {
  BuildTranslationTable(State().translation);
  OpenJoysticks();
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
    if (State().queue.empty()) SDL_Delay(1);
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
  if (key >= 15 && key <= 24)
    return std::string(1, shift ? kShiftedDigits[key - 15] : char('0' + key - 15));
  if (key >= 29 && key <= 54) return std::string(1, char((shift ? 'A' : 'a') + key - 29));
  if (key >= 78 && key <= 87) return std::string(1, char('0' + key - 78));
  static const struct {
    int key;
    char plain, shifted;
  } kSymbols[] = {
      {14, '`', '~'}, {25, '-', '_'}, {26, '=', '+'}, {58, ' ', ' '},
      {59, '[', '{'}, {60, ']', '}'}, {61, ';', ':'}, {62, '\'', '"'},
      {63, ',', '<'}, {64, '.', '>'}, {65, '/', '?'}, {66, '\\', '|'},
  };
  for (const auto& s : kSymbols)
    if (s.key == key) return std::string(1, shift ? s.shifted : s.plain);
  return "";
}

}  // namespace kestal
