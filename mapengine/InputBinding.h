// The scripts bound to keys and to joystick buttons. Each binding holds a
// down and an up script, owned here and given back when replaced or
// dropped; a script that unbinds itself while it runs lives until it
// returns. Joystick records are never removed, so the walk over them in the
// input step survives scripts that bind more.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

#include "mapengine/ScriptSlot.h"

namespace kestal {

struct KeyBinding {
  ScriptSlot down;
  ScriptSlot up;
};

struct JoystickBinding {
  int joystick = 0;
  std::map<int, KeyBinding> buttons;
  std::vector<bool> pressed;  // per button, as the last input step read it
};

class InputBindings {
 public:
  const KeyBinding* Key(int key) const;
  void BindKey(int key, KeyBinding scripts);  // replaces any binding of the key
  bool UnbindKey(int key);                    // false when the key is not bound

  // The record of a joystick, or null before its first binding.
  JoystickBinding* Joystick(int joystick);
  // A new record, its pressed flags taken from the buttons' current states.
  JoystickBinding& AddJoystick(int joystick);
  const KeyBinding* Button(int joystick, int button) const;
  void BindButton(JoystickBinding& record, int button, KeyBinding scripts);
  bool UnbindButton(JoystickBinding& record, int button);  // false when not bound

  size_t NumJoysticks() const { return joysticks_.size(); }
  JoystickBinding& JoystickAt(size_t i) { return joysticks_[i]; }

 private:
  std::map<int, KeyBinding> keys_;
  std::deque<JoystickBinding> joysticks_;  // in order of their first binding
};

}  // namespace kestal
