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
  bindings_.UnbindKey(key);
  std::string error;
  KeyBinding binding;
  binding.down = engine_.CompileScript(down, error);
  if (!binding.down) return Fail("OnKeyDown script compile failed in BindKey()\n" + error);
  binding.up = engine_.CompileScript(up, error);
  if (!binding.up) {
    Destroy(binding.down);
    return Fail("OnKeyUp script compile failed in BindKey()\n" + error);
  }
  bindings_.BindKey(key, binding);
  return true;
}

bool MapEngine::UnbindKey(int key) {
  return bindings_.UnbindKey(key) || Fail("UnbindKey() called on an unbound key");
}

bool MapEngine::BindJoystickButton(int joystick, int button, const std::string& down,
                                   const std::string& up) {
  if (JoystickBinding* old = bindings_.Joystick(joystick)) bindings_.UnbindButton(*old, button);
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
  JoystickBinding* record = bindings_.Joystick(joystick);
  bindings_.BindButton(record ? *record : bindings_.AddJoystick(joystick), button, binding);
  return true;
}

bool MapEngine::UnbindJoystickButton(int joystick, int button) {
  JoystickBinding* record = bindings_.Joystick(joystick);
  if (!record) return Fail("UnbindJoystickButton() called on an unbound joystick");
  return bindings_.UnbindButton(*record, button) ||
         Fail("UnbindJoystickButton() called on an unbound button");
}

bool MapEngine::AttachPlayerInput(const std::string& name, int player) {
  Person* person = NeedPerson(name);
  if (!person) return false;
  if (player < 0) return Fail("Player index must be greater than zero");
  if (player >= 4) return Fail("Player index must be less than four");
  for (PersonId id : input_list_) {
    Person* other = persons_.Find(id);
    if (other && other != person && other->player == player) {
      LeaveInput(*other);
      break;
    }
  }
  if (input_person_ == person->id()) input_person_ = 0;
  person->player = player;
  if (player == 0) input_person_ = person->id();
  if (std::find(input_list_.begin(), input_list_.end(), person->id()) == input_list_.end())
    input_list_.push_back(person->id());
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
  if (Person* person = persons_.Find(input_person_)) LeaveInput(*person);
  input_person_ = 0;
}

bool MapEngine::GetInputPerson(std::string& name) {
  const Person* person = persons_.Find(input_person_);
  if (!person) return Fail("Input not attached!");
  name = person->name();
  return true;
}

void MapEngine::LeaveInput(Person& person) {
  input_list_.erase(std::remove(input_list_.begin(), input_list_.end(), person.id()),
                    input_list_.end());
  person.player = -1;
  if (input_person_ == person.id()) input_person_ = 0;
}

}  // namespace kestal
