// Command queues and the per-frame person update.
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
#include <algorithm>
#include <cmath>

#include "engine/IEngine.h"
#include "graphics/BlitGeometry.h"
#include "mapengine/MapEngine.h"
#include "mapengine/RuntimeMap.h"

namespace kestal {
namespace {

const char* const kFaceDirections[8] = {"north", "northeast", "east", "southeast",
                                        "south", "southwest", "west", "northwest"};

bool IsCommand(int command) { return command >= COMMAND_WAIT && command <= kQueuedScript; }

// v brought into 0 <= v < size by whole sizes; left alone when that has no
// answer (v not finite, a layer without width).
double WrapInto(double v, double size) {
  if (!(size > 0) || !std::isfinite(v)) return v;
  const double r = std::fmod(v, size);
  if (r >= 0) return r;
  return r + size < size ? r + size : 0;  // a tiny negative rounds up to size
}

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
  Turn turn{person.id(), map_opened_, person.id() == input_.person};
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
    if (turn.input && map_->model().repeating) Wrap(*p);
    p->frame = p->HasDirection() ? p->Wrapped(p->frame) : 0;
    if (!Obstruct(turn, p, x, y)) return false;
    if (!p) return true;
    if (!command.immediate || last) break;
  }
  if (turn.input) input_.touch_allowed = !turn.touching;
  const bool moved = turn.animated || p->x() != start_x || p->y() != start_y;
  p->Animate(moved);
  if (moved) StepFollowers(*p);
  if (turn.input && !Talk(turn, p)) return false;
  return !p || p->player < 0 || StepZones(*p, start_x, start_y);
}

Person* MapEngine::Refind(const Turn& turn) {
  return map_opened_ == turn.map ? persons_.Find(turn.id) : nullptr;
}

bool MapEngine::Generate(Turn& turn, Person*& p, bool& last_pass) {
  CompiledScript* generator = p->scripts[SCRIPT_COMMAND_GENERATOR];
  if (!generator) return true;
  const std::string description = p->description();
  std::string error;
  bool ok;
  {
    CurrentPersonScope scope(*this, p->name());
    ok = RunScript(generator, error);
  }
  if (!ok)
    return Fail("Error executing person command generator\nPerson:" + description +
                "\nError:" + error);
  if ((p = Refind(turn)))
    last_pass = std::all_of(p->commands.begin(), p->commands.end(),
                            [](const QueuedCommand& c) { return c.immediate; });
  return true;
}

bool MapEngine::RunCommand(Turn& turn, Person*& p, const QueuedCommand& command) {
  const int c = command.command;
  if (c == COMMAND_ANIMATE) turn.animated = true;
  if (c >= COMMAND_FACE_NORTH && c <= COMMAND_FACE_NORTHWEST)
    p->SetDirection(kFaceDirections[c - COMMAND_FACE_NORTH]);
  if (c == COMMAND_MOVE_NORTH) persons_.Place(*p, p->x(), p->y() - p->speed_y);
  if (c == COMMAND_MOVE_EAST) persons_.Place(*p, p->x() + p->speed_x, p->y());
  if (c == COMMAND_MOVE_SOUTH) persons_.Place(*p, p->x(), p->y() + p->speed_y);
  if (c == COMMAND_MOVE_WEST) persons_.Place(*p, p->x() - p->speed_x, p->y());
  if (c != kQueuedScript) return true;
  const std::string description = p->description();
  std::string error;
  bool ok;
  {
    CurrentPersonScope scope(*this, p->name());
    ok = RunSource(command.script, error);
  }
  if (!ok || !error.empty())
    return Fail("Could not execute queued script\nPerson:" + description + "\nError:" + error);
  RestartIfBehind();
  p = Refind(turn);
  return true;
}

// Around a repeating map, on the person's own layer.
void MapEngine::Wrap(Person& p) {
  if (!map_->IsLayer(p.layer())) return;
  const Layer& layer = map_->layer(p.layer());
  const double w = double(int64_t(layer.width()) * map_->tileset().tileWidth());
  const double h = double(int64_t(layer.height()) * map_->tileset().tileHeight());
  const double x = WrapInto(p.x(), w), y = WrapInto(p.y(), h);
  if (x != p.x() || y != p.y()) persons_.Place(p, x, y);
}

bool MapEngine::Obstruct(Turn& turn, Person*& p, double x, double y) {
  const Person* q = nullptr;
  if (!obstruction_.IsObstructed(*p, ToCoordinate(p->x()), ToCoordinate(p->y()), &q)) return true;
  persons_.Place(*p, x, y);
  if (!turn.input || !q) return true;
  turn.touching = true;
  CompiledScript* touch = q->scripts[SCRIPT_ON_ACTIVATE_TOUCH];
  if (!input_.touch_allowed || !touch || touch->IsRunning()) return true;
  if (std::find(turn.touched.begin(), turn.touched.end(), q->id()) != turn.touched.end())
    return true;  // a diagonal step blocked twice by the same person
  turn.touched.push_back(q->id());
  if (!RunActivation(*q, SCRIPT_ON_ACTIVATE_TOUCH,
                     "Error executing person activation (touch) script\nPerson:", p->description()))
    return false;
  p = Refind(turn);
  return true;
}

bool MapEngine::RunActivation(const Person& q, int which, const char* failure,
                              std::string description) {
  std::string error;
  bool ok;
  {
    CurrentPersonScope scope(*this, q.name());
    ok = RunScript(q.scripts[which], error);
  }
  if (!ok) return Fail(failure + description + "\nError:" + error);
  schedule_.Restart();
  return true;
}

}  // namespace kestal
