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

// A person's queue, first in first out. Queues are short and refilled every
// frame, so they live in one vector read from the front, which is dropped
// once it is half the vector; a queue never used holds no memory.
class CommandQueue {
 public:
  bool empty() const { return head_ == items_.size(); }
  void push_back(QueuedCommand c) { items_.push_back(std::move(c)); }
  QueuedCommand& front() { return items_[head_]; }
  void pop_front() {
    if (++head_ == items_.size()) return clear();
    if (head_ * 2 >= items_.size()) {
      items_.erase(items_.begin(), items_.begin() + std::ptrdiff_t(head_));
      head_ = 0;
    }
  }
  void clear() {
    items_.clear();
    head_ = 0;
  }
  std::vector<QueuedCommand>::const_iterator begin() const {
    return items_.begin() + std::ptrdiff_t(head_);
  }
  std::vector<QueuedCommand>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<QueuedCommand> items_;
  size_t head_ = 0;
};

}  // namespace kestal
