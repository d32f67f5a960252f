// Loading further script files into the running script's global object. The
// Require forms load a name once per game run (names compared exactly, as the
// script wrote them); the Evaluate forms load it every time and record it
// too. A name is recorded only after its file evaluated successfully, so a
// file that requires itself nests until the depth limit of 256 stops it.
#include <string>

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "script/Args.h"
#include "script/ScriptHost.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

constexpr int kMaxNesting = 256;

enum class Kind { kGame, kSystem };

void LoadScript(Call& c, const char* function, Kind kind, bool once) {
  if (!c.AtLeast(1)) return;
  std::string name = c.String(0);
  if (!c.ok()) return;
  if (!IsValidPath(name) || (kind == Kind::kSystem && !name.empty() && name[0] == '/'))
    return c.Errorf("Invalid filename: '%s'", name.c_str());
  IEngine& engine = c.engine();
  bool listed = kind == Kind::kGame ? engine.IsScriptEvaluated(name)
                                    : engine.IsSystemScriptEvaluated(name);
  if (once && listed) return c.args.rval().setUndefined();  // loaded before: no result
  std::string text;
  bool read = kind == Kind::kGame ? engine.GetScriptText(name, text)
                                  : engine.GetSystemScriptText(name, text);
  if (!read)
    return c.Error(
        Format("%s() failed: Could not load script '%s'", function, name.c_str()) + "\n" +
        (kind == Kind::kGame ? c.engine().DescribeSearch("scripts/", name)
                             : "Looked for " + name + " in the engine's system scripts"));

  ScriptHost& host = c.host;
  if (++host.nesting_depth > kMaxNesting) {
    --host.nesting_depth;
    return c.Errorf("%s() recursed too deeply", function);
  }
  JS::RootedValue result(c.cx);
  bool ok = host.EvaluateNested(text, name.c_str(), &result);
  --host.nesting_depth;
  if (!ok) {
    host.SetStopped();  // the nested file's error is already recorded
    return;
  }
  if (kind == Kind::kGame) engine.AddEvaluatedScript(name);
  else engine.AddEvaluatedSystemScript(name);
  c.args.rval().set(result);
}

void ksEvaluateScript(Call& c) { LoadScript(c, "EvaluateScript", Kind::kGame, false); }
void ksRequireScript(Call& c) { LoadScript(c, "RequireScript", Kind::kGame, true); }
void ksEvaluateSystemScript(Call& c) {
  LoadScript(c, "EvaluateSystemScript", Kind::kSystem, false);
}
void ksRequireSystemScript(Call& c) { LoadScript(c, "RequireSystemScript", Kind::kSystem, true); }

const NativeSpec kScriptLoadingFunctions[] = {
    {"EvaluateScript", Native<ksEvaluateScript>, 1, "filename",
     "Runs scripts/filename in the global scope, at every call; returns its last value"},
    {"EvaluateSystemScript", Native<ksEvaluateSystemScript>, 1, "filename",
     "Runs a script of the engine's system/scripts/, at every call"},
    {"RequireScript", Native<ksRequireScript>, 1, "filename",
     "Runs scripts/filename unless it has already run in this game"},
    {"RequireSystemScript", Native<ksRequireSystemScript>, 1, "filename",
     "Runs a script of system/scripts/ unless it has already run in this game"},
};

}  // namespace

bool RegisterScriptLoadingFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kScriptLoadingFunctions);
}

const GroupReference kScriptLoadingReference = {
    "Loading scripts",
    "Further script files run in the same global scope as the main script",
    kScriptLoadingFunctions,
    {},
};

}  // namespace kestal
