// Plain-text input scripts: a game maker's play-through, given to
// `engine -replay walkthrough.txt`. One instruction a line, # starts a
// comment:
//   <frame> key down|up <key>          KEY_ENTER, KEY_A... or SDL's names (Return, A, F1)
//   <frame> button <joystick> <button> down|up
//   <frame> axis <joystick> <axis 0|1> <value -32768..32767>
//   <frame> mouse <x> <y>
//   <frame> click left|middle|right down|up
//   <frame> quit                       the window's close
//   joysticks <count> <buttons>        joysticks present from the start
//   seed <number>                      the random seed (1 when none is given)
//   wait <marker> [<frames>]           until the game calls SetTestMarker(marker)
// A frame is a count of shown frames: an event of frame n arrives after the
// n-th flip (0: before the first). After a wait, frames count from the flip
// at which the game set the marker (also when it set it before the events
// above the wait were all given); with <frames>, a marker that does not come
// within that many flips fails the run.
#pragma once

#include <string>
#include <vector>

namespace kestal {

struct ScriptedEvent {
  enum Kind { kKey, kButton, kAxis, kMouseMove, kClick, kQuit };
  long frame = 0;
  Kind kind = kQuit;
  int a = 0, b = 0;  // scancode; joystick and button or axis; x and y; mouse button
  int value = 0;     // axis value
  bool down = false;
};

struct ScriptSection {
  std::string marker;   // "" for the events before the first wait
  long most_frames = 0;  // 0: no limit
  std::vector<ScriptedEvent> events;  // in frame order
};

struct InputScript {
  int joysticks = 0, joystick_buttons = 0;
  unsigned seed = 1;
  std::vector<ScriptSection> sections;
};

// False with "line <n>: <what is wrong>" for a line that does not parse, so a
// mistyped script never passes for an idle one.
bool ParseInputScript(const std::string& text, InputScript& script, std::string& error);

}  // namespace kestal
