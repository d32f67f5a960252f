/*
 * Turns changes between two key snapshots, and between recorded and current button states, into
 * script runs, and turns held keys and sticks into queued person commands. ProcessInput drives
 * this in a fixed order: key scripts, player moves, button scripts; the first script failure ends
 * the step. Bindings take precedence over movement and talk, because a bound key or button no
 * longer counts for either. The attach and detach calls maintain the player list that the step
 * walks and the single id that marks the input person.
 */
#include "mapengine/MapInput.h"

#include <algorithm>
#include <cmath>

#include "formats/Spriteset.h"
#include "mapengine/MapContext.h"
#include "mapengine/Persons.h"
#include "platform/Input.h"
#include "platform/Window.h"

namespace kestal {
namespace {
int Sign(int v) { return (v > 0) - (v < 0); }

// By the signs of dx and dy.
const int kFaces[3][3] = {
    {COMMAND_FACE_NORTHWEST, COMMAND_FACE_WEST, COMMAND_FACE_SOUTHWEST},
    {COMMAND_FACE_NORTH, COMMAND_WAIT, COMMAND_FACE_SOUTH},
    {COMMAND_FACE_NORTHEAST, COMMAND_FACE_EAST, COMMAND_FACE_SOUTHEAST},
};

// One step ahead in each compass direction, in kCompass order.
const int kAhead[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

}  // namespace

bool MapInput::ProcessInput() {
  PumpMessages();  // as the read of the key states before the refresh does
  // The older snapshot must be saved before the new read. A key down in both then shows no
  // difference, and one that is down only in the new one is a press.
  std::copy(std::begin(keys_now_), std::end(keys_now_), std::begin(key_states_));
  RefreshInput();
  int states[256];
  GetKeyStates(states);
  for (int key = 0; key < 256; ++key) keys_now_[key] = states[key] != 0;
  while (AreKeysLeft()) GetKey();
  // Key scripts come before the moves, so a binding they add or remove already decides which keys
  // move a player in this step.
  if (!RunKeyChanges()) return false;
  for (PersonId id : players_) {
    Person* person = persons_.list().Find(id);
    // Waiting for an empty queue keeps moves from piling up while a key is held, and lets commands
    // queued earlier finish first.
    if (person && person->commands.empty()) QueuePlayerMoves(*person);
  }
  return RunButtonChanges();
}

// The range test precedes the array access, so a key such as -1 or 256 simply reads as not held.
bool MapInput::Held(const bool states[256], int key) const {
  return key >= 0 && key < 256 && states[key] && !bindings_.Key(key);
}

bool MapInput::RunKeyChanges() {
  for (int key = 0; key < 256; ++key) {
    if (key_states_[key] == keys_now_[key]) continue;
    const bool pressed = keys_now_[key];
    // Looked up anew for each key, since a script run for an earlier key may have changed the
    // bindings.
    if (const KeyBinding* binding = bindings_.Key(key)) {
      const bool ok = pressed ? RunBinding(binding->down, "Key down script already running!",
                                           "Could not execute key down script\n")
                              : RunBinding(binding->up, "Key up script already running!",
                                           "Could not execute key up script\n");
      if (!ok) return false;
    } else if (pressed && key == KEY_ESCAPE) {
      // This only raises the flag; the remaining keys, the moves and the buttons of this step are
      // still handled.
      context_.exit_requested = true;
    } else if (pressed && key == KEY_F1) {
      context_.throttle = !context_.throttle;
      context_.schedule.Restart();
    }
  }
  return true;
}

bool MapInput::RunBinding(const ScriptSlot& script, const char* running, const char* failure) {
  if (running && script.Running()) return context_.Fail(running);
  return context_.scripts.Run(script.get(), failure, Pacing::kRestart);
}

// Up and right held give dx = 1 and dy = -1. That queues north and east as immediate moves, then
// kFaces[2][0], which is northeast. The face command is not immediate, so it ends the frame's
// commands.
void MapInput::QueuePlayerMoves(Person& p) {
  int dx = 0, dy = 0;
  if (p.keys.keyboard) {
    if (Held(keys_now_, p.keys.up)) dy = -1;
    if (Held(keys_now_, p.keys.right)) dx = 1;
    // Adding rather than assigning makes opposite keys cancel: up and down together leave dy at 0.
    if (Held(keys_now_, p.keys.down)) dy += 1;
    if (Held(keys_now_, p.keys.left)) dx -= 1;
  }
  if (p.keys.joystick && p.player >= 0 && p.player < GetNumJoysticks()) {
    // Rounds the axis to the nearest whole number, so 0.4 gives 0 and 0.6 gives 1. Keys and stick
    // may add up to 2, but only the sign is used below.
    dx += int(std::floor(GetJoystickX(p.player) + 0.5));
    dy += int(std::floor(GetJoystickY(p.player) + 0.5));
  }
  // With no direction the table's centre would queue a needless wait. A person with a leader gets
  // no moves from its player.
  if ((dx == 0 && dy == 0) || p.leader) return;
  if (dy < 0) p.commands.push_back({COMMAND_MOVE_NORTH, true, ""});
  if (dx > 0) p.commands.push_back({COMMAND_MOVE_EAST, true, ""});
  if (dy > 0) p.commands.push_back({COMMAND_MOVE_SOUTH, true, ""});
  if (dx < 0) p.commands.push_back({COMMAND_MOVE_WEST, true, ""});
  p.commands.push_back({kFaces[Sign(dx) + 1][Sign(dy) + 1], false, ""});
}

// The records are walked by position: a script may bind buttons of another
// joystick, which appends a record.
bool MapInput::RunButtonChanges() {
  for (size_t i = 0; i < bindings_.NumJoysticks(); ++i) {
    const int joystick = bindings_.JoystickAt(i).joystick;
    if (joystick < 0 || joystick >= GetNumJoysticks()) continue;
    const int buttons = GetNumJoystickButtons(joystick);
    // Known states are kept and added entries start as up, so a button already held in an added
    // entry counts as a press.
    bindings_.JoystickAt(i).pressed.resize(size_t(buttons), false);
    for (int b = 0; b < buttons; ++b) {
      // Fetched again for each button, so that no reference is held across a script that may
      // append a record.
      JoystickBinding& record = bindings_.JoystickAt(i);
      const bool pressed = IsJoystickButtonPressed(joystick, b);
      if (pressed == record.pressed[size_t(b)]) continue;
      // Recorded for unbound buttons too, and before any script runs. A button bound while it is
      // held therefore waits for its next press to run the down script.
      record.pressed[size_t(b)] = pressed;
      auto bound = record.buttons.find(b);
      if (bound == record.buttons.end()) continue;
      const bool ok =
          pressed
              ? RunBinding(bound->second.down, nullptr, "Could not execute button down script\n")
              : RunBinding(bound->second.up, nullptr, "Could not execute button up script\n");
      if (!ok) return false;
    }
  }
  return true;
}

bool MapInput::TalkCondition() const {
  if (Held(key_states_, talk_key_)) return true;
  return GetNumJoysticks() > 0 && IsJoystickButtonPressed(0, talk_button_) &&
         !bindings_.Button(0, talk_button_);
}

bool MapInput::Talk(const Person& p) {
  if (!TalkCondition()) return true;
  // In 64 bits, because the talk distance is unchecked and could overflow an int. Facing northeast
  // at (100, 50) with distance 8 tests (108, 42); a direction outside the compass tests the
  // person's own position.
  int64_t x = p.WholeX(), y = p.WholeY();
  if (const int d = CompassIndex(p.direction()); d >= 0) {
    x += int64_t(kAhead[d][0]) * talk_distance_;
    y += int64_t(kAhead[d][1]) * talk_distance_;
  }
  const Person* q = nullptr;
  // The result is ignored; only the person reported through q matters.
  persons_.obstruction().IsObstructed(p, x, y, &q);
  if (!q) return true;
  // Noted even when talking is not allowed now, so a held key keeps talk blocked until a frame
  // finds nobody.
  talk_attempted_ = true;
  const ScriptSlot& talk = q->scripts[SCRIPT_ON_ACTIVATE_TALK];
  if (!talk_allowed_ || !talk || talk.Running()) return true;
  // The script may destroy either person, so neither p nor q is used after this call.
  return context_.scripts.Run(
      talk.get(),
      "Error executing person activation (talk) script\nPerson:" + p.description() + "\nError:",
      Pacing::kRestart, PersonScript(q->name()));
}

// --- Bindings and players ---

bool MapInput::Compile(KeyBinding& binding, const std::string& down, const std::string& up,
                       const char* function) {
  std::string error;
  if (!context_.scripts.Compile(binding.down, down, error))
    return context_.Fail(std::string("OnKeyDown script compile failed in ") + function + "()\n" +
                         error);
  if (!context_.scripts.Compile(binding.up, up, error)) {
    // Drops the down script compiled above, so a failure leaves no half-filled binding.
    binding.down.Reset();
    return context_.Fail(std::string("OnKeyUp script compile failed in ") + function + "()\n" +
                         error);
  }
  return true;
}

bool MapInput::BindKey(int key, const std::string& down, const std::string& up) {
  // The old binding goes first, so a failed compile leaves the key unbound. An unbound key is no
  // error here.
  bindings_.UnbindKey(key);
  KeyBinding binding;
  if (!Compile(binding, down, up, "BindKey")) return false;
  bindings_.BindKey(key, std::move(binding));
  return true;
}

bool MapInput::UnbindKey(int key) {
  return bindings_.UnbindKey(key) || context_.Fail("UnbindKey() called on an unbound key");
}

bool MapInput::BindJoystickButton(int joystick, int button, const std::string& down,
                                  const std::string& up) {
  if (JoystickBinding* old = bindings_.Joystick(joystick)) bindings_.UnbindButton(*old, button);
  KeyBinding binding;
  if (!Compile(binding, down, up, "BindJoystickButton")) return false;
  // A new joystick's record is added only once both scripts have compiled.
  JoystickBinding* record = bindings_.Joystick(joystick);
  bindings_.BindButton(record ? *record : bindings_.AddJoystick(joystick), button,
                       std::move(binding));
  return true;
}

bool MapInput::UnbindJoystickButton(int joystick, int button) {
  JoystickBinding* record = bindings_.Joystick(joystick);
  if (!record) return context_.Fail("UnbindJoystickButton() called on an unbound joystick");
  return bindings_.UnbindButton(*record, button) ||
         context_.Fail("UnbindJoystickButton() called on an unbound button");
}

bool MapInput::AttachPlayerInput(const std::string& name, int player) {
  Person* person = persons_.Need(name);
  if (!person) return false;
  if (player < 0) return context_.Fail("Player index must be greater than zero");
  if (player >= 4) return context_.Fail("Player index must be less than four");
  for (PersonId id : players_) {
    Person* other = persons_.list().Find(id);
    if (other && other != person && other->player == player) {
      Leave(*other);
      // Leave erases from the list being walked, so the loop must not continue. One match is
      // enough, as an index has one holder.
      break;
    }
  }
  // An input person that moves to another index, say from 0 to 2, stops being the input person.
  if (person_ == person->id()) person_ = 0;
  person->player = player;
  if (player == 0) person_ = person->id();
  if (std::find(players_.begin(), players_.end(), person->id()) == players_.end())
    players_.push_back(person->id());
  const PlayerKeyMapping* keys = GetPlayerKeyMapping(player);
  // The mapping is copied into the person here; without one, the person gets default keys.
  person->keys = keys ? PlayerKeys{keys->up,
                                   keys->down,
                                   keys->left,
                                   keys->right,
                                   keys->keyboard_allowed,
                                   keys->joypad_allowed}
                      : PlayerKeys();
  return true;
}

bool MapInput::DetachPlayerInput(const std::string& name) {
  Person* person = persons_.Need(name);
  // Detaching a person who is not a player changes nothing and still succeeds.
  if (person) Leave(*person);
  return person != nullptr;
}

void MapInput::DetachInput() {
  if (Person* person = persons_.list().Find(person_)) Leave(*person);
  // Cleared even when the id no longer finds a person, because IsInputAttached looks only at the
  // id.
  person_ = 0;
}

bool MapInput::GetInputPerson(std::string& name) {
  const Person* person = persons_.list().Find(person_);
  if (!person) return context_.Fail("Input not attached!");
  name = person->name();
  return true;
}

// Invalidates iterators into the player list. Commands already queued on the person stay.
void MapInput::Leave(Person& person) {
  players_.erase(std::remove(players_.begin(), players_.end(), person.id()), players_.end());
  person.player = -1;
  if (person_ == person.id()) person_ = 0;
}

}  // namespace kestal
