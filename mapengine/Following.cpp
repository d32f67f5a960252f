// Following: a follower walks its leader's exact path a fixed number of
// leader steps behind. Each time a leader moves or animates, every follower
// takes the oldest entry of its trail (position, layer, direction) and the
// leader's new place becomes the newest, so a follower always stands where
// its leader stood `distance` steps earlier, facing as it faced then. Chains
// are stepped depth first, in list order at each level; the circular
// reference check keeps them finite.
#include <climits>

#include "mapengine/MapEngine.h"

namespace kestal {
namespace {

FollowStep StepOf(const Person& p) { return {p.x(), p.y(), p.layer(), p.direction()}; }

}  // namespace

// The follower's queue is emptied before anything can fail.
bool MapEngine::FollowPerson(const std::string& follower_name, const std::string& leader_name,
                             int distance) {
  Person* follower = persons_.Find(follower_name);
  if (!follower) return Fail("Follower person '" + follower_name + "' not found");
  follower->commands.clear();
  if (leader_name.empty()) {
    persons_.SetLeader(*follower, nullptr);
    return true;
  }
  Person* leader = persons_.Find(leader_name);
  if (!leader) return Fail("Leader person '" + leader_name + "' not found");
  if (distance < 1) return Fail("Invalid following distance: " + std::to_string(distance));
  if (leader == follower || Follows(persons_, *leader, *follower))
    return Fail("Circular reference in following chain");
  persons_.SetLeader(*follower, leader);
  follower->trail.Fill(size_t(distance), StepOf(*leader));
  persons_.Move(*follower, leader->x(), leader->y(), leader->layer());
  follower->SetDirection(leader->direction());
  follower->frame = 0;
  return true;
}

void MapEngine::StepFollowers(const Person& leader) {
  if (leader.followers.empty()) return;
  struct Level {
    const Person* leader;
    size_t next;
  };
  std::vector<Level> chain{{&leader, 0}};
  while (!chain.empty()) {
    const Person& l = *chain.back().leader;
    if (chain.back().next == l.followers.size()) {
      chain.pop_back();
      continue;
    }
    Person& f = *persons_.Find(l.followers[chain.back().next++]);
    const FollowStep oldest = f.trail.Step(StepOf(l));
    persons_.Move(f, oldest.x, oldest.y, oldest.layer);
    f.SetDirection(oldest.direction);
    f.frame = f.Wrapped(f.frame);
    f.still_count = 0;
    if (f.frame_delay_left > INT_MIN) --f.frame_delay_left;
    if (f.frame_delay_left <= 0) {
      f.frame = f.Wrapped(int(std::min<int64_t>(int64_t(f.frame) + 1, INT_MAX)));
      f.frame_delay_left = f.FrameDelay(f.frame);
    }
    if (!f.followers.empty()) chain.push_back({&f, 0});
  }
}

// When a map opens every follower stands on its own new place, so its whole
// trail is that place.
void MapEngine::RefillTrails() {
  persons_.ForEach([](Person& p) {
    if (p.leader) p.trail.Fill(p.trail.Distance(), StepOf(p));
    return true;
  });
}

}  // namespace kestal
