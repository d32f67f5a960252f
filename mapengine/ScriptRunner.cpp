/*
 * Runs compiled scripts for the map engine and turns failures into the context's last error.
 * RunText compiles into a temporary slot and passes it to Run, which leaves the running itself to
 * Execute and then adjusts the schedule.
 */
#include "mapengine/ScriptRunner.h"

#include <optional>

#include "engine/IEngine.h"
#include "mapengine/MapContext.h"
#include "mapengine/Scoped.h"

namespace kestal {

bool ScriptRunner::Execute(CompiledScript* script, std::string& error, Whose whose) {
  if (context_.StopRequested()) return false;
  if (!script) return true;
  // The optionals restore the previous person and zone on leaving, after a failed script too. One
  // that whose does not name is left untouched, so a zone script started from a person's script
  // still sees that person.
  std::optional<Scoped<std::string>> person;
  if (whose.person) person.emplace(current_person_, *whose.person);
  std::optional<Scoped<int>> zone;
  if (whose.zone >= 0) zone.emplace(current_zone_, whose.zone);
  const bool ok = context_.engine.ExecuteScript(script, error);
  // Asked again because the script itself may have requested the stop.
  return ok && !context_.StopRequested();
}

bool ScriptRunner::Run(CompiledScript* script, const std::string& failure, Pacing pacing,
                       Whose whose) {
  std::string error;
  if (!Execute(script, error, whose)) return context_.Fail(failure + error);
  if (pacing == Pacing::kRestart || (pacing == Pacing::kIfBehind && !context_.schedule.IsEarly()))
    context_.schedule.Restart();
  return true;
}

bool ScriptRunner::RunText(const std::string& text, const std::string& failure, Pacing pacing,
                           Whose whose) {
  // Checked before compiling, so a stopped game reports the failure text without compiler output.
  if (context_.StopRequested()) return context_.Fail(failure);
  ScriptSlot script;
  std::string error;
  if (!Compile(script, text, error)) return context_.Fail(failure + error);
  return Run(script.get(), failure, pacing, whose);
}

bool ScriptRunner::Compile(ScriptSlot& slot, const std::string& text, std::string& error) {
  slot.Reset();
  slot.Reset(context_.engine.CompileScript(text, error));
  return bool(slot);
}

bool ScriptRunner::CompileOptional(ScriptSlot& slot, const std::string& text, std::string& error) {
  if (!text.empty()) return Compile(slot, text, error);
  slot.Reset();
  return true;
}

}  // namespace kestal
