// Command queues and the per-frame person update.
//
// Each logical frame a person takes commands from the front of its queue:
// any number of immediate ones, ending with the first that is not immediate
// (that one uses up its turn). Face commands turn it, move commands step it by
// its speed, COMMAND_ANIMATE counts as moving for the animation, queued
// scripts run with the person as the current person. Afterwards the animation
// rule runs: the person moved when its position differs from the frame's
// start, or it animated. A follower ignores its queue: it moves through its
// leader, so its own update only counts the frames it stands still.
#include "engine/IEngine.h"
#include "mapengine/MapEngine.h"

namespace kestal {
namespace {

const char* const kFaceDirections[8] = {"north", "northeast", "east", "southeast",
                                        "south", "southwest", "west", "northwest"};

bool IsCommand(int command) { return command >= COMMAND_WAIT && command <= kQueuedScript; }

}  // namespace

bool MapEngine::QueuePersonCommand(const std::string& name, int command, bool immediate) {
  Person* p = NeedPerson(name);
  if (!p) return false;
  if (!IsCommand(command)) return Fail("Invalid command");
  if (!p->leader) p->commands.push_back({command, immediate, ""});
  return true;
}

bool MapEngine::QueuePersonScript(const std::string& name, const std::string& text,
                                  bool immediate) {
  Person* p = NeedPerson(name);
  if (!p) return false;
  if (text.empty()) return Fail("Null script.");
  if (!p->leader) p->commands.push_back({kQueuedScript, immediate, text});
  return true;
}

bool MapEngine::ClearPersonCommands(const std::string& name) {
  return WithPerson(name, [](Person& p) {
    if (!p.leader) p.commands.clear();
  });
}

bool MapEngine::IsCommandQueueEmpty(const std::string& name, bool& empty) {
  return WithPerson(name, [&](Person& p) { empty = p.commands.empty(); });
}

bool MapEngine::UpdatePerson(Person& person) {
  if (person.leader) {
    person.Animate(false);
    return true;
  }
  const PersonId id = person.id();
  const double start_x = person.x(), start_y = person.y();
  bool animated = false;
  Person* p = &person;
  while (!p->commands.empty()) {
    const QueuedCommand command = p->commands.pop_front();
    if (!RunCommand(*p, command, animated)) return false;
    if (!(p = persons_.Find(id))) return true;  // its script destroyed it
    p->frame = p->HasDirection() ? p->Wrapped(p->frame) : 0;
    if (!command.immediate) break;
  }
  p->Animate(animated || p->x() != start_x || p->y() != start_y);
  return true;
}

bool MapEngine::RunCommand(Person& p, const QueuedCommand& command, bool& animated) {
  const int c = command.command;
  if (c == COMMAND_ANIMATE) animated = true;
  if (c >= COMMAND_FACE_NORTH && c <= COMMAND_FACE_NORTHWEST)
    p.SetDirection(kFaceDirections[c - COMMAND_FACE_NORTH]);
  if (c == COMMAND_MOVE_NORTH) persons_.Place(p, p.x(), p.y() - p.speed_y);
  if (c == COMMAND_MOVE_EAST) persons_.Place(p, p.x() + p.speed_x, p.y());
  if (c == COMMAND_MOVE_SOUTH) persons_.Place(p, p.x(), p.y() + p.speed_y);
  if (c == COMMAND_MOVE_WEST) persons_.Place(p, p.x() - p.speed_x, p.y());
  if (c != kQueuedScript) return true;
  const std::string description = p.description();
  std::string error;
  bool ok;
  {
    CurrentPersonScope scope(*this, p.name());
    ok = RunSource(command.script, error);
  }
  if (!ok || !error.empty())
    return Fail("Could not execute queued script\nPerson:" + description + "\nError:" + error);
  RestartIfBehind();
  return true;
}

}  // namespace kestal
