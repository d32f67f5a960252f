// What the map engine's input step keeps from one frame to the next: the
// bindings, the key states it read, the persons attached as players and the
// talk settings and their per-frame flags.
#pragma once

#include <vector>

#include "mapengine/InputBinding.h"
#include "mapengine/PersonGrid.h"

namespace kestal {

struct TalkSettings {
  int key = 58;  // KEY_SPACE
  int button = 2;
  int distance = 8;
};

struct InputState {
  explicit InputState(IEngine& engine) : bindings(engine) {}

  InputBindings bindings;
  // Each input step records the states the previous one read, takes its
  // presses and releases against them, and talk reads them; movement reads
  // the new ones. Reading the keys elsewhere (IsKeyPressed) changes neither.
  bool key_states[256] = {};
  bool keys_now[256] = {};
  std::vector<PersonId> players;  // persons attached as players, each once
  PersonId person = 0;            // player 0
  TalkSettings talk;
  bool talk_allowed = true;  // no talk attempt found a person in the previous frame
  bool talk_attempted = false;
  bool touch_allowed = true;  // the input person touched nobody in the previous frame
};

}  // namespace kestal
