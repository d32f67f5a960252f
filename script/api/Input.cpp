// Input functions: the key queue, key states, mouse and joysticks.
#include "platform/Input.h"

#include "platform/Window.h"
#include "script/Args.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// The messages are pumped before the queue is asked, so a script that loops on this function alone
// still sees key presses that arrive meanwhile.
void ksAreKeysLeft(Call& c) {
  PumpMessages();
  c.ReturnBool(AreKeysLeft());
}

// The call blocks the script until there is a key to take; a script that must not wait asks
// AreKeysLeft first.
void ksGetKey(Call& c) { c.ReturnInt(GetKey()); }

void ksIsKeyPressed(Call& c) {
  if (!c.AtLeast(1)) return;
  const int key = c.Int(0);
  if (!c.ok()) return;
  RefreshInput();
  // The range test comes first and short-circuits, so a code such as -1 or 256 gives false without
  // reaching the platform call, and raises no script error.
  c.ReturnBool(key >= 0 && key < 256 && IsKeyPressed(key));
}

void ksIsAnyKeyPressed(Call& c) {
  RefreshInput();
  int states[256] = {};
  // The array has one entry for each key code that IsKeyPressed accepts, 0 to 255. It starts
  // zeroed, and one nonzero entry is enough to make the result true.
  GetKeyStates(states);
  bool any = false;
  for (int state : states) any = any || state != 0;
  c.ReturnBool(any);
}

void ksGetKeyString(Call& c) {
  if (!c.AtLeast(2)) return;
  const int key = c.Int(0);
  const bool shift = c.Bool(1);
  // Both conversions run before this single check; a failed one ends the native here, before its
  // value is used.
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
  // Unlike an unknown key or joystick, a button outside 0 to 2 is a script error: 3 or -1 stops
  // here and no state is read.
  if (button < 0 || button > 2) return c.Error("Invalid mouse button");
  c.ReturnInt(IsMouseButtonPressed(button) ? 1 : 0);
}

void ksGetNumJoysticks(Call& c) { c.ReturnInt(GetNumJoysticks()); }

// A range test against the current count: with a count of 2, indexes 0 and 1 pass while -1 and 2
// do not. The count follows the highest index in use, so a lower index whose joystick is unplugged
// still passes.
bool ValidJoystick(int index) { return index >= 0 && index < GetNumJoysticks(); }

void ksGetJoystickX(Call& c) {
  if (!c.AtLeast(1)) return;
  const int index = c.Int(0);
  if (!c.ok()) return;
  // The refresh comes before both the index test and the axis read, so the two work on the same
  // fresh state.
  RefreshInput();
  // An index out of range reads as 0.0, the same as a centred stick, so scripts can poll a
  // joystick that is not there without an error.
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
  // An index out of range has 0 buttons, so a script's loop over the buttons simply does not run.
  c.ReturnInt(ValidJoystick(index) ? GetNumJoystickButtons(index) : 0);
}

void ksIsJoystickButtonPressed(Call& c) {
  if (!c.AtLeast(2)) return;
  const int index = c.Int(0), button = c.Int(1);
  if (!c.ok()) return;
  RefreshInput();
  // The index is tested first, so the platform is asked about the button only for a joystick
  // within the count; otherwise the answer is false.
  c.ReturnBool(ValidJoystick(index) && IsJoystickButtonPressed(index, button));
}

// Each entry holds the script name, the native, its argument count, the argument names and the
// help text. The count has to agree with the native's own AtLeast check, as the 2 of GetKeyString
// does.
const NativeSpec kInputFunctions[] = {
    {"AreKeysLeft", Native<ksAreKeysLeft>, 0, "",
     "Returns whether a key press is waiting in the key queue"},
    {"GetKey", Native<ksGetKey>, 0, "",
     "Waits for a key press, takes it from the key queue and returns its key code"},
    {"IsKeyPressed", Native<ksIsKeyPressed>, 1, "key", "Returns whether the key is held down now"},
    {"IsAnyKeyPressed", Native<ksIsAnyKeyPressed>, 0, "",
     "Returns whether any key is held down now"},
    {"GetKeyString", Native<ksGetKeyString>, 2, "key, shift",
     "Returns the character the key types, shifted when shift is true; \"\" for keys that type "
     "none"},
    {"SetMousePosition", Native<ksSetMousePosition>, 2, "x, y",
     "Moves the mouse pointer to (x, y)"},
    {"GetMouseX", Native<ksGetMouseX>, 0, "",
     "Returns the mouse pointer's x position in screen pixels"},
    {"GetMouseY", Native<ksGetMouseY>, 0, "",
     "Returns the mouse pointer's y position in screen pixels"},
    {"IsMouseButtonPressed", Native<ksIsMouseButtonPressed>, 1, "button",
     "Returns 1 while the mouse button (MOUSE_LEFT, MOUSE_MIDDLE, MOUSE_RIGHT) is held, else 0"},
    {"GetNumJoysticks", Native<ksGetNumJoysticks>, 0, "",
     "Returns one more than the highest joystick index in use (four at most); a joystick keeps "
     "its index while others are plugged in and out"},
    {"GetJoystickX", Native<ksGetJoystickX>, 1, "joystick",
     "Returns the joystick's x axis, from -1 (left) to 1 (right)"},
    {"GetJoystickY", Native<ksGetJoystickY>, 1, "joystick",
     "Returns the joystick's y axis, from -1 (up) to 1 (down)"},
    {"GetNumJoystickButtons", Native<ksGetNumJoystickButtons>, 1, "joystick",
     "Returns the number of buttons of the joystick (0 for an index not in use)"},
    {"IsJoystickButtonPressed", Native<ksIsJoystickButtonPressed>, 2, "joystick, button",
     "Returns whether the joystick's button is held down; on a pad with a mapping, 0 is the "
     "bottom face button, 1 the right one, 2 the left one, 3 the top one"},
};

}  // namespace

bool RegisterInputFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kInputFunctions);
}

// The reference reads the same table that registration uses, so a function added there is both
// callable and documented.
const GroupReference kInputReference = {
    "Input",
    "The keyboard, the mouse and joysticks; keys are the KEY_ constants",
    kInputFunctions,
    {},
};

}  // namespace kestal
