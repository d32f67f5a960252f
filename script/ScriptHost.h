// One JavaScript runtime for one run of a game.
//
// The host owns the error text and whether an error was reported; the stop
// request (Exit, Abort, ExecuteGame, RestartGame) belongs to the game's
// services, and the host reads it. A native that reports an error stores
// the text (after a "Script error in '<file>', line: <n>" header unless the
// text ends in a line feed), notes the failure and returns false with no
// pending exception: the engine ends the script without running any catch
// or finally block, so a script cannot swallow a native's error. While an
// error stands or a stop is requested (Stopped) every native fails, so the
// script unwinds to the shell.
//
// A timer thread sleeps until a collection is due, 205 ms after the last one
// ended, and then requests an interrupt. The engine runs the callback only
// inside script code, so script that a native runs (a loaded file, an
// argument's toString, a getter) gets it too, and a native's own code never
// does: the callback comes with the first script step after that moment,
// however long the natives before it took. Every 1025th callback, or the
// first one 205 ms after the last collection ended, pumps the window and
// starts a collection of the whole heap. A collection runs in slices of
// about 5 ms, each callback asking for the next one at the following script
// step, and the window is pumped after every slice: a collection of a large
// heap takes a while, but an endless loop still closes its window within
// about a quarter second, while the timer wakes about five times a second.
#pragma once

#include <jsapi.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FramePacer.h"
#include "engine/IEngine.h"
#include "engine/IScriptHost.h"

namespace kestal {

class IEngine;
class IFileSystem;
struct NativeSpec;

class ScriptHost : public IScriptHost {
 public:
  explicit ScriptHost(IEngine& engine);
  ~ScriptHost() override;
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // --- Running scripts (IScriptHost) ---

  // A top-level evaluation starts clean: no error, no stop request.
  bool Evaluate(const std::string& text, const char* filename) override;
  bool EvaluateFile(const std::string& path, IFileSystem& fs) override;
  CompiledScript* Compile(const std::string& text) override;
  bool IsValidSource(const std::string& text) override;
  const std::string& GetError() const override { return error_; }

  // --- For natives ---

  static ScriptHost& From(JSContext* cx) {
    return *static_cast<ScriptHost*>(JS_GetContextPrivate(cx));
  }
  IEngine& Engine() const { return engine_; }
  JSContext* Context() const { return cx_; }
  JS::HandleObject Global() const { return *global_root_; }

  // Stores message as the error text (with the location header of the
  // current script line unless it ends in a line feed), notes the failure
  // and writes the text to standard output.
  void ReportError(const std::string& message);
  // An error was reported since the last evaluation or compile, or the game
  // asked to stop: natives fail.
  bool Stopped() const { return failed_ || stop_.Requested(); }
  // A failure whose text is already recorded (a nested file that failed).
  void SetFailed() { failed_ = true; }
  void ClearError() { error_.clear(); }

  // Evaluates a nested file in the global object, leaving its completion
  // value in result (script loading). Fails when the script failed.
  bool EvaluateNested(const std::string& text, const char* filename, JS::MutableHandleValue result);
  int nesting_depth = 0;

  // The pacing of FlipScreen and SetFrameRate: at most 20 frames in a row
  // are skipped.
  FramePacer& Pacer() { return pacer_; }

  void CollectGarbage();

  // Turns a pending exception (an uncaught throw) into the error text with
  // the location and the offending source line when the engine gives them.
  void ReportPendingException();

  // One shared function object and one pinned name per entry of a method
  // table, so wrapping an object defines properties without allocating
  // functions or looking names up. Null when they cannot be made.
  struct SharedFunctions {
    std::vector<std::unique_ptr<JS::PersistentRootedObject>> functions;
    std::vector<jsid> names;  // pinned atoms: they live as long as the context
  };
  const SharedFunctions* Functions(const NativeSpec* table, unsigned size);

  // One periodic callback (the timer's interrupt): a slice of the collection
  // under way, or on every 1025th callback, or the first 205 ms after the
  // last collection ended, the start of one; the window is pumped after each.
  void BranchCallback();
  int BranchCount() const { return branch_count_; }  // callbacks since the last collection

 private:
  class Script;
  static bool OnInterrupt(JSContext* cx);
  void StartTimer();
  void StopTimer();
  void RunTimer();  // the timer thread
  void NoteSlice();  // the timer asks for the next slice
  void NoteCollection();

  IEngine& engine_;
  StopRequest& stop_;  // the game's services'
  JSContext* cx_ = nullptr;
  std::unique_ptr<JS::PersistentRootedObject> global_root_;
  std::unique_ptr<JSAutoRealm> realm_;
  std::string error_;
  bool failed_ = false;
  int branch_count_ = 0;
  uint64_t last_collection_ms_ = 0;  // written under the timer's mutex, read by its thread
  FramePacer pacer_{20};

  struct MethodCache;
  std::unique_ptr<MethodCache> methods_;
  struct Timer;
  std::unique_ptr<Timer> timer_;
};

}  // namespace kestal
