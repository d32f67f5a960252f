// Key and joystick button bindings, and the persons attached as players.
//
// The input list holds each attached person once, in the order of first
// attachment; attaching a person again (every map's entry script may do so)
// keeps its place and gives it the new player index. A player index belongs
// to one person at a time: attaching another person to it detaches the
// first. Player 0's person is the input person, which talks, touches, and
// wraps around repeating maps.
#include <algorithm>

#include "engine/IEngine.h"
#include "mapengine/MapEngine.h"
#include "platform/Input.h"

namespace kestal {

bool MapEngine::BindKey(int key, const std::string& down, const std::string& up) {
  input_.bindings.UnbindKey(key);
  std::string error;
  KeyBinding binding;
  binding.down = engine_.CompileScript(down, error);
  if (!binding.down) return Fail("OnKeyDown script compile failed in BindKey()\n" + error);
  binding.up = engine_.CompileScript(up, error);
  if (!binding.up) {
    Destroy(binding.down);
    return Fail("OnKeyUp script compile failed in BindKey()\n" + error);
  }
  input_.bindings.BindKey(key, binding);
  return true;
}

bool MapEngine::UnbindKey(int key) {
  return input_.bindings.UnbindKey(key) || Fail("UnbindKey() called on an unbound key");
}

bool MapEngine::BindJoystickButton(int joystick, int button, const std::string& down,
                                   const std::string& up) {
  if (JoystickBinding* old = input_.bindings.Joystick(joystick))
    input_.bindings.UnbindButton(*old, button);
  std::string error;
  KeyBinding binding;
  binding.down = engine_.CompileScript(down, error);
  if (!binding.down)
    return Fail("OnKeyDown script compile failed in BindJoystickButton()\n" + error);
  binding.up = engine_.CompileScript(up, error);
  if (!binding.up) {
    Destroy(binding.down);
    return Fail("OnKeyUp script compile failed in BindJoystickButton()\n" + error);
  }
  JoystickBinding* record = input_.bindings.Joystick(joystick);
  input_.bindings.BindButton(record ? *record : input_.bindings.AddJoystick(joystick), button,
                             binding);
  return true;
}

bool MapEngine::UnbindJoystickButton(int joystick, int button) {
  JoystickBinding* record = input_.bindings.Joystick(joystick);
  if (!record) return Fail("UnbindJoystickButton() called on an unbound joystick");
  return input_.bindings.UnbindButton(*record, button) ||
         Fail("UnbindJoystickButton() called on an unbound button");
}

bool MapEngine::AttachPlayerInput(const std::string& name, int player) {
  Person* person = NeedPerson(name);
  if (!person) return false;
  if (player < 0) return Fail("Player index must be greater than zero");
  if (player >= 4) return Fail("Player index must be less than four");
  for (PersonId id : input_.players) {
    Person* other = persons_.Find(id);
    if (other && other != person && other->player == player) {
      LeaveInput(*other);
      break;
    }
  }
  if (input_.person == person->id()) input_.person = 0;
  person->player = player;
  if (player == 0) input_.person = person->id();
  if (std::find(input_.players.begin(), input_.players.end(), person->id()) == input_.players.end())
    input_.players.push_back(person->id());
  const PlayerKeyMapping* keys = GetPlayerKeyMapping(player);
  person->keys = keys ? PlayerKeys{keys->up,
                                   keys->down,
                                   keys->left,
                                   keys->right,
                                   keys->keyboard_allowed,
                                   keys->joypad_allowed}
                      : PlayerKeys();
  return true;
}

bool MapEngine::DetachPlayerInput(const std::string& name) {
  return WithPerson(name, [&](Person& p) { LeaveInput(p); });
}

void MapEngine::DetachInput() {
  if (Person* person = persons_.Find(input_.person)) LeaveInput(*person);
  input_.person = 0;
}

bool MapEngine::GetInputPerson(std::string& name) {
  const Person* person = persons_.Find(input_.person);
  if (!person) return Fail("Input not attached!");
  name = person->name();
  return true;
}

void MapEngine::LeaveInput(Person& person) {
  input_.players.erase(std::remove(input_.players.begin(), input_.players.end(), person.id()),
                       input_.players.end());
  person.player = -1;
  if (input_.person == person.id()) input_.person = 0;
}

}  // namespace kestal
