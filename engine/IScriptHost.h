// The script host as the game's services see it. A run of a game evaluates
// its scripts through this interface and the map engine runs its compiled
// scripts through it, so the engine floor needs no JavaScript; the script
// floor implements it (script/ScriptHost.h) and makes one per run.
#pragma once

#include <memory>
#include <string>

namespace kestal {

class IEngine;
class IFileSystem;

// A script compiled once and run many times (the map engine's hooks).
// Reference counted: the last Release frees it, and a script that is running
// keeps a reference of its own, so it may replace or drop its own slot.
// Release every one before the host that compiled it is destroyed.
class CompiledScript {
 public:
  // Runs the script in the global object. True when it ended without an
  // error; a script ended by a stop request (Exit, ExecuteGame, RestartGame)
  // has none.
  virtual bool Execute() = 0;
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  virtual bool IsRunning() const = 0;

 protected:
  ~CompiledScript() = default;
};

class IScriptHost {
 public:
  virtual ~IScriptHost() = default;

  // Evaluates text at the top level; filename may be null ("(no filename)").
  // A script ended by a stop request counts as success.
  virtual bool Evaluate(const std::string& text, const char* filename) = 0;
  virtual bool EvaluateFile(const std::string& path, IFileSystem& fs) = 0;
  // Whether text is valid script source; reports nothing.
  virtual bool IsValidSource(const std::string& text) = 0;
  virtual CompiledScript* Compile(const std::string& text) = 0;  // null on failure
  virtual const std::string& GetError() const = 0;
  // A line typed into the console, evaluated in the global scope: the
  // result as text, or with failed set the error's text. Its errors go to
  // the console and leave the game running; Exit, RestartGame and
  // ExecuteGame stop the game as from its own script.
  virtual std::string EvaluateConsoleLine(const std::string& text, bool& failed) = 0;
  // The running script is asked to stop from outside it (F5, with the stop
  // request made): it ends at its next step or native call, without an
  // error.
  virtual void StopFromOutside() = 0;
};

// The host of one run of a game, reaching the game's services through engine.
std::unique_ptr<IScriptHost> CreateScriptHost(IEngine& engine);

}  // namespace kestal
