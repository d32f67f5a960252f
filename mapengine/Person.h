// One person of the map engine: a named sprite on the map with its position,
// animation state, appearance, scripts and free data.
//
// Persons are known inside the engine by a handle (PersonId) that is never
// reused, so a person destroyed while a loop or a script was working on it is
// never mistaken for another; scripts know them by name and list order.
//
// Position, layer and base are written only through PersonList, which keeps
// the grid of the obstruction test in step with them.
//
// Animation, once per logical frame after the person's commands: a person
// that moved (or was told to animate) counts its frame delay down and steps
// to the next frame when the delay runs out; a person standing still with a
// frame revert above 0 counts its still frames and, once they reach the
// revert, goes back to frame 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/BlitGeometry.h"
#include "graphics/Color.h"
#include "mapengine/MapEngineTypes.h"
#include "mapengine/PersonGrid.h"
#include "mapengine/ScriptSlot.h"
#include "mapengine/Trail.h"

namespace kestal {

class LoadedSpriteset;
class Spriteset;

struct PersonDataEntry {
  enum Kind { kString = 0, kDouble = 1, kInteger = 2, kBoolean = 3 };
  std::string name;
  std::string text;   // string entries
  double number = 0;  // the other kinds; booleans as 1 or 0
  Kind kind = kString;
};

// The base rectangle of a person's spriteset (x1 <= x2, y1 <= y2). The
// person's position names where the centre of its base stands.
struct BaseRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  // The centre in whole pixels, each half truncated toward zero.
  int64_t CentreX() const { return (int64_t(x1) + x2) / 2; }
  int64_t CentreY() const { return (int64_t(y1) + y2) / 2; }
  // The centre exactly.
  double ExactCentreX() const { return (double(x1) + x2) / 2; }
  double ExactCentreY() const { return (double(y1) + y2) / 2; }
};

// A player's movement keys (-1: none) and input sources, copied from the
// player's configuration when the person is attached as that player.
struct PlayerKeys {
  int up = -1, down = -1, left = -1, right = -1;
  bool keyboard = false, joystick = false;
};

class Person {
 public:
  Person(PersonId id, std::string name, std::string description, bool destroy_with_map)
      : destroy_with_map(destroy_with_map),
        id_(id),
        name_(std::move(name)),
        description_(std::move(description)) {}

  PersonId id() const { return id_; }
  const std::string& name() const { return name_; }
  const std::string& description() const { return description_; }

  double x() const { return x_; }
  double y() const { return y_; }
  // The position in whole pixels, as scripts read it and the engine tests
  // it (ToCoordinate: truncated toward zero, 0 for a position that is not a
  // number, cut to the int range).
  int WholeX() const { return ToCoordinate(x_); }
  int WholeY() const { return ToCoordinate(y_); }
  int layer() const { return layer_; }
  const BaseRect& base() const { return base_; }
  // The base rectangle where the person stands, as other persons meet it:
  // the base centred on the position (0 for one that is not a number), each
  // side truncated toward zero.
  const Rect& Standing() const { return standing_; }
  LoadedSpriteset* spriteset() const { return spriteset_; }
  const Spriteset& model() const;

  // --- Direction and frames (the direction falls back to the spriteset's
  // first when the spriteset has none of that name) ---
  const std::string& direction() const { return direction_; }
  void SetDirection(const std::string& name);
  int DirectionIndex() const { return direction_index_; }  // -1: no directions
  bool HasDirection() const { return direction_found_; }   // of the direction's name
  int FrameCount() const;                                  // in the current direction
  int FrameDelay(int frame) const;                         // 0 outside the direction
  int FrameImage() const;  // image index of the current frame, -1 when none
  // frame modulo the current direction's frame count (0 when it has none).
  int Wrapped(int frame) const;

  // One logical frame of the animation rule; moved: the person's position
  // changed during its commands, or it executed COMMAND_ANIMATE.
  void Animate(bool moved);

  // Width and height from the frame size and the factors, each at least 1.
  void Scale(double sx, double sy);
  // The asked size directly (at least 1), with the factors it stands for.
  void ScaleTo(int width, int height);

  // Fields a lookup or a frame's update reads come last, beside the
  // position, so they share cache lines.
  bool destroy_with_map;
  RGBA mask{255, 255, 255, 255};
  double angle = 0;  // radians; drawn rotated when not 0
  int width = 1, height = 1;
  double scale_x = 1, scale_y = 1;
  ScriptSlot scripts[kNumPersonScripts];
  std::vector<PersonId> followers;  // the persons following this one, in list order
  Trail trail;                      // where the leader stood, while following
  bool ignore_person_obstructions = false;
  bool ignore_tile_obstructions = false;
  std::vector<std::string> ignore_list;  // persons that never obstruct this one
  PlayerKeys keys;
  std::vector<PersonDataEntry> data;
  bool visible = true;
  bool being_destroyed = false;  // its OnDestroy is running
  bool on_trigger = false;       // a player whose trigger ran, still standing on it
  int last_trigger = -1;         // that trigger's index
  int player = -1;               // player index while attached as a player
  double speed_x = 1, speed_y = 1;
  int frame = 0;
  int frame_delay_left = 0;
  int frame_revert = 0;
  int still_count = 0;
  CommandQueue commands;
  PersonId leader = 0;  // the person this one follows

 private:
  friend class PersonList;
  // Frame size, base, and the direction: kept when the spriteset has one of
  // that name and keep_direction is set, else the spriteset's first.
  void UseSpriteset(LoadedSpriteset* spriteset, bool keep_direction);

  Rect StandingNow() const;  // kept in standing_ by PersonList

  double x_ = 0, y_ = 0;
  int layer_ = 0;
  int direction_index_ = -1;
  bool direction_found_ = false;
  Rect standing_;
  const PersonId id_;
  LoadedSpriteset* spriteset_ = nullptr;
  PersonGrid::Place grid_place_;
  BaseRect base_;
  const std::string name_;
  const std::string description_;
  std::string direction_;
};

}  // namespace kestal
