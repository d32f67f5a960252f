// Person behaviour functions: obstruction settings and queries, following,
// the person scripts, the default person scripts, the current person, the
// command queues and the talk settings. Each converts its arguments and calls
// the MapEngine operation of the same name.
#include <js/Array.h>

#include "script/ScriptClass.h"
#include "script/api/Reference.h"
#include "script/api/PersonCalls.h"

namespace kestal {
namespace {

// The engine fills a C++ vector first, and the script array is built from it after success, so
// changing the returned array does not change the person's list.
void ksGetPersonIgnoreList(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  std::vector<std::string> names;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetPersonIgnoreList(name, names); }))
    c.ReturnObject(NewStringArray(c.cx, names));
}

// Every element of the array as the string it converts to.
void ksSetPersonIgnoreList(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  // Rooted because reading elements and converting them to strings can run script code and start a
  // garbage collection while the loop still needs the array.
  JS::RootedObject array(c.cx, c.Array(1));
  if (!c.ok()) return;
  uint32_t length = 0;
  // Returns without a message of its own: a failing engine call of this kind leaves its exception
  // pending, and that is what the script sees.
  if (!JS::GetArrayLength(c.cx, array, &length)) return;
  std::vector<std::string> names;
  // One rooted value is made outside the loop and reused for each element, as rooted values must
  // be released in the reverse order of their creation.
  JS::RootedValue element(c.cx);
  // The length is taken once, before any element is converted, so elements added during a
  // conversion are not picked up.
  for (uint32_t i = 0; i < length; ++i) {
    // Reading an element can run a getter that throws. Leaving here means the person's old list
    // stays whole, as the engine has not been called yet.
    if (!JS_GetElement(c.cx, array, i, &element)) return;
    names.push_back(ArgString(c.cx, element));
  }
  // The list is handed over in one call after the loop, so it is replaced as a whole. The lambda
  // moves names away, so it must not be run twice.
  WithMap(c, [&](MapEngine& m) { return m.SetPersonIgnoreList(name, std::move(names)); });
}

// F(name, x, y) with a result of type T, returned by give.
template <class T, bool (MapEngine::*Get)(const std::string&, int, int, T&), class Give>
void PersonAt(Call& c, Give give) {
  // Splits the work in two: this part converts the arguments and asks the engine, while give knows
  // how to return a T to the script. One body thus serves an int, a string and a bool.
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0);
  const int x = c.Int(1), y = c.Int(2);
  // The braces give plain types a defined start, 0 or false, before the engine gets the reference.
  T value{};
  // Calls give only on success, so a failed query is not mistaken for an answer such as tile 0 or
  // "not obstructed".
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Get)(name, x, y, value); })) give(value);
}

// A free spot is a successful query answered with -1, so scripts must compare with -1 and not test
// for zero, which is a valid tile index.
void ksGetObstructingTile(Call& c) {
  PersonAt<int, &MapEngine::GetObstructingTile>(c, [&](int tile) { c.ReturnInt(tile); });
}

// Here the answer for a free spot is the empty string, again a success and not an error.
void ksGetObstructingPerson(Call& c) {
  PersonAt<std::string, &MapEngine::GetObstructingPerson>(
      c, [&](const std::string& name) { c.ReturnString(name); });
}

void ksIsPersonObstructed(Call& c) {
  PersonAt<bool, &MapEngine::IsPersonObstructed>(
      c, [&](bool obstructed) { c.ReturnBool(obstructed); });
}

// The follower comes first and the leader second; both are strings, so a swap would compile and
// reverse who walks behind whom. An empty leader is passed through, because it is the way to stop
// following.
void ksFollowPerson(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string follower = c.String(0), leader = c.String(1);
  const int distance = c.Int(2);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.FollowPerson(follower, leader, distance); });
}

// The talk settings never fail.
template <void (MapEngine::*Set)(int)>
void ksSetTalk(Call& c) {
  // The value is converted before the engine is looked up, so a bad argument is noticed even when
  // no engine exists.
  if (!c.AtLeast(1)) return;
  const int value = c.Int(0);
  MapEngine* map = c.engine().GetMapEngine();
  // Goes around WithMap because these setters return void and have no success to report. With no
  // engine the value is silently dropped, not kept for a later map.
  if (c.ok() && map) (map->*Set)(value);
}

// Without an engine no result is set and no error is raised, so the setters and getters treat that
// case alike.
template <int (MapEngine::*Get)() const>
void ksGetTalk(Call& c) {
  if (MapEngine* map = c.engine().GetMapEngine()) c.ReturnInt((map->*Get)());
}

// The script type is a plain int and is not range-checked here; the engine decides whether the
// number is one it knows.
void ksSetPersonScript(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0);
  const int which = c.Int(1);
  const std::string text = c.String(2);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetPersonScript(name, which, text); });
}

// Uses the same type numbers as ksSetPersonScript, so a script stored under one type is run by
// passing that type again.
void ksCallPersonScript(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const int which = c.Int(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.CallPersonScript(name, which); });
}

// Has no person argument, so the type comes first here and not second as in ksSetPersonScript.
void ksSetDefaultPersonScript(Call& c) {
  if (!c.AtLeast(2)) return;
  const int which = c.Int(0);
  const std::string text = c.String(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetDefaultPersonScript(which, text); });
}

// The immediate flag is passed along with the command, so it applies to this one entry and not to
// the whole queue.
void ksQueuePersonCommand(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0);
  const int command = c.Int(1);
  const bool immediate = c.Bool(2);
  if (c.ok())
    WithMap(c, [&](MapEngine& m) { return m.QueuePersonCommand(name, command, immediate); });
}

// Differs from ksQueuePersonCommand in queueing script text instead of a command number; the text
// is not run by this call.
void ksQueuePersonScript(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0), text = c.String(1);
  const bool immediate = c.Bool(2);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.QueuePersonScript(name, text, immediate); });
}

// ksPersonGet and ksPersonSet take the value's type as well as the engine method, and the two must
// agree. The rows with functions of their own need further arguments, an array or a call that
// cannot fail.
const NativeSpec kPersonBehaviourFunctions[] = {
    {"IgnorePersonObstructions", Native<ksPersonSet<bool, &MapEngine::IgnorePersonObstructions>>, 2,
     "name, ignore", "Lets the person walk through other persons, or not"},
    {"IsIgnoringPersonObstructions",
     Native<ksPersonGet<bool, &MapEngine::IsIgnoringPersonObstructions>>, 1, "name",
     "Returns whether the person walks through other persons"},
    {"IgnoreTileObstructions", Native<ksPersonSet<bool, &MapEngine::IgnoreTileObstructions>>, 2,
     "name, ignore", "Lets the person walk through obstructing tiles and lines, or not"},
    {"IsIgnoringTileObstructions",
     Native<ksPersonGet<bool, &MapEngine::IsIgnoringTileObstructions>>, 1, "name",
     "Returns whether the person walks through obstructing tiles"},
    {"GetPersonIgnoreList", Native<ksGetPersonIgnoreList>, 1, "name",
     "Returns the names of the persons this one walks through"},
    {"SetPersonIgnoreList", Native<ksSetPersonIgnoreList>, 2, "name, names",
     "Sets the names of the persons this one walks through"},
    {"GetObstructingTile", Native<ksGetObstructingTile>, 3, "name, x, y",
     "Returns the tile that would block the person at (x, y), or -1"},
    {"GetObstructingPerson", Native<ksGetObstructingPerson>, 3, "name, x, y",
     "Returns the name of the person that would block the person at (x, y), or \"\""},
    {"IsPersonObstructed", Native<ksIsPersonObstructed>, 3, "name, x, y",
     "Returns whether the person would be blocked at (x, y)"},
    {"FollowPerson", Native<ksFollowPerson>, 3, "name, leader, distance",
     "Makes the person walk distance steps behind the leader; leader \"\" stops it"},
    {"SetPersonScript", Native<ksSetPersonScript>, 3, "name, type, script",
     "Sets the person's script of the type (SCRIPT_ON_CREATE ...)"},
    {"CallPersonScript", Native<ksCallPersonScript>, 2, "name, type",
     "Runs the person's script of the type"},
    {"SetDefaultPersonScript", Native<ksSetDefaultPersonScript>, 2, "type, script",
     "Sets the script of the type that runs for every person"},
    {"GetCurrentPerson", Native<ksMapText<&MapEngine::GetCurrentPerson>>, 0, "",
     "Returns the name of the person whose script is running"},
    {"QueuePersonCommand", Native<ksQueuePersonCommand>, 3, "name, command, immediate",
     "Adds a command (COMMAND_MOVE_EAST ...) to the person's queue; immediate ones do not end its "
     "turn"},
    {"QueuePersonScript", Native<ksQueuePersonScript>, 3, "name, script, immediate",
     "Adds a script to run to the person's command queue"},
    {"ClearPersonCommands", Native<ksMapOfText<&MapEngine::ClearPersonCommands>>, 1, "name",
     "Empties the person's command queue"},
    {"IsCommandQueueEmpty", Native<ksPersonGet<bool, &MapEngine::IsCommandQueueEmpty>>, 1, "name",
     "Returns whether the person's command queue is empty"},
    {"SetTalkActivationKey", Native<ksSetTalk<&MapEngine::SetTalkActivationKey>>, 1, "key",
     "Sets the key that talks to the person in front of player 0 (KEY_SPACE at the start)"},
    {"GetTalkActivationKey", Native<ksGetTalk<&MapEngine::GetTalkActivationKey>>, 0, "",
     "Returns the talk key"},
    {"SetTalkActivationButton", Native<ksSetTalk<&MapEngine::SetTalkActivationButton>>, 1, "button",
     "Sets joystick 0's talk button (2 at the start)"},
    {"GetTalkActivationButton", Native<ksGetTalk<&MapEngine::GetTalkActivationButton>>, 0, "",
     "Returns the talk button"},
    {"SetTalkDistance", Native<ksSetTalk<&MapEngine::SetTalkDistance>>, 1, "pixels",
     "Sets how far in front of player 0 a person can be talked to (8 at the start)"},
    {"GetTalkDistance", Native<ksGetTalk<&MapEngine::GetTalkDistance>>, 0, "",
     "Returns the talk distance in pixels"},
};

}  // namespace

// The table is the single source of what is registered; a function written above but given no row
// stays out of reach of scripts.
bool RegisterPersonBehaviourFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kPersonBehaviourFunctions);
}

// Uses the same rows as the registration, so the help texts should be changed along with the
// behaviour they describe.
const GroupReference kPersonBehaviourReference = {
    "Persons' behaviour",
    "Obstruction, following, person scripts, command queues and talking",
    kPersonBehaviourFunctions,
    {},
};

}  // namespace kestal
