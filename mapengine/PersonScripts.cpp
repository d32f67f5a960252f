// Person scripts: each person's five (OnCreate, OnDestroy, the touch and talk
// activations, the command generator), the five default ones the game sets
// for every person, and the current person that GetCurrentPerson answers.
// Of the defaults only OnCreate is ever run by the engine; the others are
// kept until replaced.
#include "engine/IEngine.h"
#include "mapengine/MapEngine.h"

namespace kestal {
namespace {

const char* const kPersonScriptNames[kNumPersonScripts] = {
    "OnCreate", "OnDestroy", "OnActivate (touch)", "OnActivate (talk)", "OnCommandGenerator"};

bool IsPersonScript(int which) { return which >= 0 && which < kNumPersonScripts; }

}  // namespace

bool MapEngine::SetPersonScript(const std::string& name, int which, const std::string& text) {
  if (!IsPersonScript(which)) return Fail("SetPersonScript() - script does not exist");
  Person* person = NeedPerson(name);
  if (!person) return false;
  return ReplaceScript(person->scripts[which], text, "Could not compile script\n", true);
}

bool MapEngine::SetDefaultPersonScript(int which, const std::string& text) {
  if (!IsPersonScript(which)) return Fail("SetDefaultPersonScript() - script does not exist");
  return ReplaceScript(default_person_scripts_[which], text, "Could not compile script\n", true);
}

bool MapEngine::CallPersonScript(const std::string& name, int which) {
  if (!IsPersonScript(which)) return Fail("CallPersonScript() - script does not exist");
  Person* person = NeedPerson(name);
  if (!person) return false;
  CompiledScript* script = person->scripts[which];
  if (!script) return true;
  const std::string kind = kPersonScriptNames[which];
  if (script->IsRunning()) return Fail("Person " + kind + " script already running!");
  std::string error;
  bool ok;
  {
    CurrentPersonScope scope(*this, name);
    ok = RunScript(script, error);
  }
  if (!ok) return Fail("Could not execute person " + kind + " script\n" + error);
  if (which == SCRIPT_ON_ACTIVATE_TOUCH || which == SCRIPT_ON_ACTIVATE_TALK)
    schedule_.Restart();
  else
    RestartIfBehind();
  return true;
}

bool MapEngine::GetCurrentPerson(std::string& name) {
  if (current_person_.empty()) return Fail("GetCurrentPerson() called outside of person script");
  name = current_person_;
  return true;
}

}  // namespace kestal
