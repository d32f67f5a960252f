// A follower's trail: where its leader stood over the last `distance` steps
// it took, oldest first. Following starts (and every map opening restarts)
// with all entries equal, so they are not stored: the trail holds one fill
// entry and grows by the steps the leader really takes, up to the distance,
// after which it is a ring. A step costs the same for any distance, and a
// huge distance costs no memory until the leader walks that far.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kestal {

struct FollowStep {
  double x = 0, y = 0;
  int layer = 0;
  std::string direction;
};

class Trail {
 public:
  // distance entries, every one of them step.
  void Fill(size_t distance, FollowStep step) {
    distance_ = distance;
    fill_ = std::move(step);
    steps_.clear();
    oldest_ = 0;
  }
  void Clear() { Fill(0, FollowStep()); }
  size_t Distance() const { return distance_; }

  // Takes out the oldest entry and adds newest at the other end.
  FollowStep Step(FollowStep newest) {
    if (distance_ == 0) return newest;
    if (steps_.size() < distance_) {
      steps_.push_back(std::move(newest));
      return fill_;
    }
    FollowStep oldest = std::exchange(steps_[oldest_], std::move(newest));
    oldest_ = (oldest_ + 1) % steps_.size();
    return oldest;
  }

 private:
  size_t distance_ = 0;
  FollowStep fill_;                // the entries not yet replaced by a step
  std::vector<FollowStep> steps_;  // a ring once full
  size_t oldest_ = 0;
};

}  // namespace kestal
