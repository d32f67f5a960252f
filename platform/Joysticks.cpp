// Joysticks: up to four, in slots 0 to 3 that scripts and the map engine
// know as joystick indexes. A device SDL's game controller layer has a
// mapping for (its built-in ones, gamecontrollerdb.txt in the base directory
// and in the user's configuration directory, SDL_GAMECONTROLLERCONFIG) reads
// by position: buttons in SDL's order (0 the bottom face button, 1 the right
// one, 2 the left one, 3 the top one, ... 11 to 14 the d-pad), the left stick
// and the d-pad as the x and y axes. Any other device keeps its own numbers:
// its buttons, and its axes 0 and 1.
//
// Devices come and go while the engine runs: a new one takes the first free
// slot and a removed one frees its slot, the others keeping theirs. Every
// change arrives through the window's event handling (Window.cpp), which
// calls the On* functions; RefreshInput takes the snapshot scripts read. A
// replay or an input script gives the snapshots instead, to slots with no
// device.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "files/Directory.h"
#include "files/UserDirectories.h"
#include "platform/Input.h"

namespace kestal {
namespace {

constexpr int kSlots = 4;
constexpr int kAxisMin = -32768, kAxisMax = 32767;

struct Pad {
  SDL_Joystick* joystick = nullptr;  // null: the slot is free
  SDL_GameController* controller = nullptr;  // null: read raw
  SDL_JoystickID instance = -1;
  int buttons = 0;
  int axis_x = 0, axis_y = 0;  // live, raw units
  uint32_t live_bits = 0;
  float x = 0, y = 0;  // the snapshot
  int snap_x = 0, snap_y = 0;  // the snapshot in raw units, as a recording holds it
  uint32_t bits = 0;
  bool given = false;  // a replay's or a script's, with no device
};

bool Present(const Pad& pad) { return pad.joystick || pad.given; }

std::array<Pad, kSlots>& Slots() {
  static std::array<Pad, kSlots> slots;
  return slots;
}

Pad* FindPad(SDL_JoystickID instance) {
  for (Pad& pad : Slots())
    if (pad.joystick && pad.instance == instance) return &pad;
  return nullptr;
}

const Pad* PadAt(int index) {
  return index >= 0 && index < kSlots && Present(Slots()[size_t(index)])
             ? &Slots()[size_t(index)]
             : nullptr;
}

float Scale(int raw) {
  return float(double(unsigned(raw - kAxisMin)) / double(kAxisMax - kAxisMin) * 2.0 - 1.0);
}

void SetBit(uint32_t& bits, int bit, bool on) {
  if (bit < 0 || bit >= 32) return;
  bits = on ? bits | (1u << bit) : bits & ~(1u << bit);
}

// A mapped pad's buttons run up to the last one it has.
int ControllerButtons(SDL_GameController* controller) {
  int count = 0;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (SDL_GameControllerHasButton(controller, SDL_GameControllerButton(b))) count = b + 1;
  return count;
}

// Opens device index into pad, reading its state as it is now.
bool Open(int index, Pad& pad) {
  pad = Pad();
  if (SDL_IsGameController(index)) {
    pad.controller = SDL_GameControllerOpen(index);
    if (!pad.controller) return false;
    pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
    pad.buttons = ControllerButtons(pad.controller);
    pad.axis_x = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    pad.axis_y = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
    for (int b = 0; b < pad.buttons; ++b)
      SetBit(pad.live_bits, b,
             SDL_GameControllerGetButton(pad.controller, SDL_GameControllerButton(b)));
  } else {
    pad.joystick = SDL_JoystickOpen(index);
    if (!pad.joystick) return false;
    pad.buttons = SDL_JoystickNumButtons(pad.joystick);
    if (SDL_JoystickNumAxes(pad.joystick) > 0) pad.axis_x = SDL_JoystickGetAxis(pad.joystick, 0);
    if (SDL_JoystickNumAxes(pad.joystick) > 1) pad.axis_y = SDL_JoystickGetAxis(pad.joystick, 1);
    for (int b = 0; b < pad.buttons && b < 32; ++b)
      SetBit(pad.live_bits, b, SDL_JoystickGetButton(pad.joystick, b));
  }
  pad.instance = SDL_JoystickInstanceID(pad.joystick);
  return true;
}

void Close(Pad& pad) {
  if (pad.controller)
    SDL_GameControllerClose(pad.controller);
  else if (pad.joystick)
    SDL_JoystickClose(pad.joystick);
  pad = Pad();
}

// The snapshot position of one axis in raw units; a mapped pad's d-pad
// overrides its stick.
int AxisPosition(const Pad& pad, int raw, int minus_button, int plus_button) {
  if (pad.controller) {
    if (pad.live_bits & (1u << minus_button)) return kAxisMin;
    if (pad.live_bits & (1u << plus_button)) return kAxisMax;
  }
  return raw;
}

void LoadMappings(const std::string& directory) {
  if (!directory.empty())
    SDL_GameControllerAddMappingsFromFile((directory + "/gamecontrollerdb.txt").c_str());
}

}  // namespace

bool OpenJoysticks() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  // SDL_GAMECONTROLLERCONFIG outranks both files; the user's file, read
  // last, replaces the base directory's mapping of the same device.
  LoadMappings(GetBaseDirectory());
  LoadMappings(UserConfigDirectory());
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OnJoystickAdded(i);
  return true;
}

void CloseJoysticks() {
  for (Pad& pad : Slots()) Close(pad);
}

void OnJoystickAdded(int device_index) {
  if (FindPad(SDL_JoystickGetDeviceInstanceID(device_index))) return;  // already open
  for (Pad& pad : Slots()) {
    if (pad.joystick) continue;
    if (!Open(device_index, pad)) pad = Pad();
    return;
  }
}

void OnJoystickRemoved(int instance) {
  Pad* pad = FindPad(instance);
  if (!pad) return;
  Close(*pad);
  // A device that found every slot taken may take this one.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OnJoystickAdded(i);
}

void OnJoystickAxis(int instance, int axis, int value) {
  Pad* pad = FindPad(instance);
  if (!pad || pad->controller) return;
  if (axis == 0) pad->axis_x = value;
  if (axis == 1) pad->axis_y = value;
}

void OnJoystickButton(int instance, int button, bool down) {
  Pad* pad = FindPad(instance);
  if (pad && !pad->controller) SetBit(pad->live_bits, button, down);
}

void OnControllerAxis(int instance, int axis, int value) {
  Pad* pad = FindPad(instance);
  if (!pad || !pad->controller) return;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) pad->axis_x = value;
  if (axis == SDL_CONTROLLER_AXIS_LEFTY) pad->axis_y = value;
}

void OnControllerButton(int instance, int button, bool down) {
  Pad* pad = FindPad(instance);
  if (pad && pad->controller) SetBit(pad->live_bits, button, down);
}

void SnapshotJoysticks() {
  for (Pad& pad : Slots()) {
    if (!pad.joystick) continue;
    pad.snap_x = AxisPosition(pad, pad.axis_x, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                              SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pad.snap_y = AxisPosition(pad, pad.axis_y, SDL_CONTROLLER_BUTTON_DPAD_UP,
                              SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad.x = Scale(pad.snap_x);
    pad.y = Scale(pad.snap_y);
    pad.bits = pad.live_bits;
  }
}

void GetJoystickReadings(std::vector<JoystickReading>& readings) {
  readings.assign(size_t(GetNumJoysticks()), JoystickReading{});
  for (size_t i = 0; i < readings.size(); ++i) {
    const Pad& pad = Slots()[i];
    if (Present(pad))
      readings[i] = {pad.buttons, pad.snap_x, pad.snap_y, pad.bits, true};
    else
      readings[i].present = false;
  }
}

void SetJoystickReadings(const std::vector<JoystickReading>& readings) {
  for (size_t i = 0; i < Slots().size(); ++i) {
    Pad& pad = Slots()[i];
    if (pad.joystick) Close(pad);
    pad = Pad();
    if (i >= readings.size() || !readings[i].present) continue;
    const JoystickReading& r = readings[i];
    pad.given = true;
    pad.buttons = r.buttons;
    pad.snap_x = r.x, pad.snap_y = r.y;
    pad.x = Scale(r.x), pad.y = Scale(r.y);
    pad.bits = pad.live_bits = r.bits;
  }
}

int GetNumJoysticks() {
  int count = 0;
  for (int i = 0; i < kSlots; ++i)
    if (Present(Slots()[size_t(i)])) count = i + 1;
  return count;
}

double GetJoystickX(int index) {
  const Pad* pad = PadAt(index);
  return pad ? pad->x : 0.0;
}

double GetJoystickY(int index) {
  const Pad* pad = PadAt(index);
  return pad ? pad->y : 0.0;
}

int GetNumJoystickButtons(int index) {
  const Pad* pad = PadAt(index);
  return pad ? pad->buttons : 0;
}

bool IsJoystickButtonPressed(int index, int button) {
  const Pad* pad = PadAt(index);
  return pad && (pad->bits >> (unsigned(button) % 32)) & 1;
}

std::vector<std::string> DescribeJoysticks() {
  std::vector<std::string> lines;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
    const char* name = SDL_JoystickNameForIndex(i);
    std::string line = std::to_string(i) + ": " + (name ? name : "(no name)") + " [" + guid + "] ";
    line += SDL_IsGameController(i) ? "mapped: buttons and axes by position"
                                    : "no mapping: its own button and axis numbers";
    if (i >= kSlots) line += " (not read: four at most)";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace kestal
