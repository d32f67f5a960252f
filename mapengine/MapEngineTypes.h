// The codes the map engine shares with scripts. Person commands are queued on
// persons and run one per frame; the map and person script kinds index the
// scripts a map file stores, so they live with the map model (formats/Map.h)
// and come in through it.
#pragma once

#include "formats/Map.h"

namespace kestal {

enum PersonCommand : int {
  COMMAND_WAIT = 0,
  COMMAND_ANIMATE = 1,
  COMMAND_FACE_NORTH = 2,
  COMMAND_FACE_NORTHEAST = 3,
  COMMAND_FACE_EAST = 4,
  COMMAND_FACE_SOUTHEAST = 5,
  COMMAND_FACE_SOUTH = 6,
  COMMAND_FACE_SOUTHWEST = 7,
  COMMAND_FACE_WEST = 8,
  COMMAND_FACE_NORTHWEST = 9,
  COMMAND_MOVE_NORTH = 10,
  COMMAND_MOVE_EAST = 11,
  COMMAND_MOVE_SOUTH = 12,
  COMMAND_MOVE_WEST = 13,
  kNumPersonCommands = 14
};

}  // namespace kestal
