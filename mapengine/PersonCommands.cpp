// Command queues, the per-frame person update and following.
//
// Each logical frame a person takes commands from the front of its queue:
// any number of immediate ones, ending with the first that is not immediate
// (that one uses up its turn). When the queue runs dry its command generator
// may fill it; if everything it queued is immediate, the command taken next
// is the last of the turn, so a generator that queues one step moves the
// person one step a frame. Face commands turn the person, move commands step
// it by its speed, COMMAND_ANIMATE counts as moving, queued scripts run with
// the person as the current person.
//
// After every command the person is tested where it now stands (Obstruction)
// and put back where the command found it when that place is obstructed. The
// input person wraps around a repeating map first, and a person blocking it
// runs its touch script once when contact begins: again only after a frame
// without contact, and never twice in one frame.
//
// Afterwards the animation rule runs (the person moved when its position
// differs from the frame's start, or it animated), a person that moved takes
// its followers one trail step along, and the input person looks for someone
// to talk to, and a player counts its steps through the zones. A follower
// ignores its queue: it moves through its leader.
//
// A script may destroy the person, others, or change the map: the person is
// found again by handle after each one, and its turn ends when it is gone or
// the map changed.
//
// Following: a follower walks its leader's exact path a fixed number of
// leader steps behind. Each time a leader moves or animates, every follower
// takes the oldest entry of its trail (position, layer, direction) and the
// leader's new place becomes the newest, so a follower always stands where
// its leader stood `distance` steps earlier, facing as it faced then. Chains
// are stepped depth first, in list order at each level; the circular
// reference check keeps them finite.
#include <algorithm>
#include <climits>
#include <cmath>

#include "formats/Spriteset.h"
#include "mapengine/MapContext.h"
#include "mapengine/MapInput.h"
#include "mapengine/Persons.h"
#include "mapengine/RuntimeMap.h"
#include "mapengine/ZonesAndTriggers.h"

namespace kestal {
namespace {
bool IsCommand(int command) { return command >= COMMAND_WAIT && command <= kQueuedScript; }

// v brought into 0 <= v < size by whole sizes; left alone when that has no
// answer (v not finite, a layer without width).
double WrapInto(double v, double size) {
  if (!(size > 0) || !std::isfinite(v)) return v;
  const double r = std::fmod(v, size);
  if (r >= 0) return r;
  return r + size < size ? r + size : 0;  // a tiny negative rounds up to size
}

FollowStep StepOf(const Person& p) { return {p.x(), p.y(), p.layer(), p.direction()}; }

}  // namespace

bool Persons::QueuePersonCommand(const std::string& name, int command, bool immediate) {
  Person* p = Need(name);
  if (!p) return false;
  if (!IsCommand(command)) return context_.Fail("Invalid command");
  if (!p->leader) p->commands.push_back({command, immediate, ""});
  return true;
}

bool Persons::QueuePersonScript(const std::string& name, const std::string& text, bool immediate) {
  Person* p = Need(name);
  if (!p) return false;
  if (text.empty()) return context_.Fail("Null script.");
  if (!p->leader) p->commands.push_back({kQueuedScript, immediate, text});
  return true;
}

bool Persons::ClearPersonCommands(const std::string& name) {
  return WithPerson(name, [](Person& p) {
    if (!p.leader) p.commands.clear();
  });
}

bool Persons::IsCommandQueueEmpty(const std::string& name, bool& empty) {
  return WithPerson(name, [&](Person& p) { empty = p.commands.empty(); });
}

// Talking is allowed in the next frame when no talk attempt found a person
// in this one.
bool Persons::UpdateAll() {
  input_.BeginTurns();
  const bool ok = list_.ForEach([&](Person& person) { return Update(person); });
  input_.EndTurns();
  return ok;
}

bool Persons::Update(Person& person) {
  if (person.leader) {
    person.Animate(false);
    return true;
  }
  Turn turn{person.id(), context_.opened, person.id() == input_.InputPerson()};
  const double start_x = person.x(), start_y = person.y();
  Person* p = &person;
  for (bool last = false;;) {
    if (p->commands.empty()) {
      if (!Generate(turn, p, last)) return false;
      if (!p) return true;
      if (p->commands.empty()) break;
    }
    const QueuedCommand command = p->commands.pop_front();
    const double x = p->x(), y = p->y();
    if (!RunCommand(turn, p, command)) return false;
    if (!p) return true;
    if (turn.input && context_.map().model().repeating) Wrap(*p);
    p->frame = p->HasDirection() ? p->Wrapped(p->frame) : 0;
    if (!Obstruct(turn, p, x, y)) return false;
    if (!p) return true;
    if (!command.immediate || last) break;
  }
  if (turn.input) input_.SetTouchAllowed(!turn.touching);
  const bool moved = turn.animated || p->x() != start_x || p->y() != start_y;
  p->Animate(moved);
  if (moved) StepFollowers(*p);
  if (turn.input) {
    if (!input_.Talk(*p)) return false;
    p = Refind(turn);
  }
  return !p || p->player < 0 || zones_.StepZones(*p, start_x, start_y);
}

Person* Persons::Refind(const Turn& turn) const {
  return context_.opened == turn.map ? list_.Find(turn.id) : nullptr;
}

bool Persons::Generate(Turn& turn, Person*& p, bool& last_pass) {
  const ScriptSlot& generator = p->scripts[SCRIPT_COMMAND_GENERATOR];
  if (!generator) return true;
  if (!context_.scripts.Run(
          generator.get(),
          "Error executing person command generator\nPerson:" + p->description() + "\nError:",
          Pacing::kKeep, PersonScript(p->name())))
    return false;
  if ((p = Refind(turn)))
    last_pass = std::all_of(p->commands.begin(), p->commands.end(),
                            [](const QueuedCommand& c) { return c.immediate; });
  return true;
}

bool Persons::RunCommand(Turn& turn, Person*& p, const QueuedCommand& command) {
  const int c = command.command;
  if (c == COMMAND_ANIMATE) turn.animated = true;
  if (c >= COMMAND_FACE_NORTH && c <= COMMAND_FACE_NORTHWEST)
    p->SetDirection(kCompass[c - COMMAND_FACE_NORTH]);
  if (c == COMMAND_MOVE_NORTH) list_.Place(*p, p->x(), p->y() - p->speed_y);
  if (c == COMMAND_MOVE_EAST) list_.Place(*p, p->x() + p->speed_x, p->y());
  if (c == COMMAND_MOVE_SOUTH) list_.Place(*p, p->x(), p->y() + p->speed_y);
  if (c == COMMAND_MOVE_WEST) list_.Place(*p, p->x() - p->speed_x, p->y());
  if (c != kQueuedScript) return true;
  if (!context_.scripts.RunText(
          command.script,
          "Could not execute queued script\nPerson:" + p->description() + "\nError:",
          Pacing::kIfBehind, PersonScript(p->name())))
    return false;
  p = Refind(turn);
  return true;
}

// Around a repeating map, on the person's own layer.
void Persons::Wrap(Person& p) {
  if (!context_.map().IsLayer(p.layer())) return;
  const Layer& layer = context_.map().layer(p.layer());
  const double w = double(int64_t(layer.width()) * context_.map().tileset().tileWidth());
  const double h = double(int64_t(layer.height()) * context_.map().tileset().tileHeight());
  const double x = WrapInto(p.x(), w), y = WrapInto(p.y(), h);
  if (x != p.x() || y != p.y()) list_.Place(p, x, y);
}

bool Persons::Obstruct(Turn& turn, Person*& p, double x, double y) {
  const Person* q = nullptr;
  if (!obstruction_.IsObstructed(*p, p->WholeX(), p->WholeY(), &q)) return true;
  list_.Place(*p, x, y);
  if (!turn.input || !q) return true;
  turn.touching = true;
  const ScriptSlot& touch = q->scripts[SCRIPT_ON_ACTIVATE_TOUCH];
  if (!input_.TouchAllowed() || !touch || touch.Running()) return true;
  if (std::find(turn.touched.begin(), turn.touched.end(), q->id()) != turn.touched.end())
    return true;  // a diagonal step blocked twice by the same person
  turn.touched.push_back(q->id());
  if (!context_.scripts.Run(touch.get(),
                            "Error executing person activation (touch) script\nPerson:" +
                                p->description() + "\nError:",
                            Pacing::kRestart, PersonScript(q->name())))
    return false;
  p = Refind(turn);
  return true;
}

// --- Following ---

// The follower's queue is emptied before anything can fail.
bool Persons::FollowPerson(const std::string& follower_name, const std::string& leader_name,
                           int distance) {
  Person* follower = list_.Find(follower_name);
  if (!follower) return context_.Fail("Follower person '" + follower_name + "' not found");
  follower->commands.clear();
  if (leader_name.empty()) {
    list_.SetLeader(*follower, nullptr);
    return true;
  }
  Person* leader = list_.Find(leader_name);
  if (!leader) return context_.Fail("Leader person '" + leader_name + "' not found");
  if (distance < 1) return context_.Fail("Invalid following distance: " + std::to_string(distance));
  if (leader == follower || Follows(list_, *leader, *follower))
    return context_.Fail("Circular reference in following chain");
  list_.SetLeader(*follower, leader);
  follower->trail.Fill(size_t(distance), StepOf(*leader));
  list_.Move(*follower, leader->x(), leader->y(), leader->layer());
  follower->SetDirection(leader->direction());
  follower->frame = 0;
  return true;
}

void Persons::StepFollowers(const Person& leader) {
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
    Person& f = *list_.Find(l.followers[chain.back().next++]);
    const FollowStep oldest = f.trail.Step(StepOf(l));
    list_.Move(f, oldest.x, oldest.y, oldest.layer);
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
void Persons::RefillTrails() {
  list_.ForEach([](Person& p) {
    if (p.leader) p.trail.Fill(p.trail.Distance(), StepOf(p));
    return true;
  });
}

}  // namespace kestal
