// The codes the map engine shares with scripts. Person commands are queued on
// persons and run one per frame; the map and person script kinds index the
// scripts a map file stores, so they live with the map model (formats/Map.h)
// and come in through it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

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
  kQueuedScript = 14,  // runs the command's script; scripts have no constant for it
};

struct QueuedCommand {
  int command = COMMAND_WAIT;
  bool immediate = false;  // the next command follows in the same frame
  std::string script;      // kQueuedScript only
};

// A person's commands, first in, first out. Allocates nothing until the first
// command comes, so thousands of idle persons stay small; the commands done
// are dropped once they are half the vector, so a queue that never runs dry
// does not keep them.
class CommandQueue {
 public:
  bool empty() const { return next_ == items_.size(); }
  void push_back(QueuedCommand command) { items_.push_back(std::move(command)); }
  // The commands still to run, front first.
  std::vector<QueuedCommand>::const_iterator begin() const { return items_.begin() + long(next_); }
  std::vector<QueuedCommand>::const_iterator end() const { return items_.end(); }
  QueuedCommand pop_front() {
    QueuedCommand command = std::move(items_[next_++]);
    if (empty()) {
      clear();
    } else if (next_ * 2 >= items_.size()) {
      items_.erase(items_.begin(), items_.begin() + long(next_));
      next_ = 0;
    }
    return command;
  }
  void clear() {
    items_.clear();
    next_ = 0;
  }

 private:
  std::vector<QueuedCommand> items_;
  size_t next_ = 0;  // the front; the ones before it are done
};

}  // namespace kestal
