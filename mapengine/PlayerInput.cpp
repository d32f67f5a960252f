// The input step of each logical frame, and talk activation.
//
// The step reads the keys and takes each press and release against the
// states the previous step read (not against whatever a script's own key
// reading left behind, which would swallow a press): a bound key runs its
// down or up script, an unbound Escape ends the loop and an unbound F1
// switches throttling. Keys typed meanwhile never reach the game. Then every
// attached player whose person has an empty queue gets its moves from its
// keys (unbound ones only) and its joystick, as immediate moves followed by
// one face command, so it moves and turns in the same frame. Last, the bound
// joystick buttons run their scripts on presses and releases.
//
// Talk: while the talk key (in the recorded states, unbound) or joystick 0's
// talk button (unbound) is held, the input person's full obstruction test at
// the point talk distance ahead finds the person to talk to. A frame in which
// it finds one forbids talking in the next, so holding the key talks once.
#include <cmath>

#include "engine/IEngine.h"
#include "graphics/BlitGeometry.h"
#include "mapengine/MapEngine.h"
#include "platform/Input.h"
#include "platform/KeyCodes.h"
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

struct Offset {
  const char* direction;
  int dx, dy;
};
const Offset kAhead[8] = {{"north", 0, -1},    {"northeast", 1, -1}, {"east", 1, 0},
                          {"southeast", 1, 1}, {"south", 0, 1},      {"southwest", -1, 1},
                          {"west", -1, 0},     {"northwest", -1, -1}};

}  // namespace

bool MapEngine::ProcessInput() {
  PumpMessages();  // as the read of the key states before the refresh does
  std::copy(std::begin(input_.keys_now), std::end(input_.keys_now), std::begin(input_.key_states));
  RefreshInput();
  int states[256];
  GetKeyStates(states);
  for (int key = 0; key < 256; ++key) input_.keys_now[key] = states[key] != 0;
  while (AreKeysLeft()) GetKey();
  if (!RunKeyChanges()) return false;
  for (PersonId id : input_.players) {
    Person* person = persons_.Find(id);
    if (person && person->commands.empty()) QueuePlayerMoves(*person);
  }
  return RunButtonChanges();
}

bool MapEngine::Held(const bool states[256], int key) const {
  return key >= 0 && key < 256 && states[key] && !input_.bindings.Key(key);
}

bool MapEngine::RunKeyChanges() {
  for (int key = 0; key < 256; ++key) {
    if (input_.key_states[key] == input_.keys_now[key]) continue;
    const bool pressed = input_.keys_now[key];
    if (const KeyBinding* binding = input_.bindings.Key(key)) {
      const bool ok = pressed ? RunBinding(binding->down, "Key down script already running!",
                                           "Could not execute key down script\n")
                              : RunBinding(binding->up, "Key up script already running!",
                                           "Could not execute key up script\n");
      if (!ok) return false;
    } else if (pressed && key == KEY_ESCAPE) {
      exit_requested_ = true;
    } else if (pressed && key == KEY_F1) {
      throttle_ = !throttle_;
      schedule_.Restart();
    }
  }
  return true;
}

// running: the failure when the script is running already; null for
// scripts run without that test.
bool MapEngine::RunBinding(CompiledScript* script, const char* running, const char* failure) {
  if (running && script->IsRunning()) return Fail(running);
  std::string error;
  if (!RunScript(script, error)) return Fail(failure + error);
  schedule_.Restart();
  return true;
}

void MapEngine::QueuePlayerMoves(Person& p) {
  int dx = 0, dy = 0;
  if (p.keys.keyboard) {
    if (Held(input_.keys_now, p.keys.up)) dy = -1;
    if (Held(input_.keys_now, p.keys.right)) dx = 1;
    if (Held(input_.keys_now, p.keys.down)) dy += 1;
    if (Held(input_.keys_now, p.keys.left)) dx -= 1;
  }
  if (p.keys.joystick && p.player >= 0 && p.player < GetNumJoysticks()) {
    dx += int(std::floor(GetJoystickX(p.player) + 0.5));
    dy += int(std::floor(GetJoystickY(p.player) + 0.5));
  }
  if ((dx == 0 && dy == 0) || p.leader) return;
  if (dy < 0) p.commands.push_back({COMMAND_MOVE_NORTH, true, ""});
  if (dx > 0) p.commands.push_back({COMMAND_MOVE_EAST, true, ""});
  if (dy > 0) p.commands.push_back({COMMAND_MOVE_SOUTH, true, ""});
  if (dx < 0) p.commands.push_back({COMMAND_MOVE_WEST, true, ""});
  p.commands.push_back({kFaces[Sign(dx) + 1][Sign(dy) + 1], false, ""});
}

// The records are walked by position: a script may bind buttons of another
// joystick, which appends a record.
bool MapEngine::RunButtonChanges() {
  for (size_t i = 0; i < input_.bindings.NumJoysticks(); ++i) {
    const int joystick = input_.bindings.JoystickAt(i).joystick;
    if (joystick < 0 || joystick >= GetNumJoysticks()) continue;
    const int buttons = GetNumJoystickButtons(joystick);
    input_.bindings.JoystickAt(i).pressed.resize(size_t(buttons), false);
    for (int b = 0; b < buttons; ++b) {
      JoystickBinding& record = input_.bindings.JoystickAt(i);
      const bool pressed = IsJoystickButtonPressed(joystick, b);
      if (pressed == record.pressed[size_t(b)]) continue;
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

bool MapEngine::TalkCondition() const {
  if (Held(input_.key_states, input_.talk.key)) return true;
  return GetNumJoysticks() > 0 && IsJoystickButtonPressed(0, input_.talk.button) &&
         !input_.bindings.Button(0, input_.talk.button);
}

bool MapEngine::Talk(Turn& turn, Person*& p) {
  if (!TalkCondition()) return true;
  int64_t x = ToCoordinate(p->x()), y = ToCoordinate(p->y());
  for (const Offset& o : kAhead)
    if (p->direction() == o.direction) {
      x += int64_t(o.dx) * input_.talk.distance;
      y += int64_t(o.dy) * input_.talk.distance;
    }
  const Person* q = nullptr;
  obstruction_.IsObstructed(*p, x, y, &q);
  if (!q) return true;
  input_.talk_attempted = true;
  CompiledScript* talk = q->scripts[SCRIPT_ON_ACTIVATE_TALK];
  if (!input_.talk_allowed || !talk || talk->IsRunning()) return true;
  if (!RunActivation(*q, SCRIPT_ON_ACTIVATE_TALK,
                     "Error executing person activation (talk) script\nPerson:", p->description()))
    return false;
  p = Refind(turn);
  return true;
}

}  // namespace kestal
