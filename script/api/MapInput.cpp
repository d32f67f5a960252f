// Map engine input functions: key and joystick button bindings and the
// persons attached as players. Each converts its arguments and calls the
// MapEngine operation of the same name.
#include "script/api/Reference.h"
#include "script/api/MapCalls.h"

namespace kestal {
namespace {

// Both scripts are kept as text and handed to the engine; nothing here runs them. The conversions
// are tested together by c.ok(), so a bad key or script stops the call before the engine is
// reached. The lambda captures the arguments by reference, so it has to run before this function
// returns. Its bool tells WithMap whether the engine accepted the binding.
void ksBindKey(Call& c) {
  if (!c.AtLeast(3)) return;
  const int key = c.Int(0);
  const std::string down = c.String(1), up = c.String(2);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.BindKey(key, down, up); });
}

// Joystick and button are both plain ints, so swapping them would still compile and would bind a
// different button.
void ksBindJoystickButton(Call& c) {
  if (!c.AtLeast(4)) return;
  const int joystick = c.Int(0), button = c.Int(1);
  const std::string down = c.String(2), up = c.String(3);
  if (c.ok())
    WithMap(c, [&](MapEngine& m) { return m.BindJoystickButton(joystick, button, down, up); });
}

// The range of player, 0 to 3, is not tested here: a value such as 4 is passed on, and the
// engine's bool settles the outcome.
void ksAttachPlayerInput(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const int player = c.Int(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.AttachPlayerInput(name, player); });
}

// The wrapper is picked by the engine method's parameters, not by its purpose:
// UnbindJoystickButton takes two ints and so goes through ksMapSetInt, though it sets nothing.
const NativeSpec kMapInputFunctions[] = {
    {"BindKey", Native<ksBindKey>, 3, "key, down_script, up_script",
     "Runs down_script when the key is pressed and up_script when it is let go, in the map engine"},
    {"UnbindKey", Native<ksMapOfInt<&MapEngine::UnbindKey>>, 1, "key", "Removes the key's scripts"},
    {"BindJoystickButton", Native<ksBindJoystickButton>, 4,
     "joystick, button, down_script, up_script",
     "Runs the scripts when the joystick's button is pressed and let go, in the map engine"},
    {"UnbindJoystickButton", Native<ksMapSetInt<&MapEngine::UnbindJoystickButton>>, 2,
     "joystick, button", "Removes the button's scripts"},
    {"AttachInput", Native<ksMapOfText<&MapEngine::AttachInput>>, 1, "person",
     "Makes the person player 0: walked by the arrow keys and joystick 0, talking by the talk key"},
    {"DetachInput", Native<ksMapDo<&MapEngine::DetachInput>>, 0, "",
     "Frees player 0's person from the input"},
    {"IsInputAttached", Native<ksMapIs<&MapEngine::IsInputAttached>>, 0, "",
     "Returns whether player 0 has a person"},
    {"GetInputPerson", Native<ksMapText<&MapEngine::GetInputPerson>>, 0, "",
     "Returns the name of player 0's person"},
    {"AttachPlayerInput", Native<ksAttachPlayerInput>, 2, "person, player",
     "Makes the person player 0 to 3, walked by that player's keys from engine.ini and joystick"},
    {"DetachPlayerInput", Native<ksMapOfText<&MapEngine::DetachPlayerInput>>, 1, "person",
     "Frees the person from player input"},
};

}  // namespace

// Passes on the result of DefineFunctions, so the caller learns of a failed registration.
bool RegisterMapInputFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kMapInputFunctions);
}

// Built from the table that is registered above, so a row added there is both callable and
// described.
const GroupReference kMapInputReference = {
    "Map engine input",
    "Key and button scripts and the players' persons, while the map engine runs",
    kMapInputFunctions,
    {},
};

}  // namespace kestal
