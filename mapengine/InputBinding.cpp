#include "mapengine/InputBinding.h"

#include "engine/IEngine.h"
#include "platform/Input.h"

namespace kestal {

InputBindings::~InputBindings() {
  for (auto& [key, binding] : keys_) Release(binding);
  for (JoystickBinding& record : joysticks_)
    for (auto& [button, binding] : record.buttons) Release(binding);
}

void InputBindings::Release(KeyBinding& binding) {
  if (binding.down) binding.down->Release();
  if (binding.up) binding.up->Release();
  binding = KeyBinding();
}

const KeyBinding* InputBindings::Key(int key) const {
  auto found = keys_.find(key);
  return found == keys_.end() ? nullptr : &found->second;
}

void InputBindings::BindKey(int key, KeyBinding scripts) {
  UnbindKey(key);
  keys_[key] = scripts;
}

bool InputBindings::UnbindKey(int key) {
  auto found = keys_.find(key);
  if (found == keys_.end()) return false;
  KeyBinding binding = found->second;
  keys_.erase(found);
  Release(binding);
  return true;
}

JoystickBinding* InputBindings::Joystick(int joystick) {
  for (JoystickBinding& record : joysticks_)
    if (record.joystick == joystick) return &record;
  return nullptr;
}

JoystickBinding& InputBindings::AddJoystick(int joystick) {
  JoystickBinding& record = joysticks_.emplace_back();
  record.joystick = joystick;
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
  record.buttons[button] = scripts;
}

bool InputBindings::UnbindButton(JoystickBinding& record, int button) {
  auto found = record.buttons.find(button);
  if (found == record.buttons.end()) return false;
  KeyBinding binding = found->second;
  record.buttons.erase(found);
  Release(binding);
  return true;
}

}  // namespace kestal
