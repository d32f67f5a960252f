// Input functions: the key queue, key states, mouse and joysticks.
#include "platform/Input.h"

#include "platform/Window.h"
#include "script/Args.h"

namespace kestal {
namespace {

void ksAreKeysLeft(Call& c) {
  PumpMessages();
  c.ReturnBool(AreKeysLeft());
}

void ksGetKey(Call& c) { c.ReturnInt(GetKey()); }

void ksIsKeyPressed(Call& c) {
  if (!c.AtLeast(1)) return;
  const int key = c.Int(0);
  if (!c.ok()) return;
  RefreshInput();
  c.ReturnBool(key >= 0 && key < 256 && IsKeyPressed(key));
}

void ksIsAnyKeyPressed(Call& c) {
  RefreshInput();
  int states[256] = {};
  GetKeyStates(states);
  bool any = false;
  for (int state : states) any = any || state != 0;
  c.ReturnBool(any);
}

void ksGetKeyString(Call& c) {
  if (!c.AtLeast(2)) return;
  const int key = c.Int(0);
  const bool shift = c.Bool(1);
  if (!c.ok()) return;
  c.ReturnString(KeyToText(key, shift));
}

void ksSetMousePosition(Call& c) {
  if (!c.AtLeast(2)) return;
  const int x = c.Int(0), y = c.Int(1);
  if (!c.ok()) return;
  SetMousePosition(x, y);
}

void ksGetMouseX(Call& c) { c.ReturnInt(GetMouseX()); }
void ksGetMouseY(Call& c) { c.ReturnInt(GetMouseY()); }

// The result is the integer 1 or 0, not a boolean.
void ksIsMouseButtonPressed(Call& c) {
  if (!c.AtLeast(1)) return;
  const int button = c.Int(0);
  if (!c.ok()) return;
  if (button < 0 || button > 2) return c.Error("Invalid mouse button");
  c.ReturnInt(IsMouseButtonPressed(button) ? 1 : 0);
}

void ksGetNumJoysticks(Call& c) { c.ReturnInt(GetNumJoysticks()); }

bool ValidJoystick(int index) { return index >= 0 && index < GetNumJoysticks(); }

void ksGetJoystickX(Call& c) {
  if (!c.AtLeast(1)) return;
  const int index = c.Int(0);
  if (!c.ok()) return;
  RefreshInput();
  c.ReturnDouble(ValidJoystick(index) ? GetJoystickX(index) : 0.0);
}

void ksGetJoystickY(Call& c) {
  if (!c.AtLeast(1)) return;
  const int index = c.Int(0);
  if (!c.ok()) return;
  RefreshInput();
  c.ReturnDouble(ValidJoystick(index) ? GetJoystickY(index) : 0.0);
}

void ksGetNumJoystickButtons(Call& c) {
  if (!c.AtLeast(1)) return;
  const int index = c.Int(0);
  if (!c.ok()) return;
  c.ReturnInt(ValidJoystick(index) ? GetNumJoystickButtons(index) : 0);
}

void ksIsJoystickButtonPressed(Call& c) {
  if (!c.AtLeast(2)) return;
  const int index = c.Int(0), button = c.Int(1);
  if (!c.ok()) return;
  RefreshInput();
  c.ReturnBool(ValidJoystick(index) && IsJoystickButtonPressed(index, button));
}

const NativeSpec kInputFunctions[] = {
    {"AreKeysLeft", Native<ksAreKeysLeft>, 0},
    {"GetKey", Native<ksGetKey>, 0},
    {"IsKeyPressed", Native<ksIsKeyPressed>, 1},
    {"IsAnyKeyPressed", Native<ksIsAnyKeyPressed>, 0},
    {"GetKeyString", Native<ksGetKeyString>, 2},
    {"SetMousePosition", Native<ksSetMousePosition>, 2},
    {"GetMouseX", Native<ksGetMouseX>, 0},
    {"GetMouseY", Native<ksGetMouseY>, 0},
    {"IsMouseButtonPressed", Native<ksIsMouseButtonPressed>, 1},
    {"GetNumJoysticks", Native<ksGetNumJoysticks>, 0},
    {"GetJoystickX", Native<ksGetJoystickX>, 1},
    {"GetJoystickY", Native<ksGetJoystickY>, 1},
    {"GetNumJoystickButtons", Native<ksGetNumJoystickButtons>, 1},
    {"IsJoystickButtonPressed", Native<ksIsJoystickButtonPressed>, 2},
};

}  // namespace

bool RegisterInputFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kInputFunctions);
}

}  // namespace kestal
