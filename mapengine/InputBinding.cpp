/*
 * Looks up, replaces and removes the scripts bound to keys and, through one record per joystick,
 * to buttons. Records are only appended to a deque, so references to earlier ones stay valid.
 */
#include "mapengine/InputBinding.h"

#include "platform/Input.h"

namespace kestal {

const KeyBinding* InputBindings::Key(int key) const {
  auto found = keys_.find(key);
  return found == keys_.end() ? nullptr : &found->second;
}

void InputBindings::BindKey(int key, KeyBinding scripts) {
  UnbindKey(key);
  keys_[key] = std::move(scripts);
}

// The binding leaves the table before its scripts are given back.
bool InputBindings::UnbindKey(int key) {
  auto found = keys_.find(key);
  if (found == keys_.end()) return false;
  const KeyBinding binding = std::move(found->second);
  keys_.erase(found);
  return true;
}

JoystickBinding* InputBindings::Joystick(int joystick) {
  for (JoystickBinding& record : joysticks_)
    if (record.joystick == joystick) return &record;
  return nullptr;
}

// Call only after Joystick returned null: duplicates are not checked, and lookups stop at the
// first match, so a second record would never be found.
JoystickBinding& InputBindings::AddJoystick(int joystick) {
  JoystickBinding& record = joysticks_.emplace_back();
  record.joystick = joystick;
  // A button already held starts as pressed, so comparing against these flags shows no new press
  // until it is released.
  for (int b = 0; b < GetNumJoystickButtons(joystick); ++b)
    record.pressed.push_back(IsJoystickButtonPressed(joystick, b));
  return record;
}

const KeyBinding* InputBindings::Button(int joystick, int button) const {
  for (const JoystickBinding& record : joysticks_) {
    if (record.joystick != joystick) continue;
    auto found = record.buttons.find(button);
    return found == record.buttons.end() ? nullptr : &found->second;
  }
  return nullptr;
}

void InputBindings::BindButton(JoystickBinding& record, int button, KeyBinding scripts) {
  UnbindButton(record, button);
  record.buttons[button] = std::move(scripts);
}

bool InputBindings::UnbindButton(JoystickBinding& record, int button) {
  auto found = record.buttons.find(button);
  if (found == record.buttons.end()) return false;
  // Held in a local until return, so the scripts are released only once the map no longer contains
  // the entry.
  const KeyBinding binding = std::move(found->second);
  record.buttons.erase(found);
  return true;
}

}  // namespace kestal
