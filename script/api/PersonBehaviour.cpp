// Person behaviour functions: the person scripts, the default person
// scripts, the current person and the command queues. Each converts its arguments and calls the
// MapEngine operation of the same name.
#include "script/api/Groups.h"
#include "script/api/PersonCalls.h"

namespace kestal {
namespace {

void ksSetPersonScript(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0);
  const int which = c.Int(1);
  const std::string text = c.String(2);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetPersonScript(name, which, text); });
}

void ksCallPersonScript(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const int which = c.Int(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.CallPersonScript(name, which); });
}

void ksSetDefaultPersonScript(Call& c) {
  if (!c.AtLeast(2)) return;
  const int which = c.Int(0);
  const std::string text = c.String(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetDefaultPersonScript(which, text); });
}

void ksGetCurrentPerson(Call& c) {
  std::string name;
  if (WithMap(c, [&](MapEngine& m) { return m.GetCurrentPerson(name); })) c.ReturnString(name);
}

void ksQueuePersonCommand(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0);
  const int command = c.Int(1);
  const bool immediate = c.Bool(2);
  if (c.ok())
    WithMap(c, [&](MapEngine& m) { return m.QueuePersonCommand(name, command, immediate); });
}

void ksQueuePersonScript(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0), text = c.String(1);
  const bool immediate = c.Bool(2);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.QueuePersonScript(name, text, immediate); });
}

const NativeSpec kPersonBehaviourFunctions[] = {
    {"SetPersonScript", Native<ksSetPersonScript>, 3},
    {"CallPersonScript", Native<ksCallPersonScript>, 2},
    {"SetDefaultPersonScript", Native<ksSetDefaultPersonScript>, 2},
    {"GetCurrentPerson", Native<ksGetCurrentPerson>, 0},
    {"QueuePersonCommand", Native<ksQueuePersonCommand>, 3},
    {"QueuePersonScript", Native<ksQueuePersonScript>, 3},
    {"ClearPersonCommands", Native<ksMapOfText<&MapEngine::ClearPersonCommands>>, 1},
    {"IsCommandQueueEmpty", Native<ksPersonGet<bool, &MapEngine::IsCommandQueueEmpty>>, 1},
};

}  // namespace

bool RegisterPersonBehaviourFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kPersonBehaviourFunctions);
}

}  // namespace kestal
