// One JavaScript runtime for one run of a game.
//
// The host owns the error text and the stop flag. A native that reports an
// error stores the text (after a "Script error in '<file>', line: <n>" header
// unless the text ends in a line feed), sets the stop flag and returns false
// with no pending exception: the engine ends the script without running any
// catch or finally block, so a script cannot swallow a native's error. While
// the stop flag is set every native fails, so the script unwinds to the shell.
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
//
// The same timer keeps the runaway-script guard (platform/RunawayGuard.h):
// once a script has gone the limit without a flip, an input query or a
// return to the engine, it asks for the callback every 50 ms, and the
// callback names the script's file and line, shows the notice, pumps the
// window and stops the script when asked to. A native that runs past the
// limit is named by the timer itself, since only the script's own thread
// can tell its line; the line comes when the native returns into script
// with the time still running.
#pragma once

#include <jsapi.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/FramePacer.h"

namespace kestal {

class IEngine;
class IFileSystem;
class ScriptHost;
struct NativeSpec;

// A script compiled once and executed many times (map engine hooks).
// Reference counted; the last Release frees it. Release every one before the
// host that compiled it is destroyed.
class CompiledScript {
 public:
  bool Execute(bool& should_exit);  // should_exit: the host's stop flag afterwards
  void AddRef() { ++references_; }
  void Release();
  bool IsRunning() const { return running_; }

 private:
  friend class ScriptHost;
  CompiledScript(ScriptHost& host, JSScript* script);
  ScriptHost& host_;
  JS::PersistentRootedScript script_;
  int references_ = 1;
  bool running_ = false;
};

class ScriptHost {
 public:
  explicit ScriptHost(IEngine& engine);
  ~ScriptHost();
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // --- Running scripts (the shell and GameEngine) ---

  // Evaluates text at the top level; filename may be null ("(no filename)").
  // A script stopped by Exit, ExecuteGame or RestartGame counts as success.
  bool Evaluate(const std::string& text, const char* filename);
  bool EvaluateFile(const std::string& path, IFileSystem& fs);
  CompiledScript* Compile(const std::string& text);  // null on failure
  // Whether text is valid script source; reports nothing.
  bool IsValidSource(const std::string& text);
  const std::string& GetError() const { return error_; }
  // A line typed into the console, evaluated in the global scope: the
  // result as text, or with failed set the error's text. Its errors go to
  // the console and leave the game running; Exit, RestartGame and
  // ExecuteGame stop the game as from its own script.
  std::string EvaluateConsoleLine(const std::string& text, bool& failed);
  static constexpr char kConsoleFile[] = "console";  // the file name of console lines
  // Stops the running script from outside it (F5): the script ends at its
  // next step or native call, without an error.
  void StopFromOutside();
  // Reports "<message>\n<the map engine's last error text>".
  void ReportMapEngineError(const std::string& message);

  // --- For natives ---

  static ScriptHost& From(JSContext* cx) {
    return *static_cast<ScriptHost*>(JS_GetContextPrivate(cx));
  }
  IEngine& Engine() const { return engine_; }
  JSContext* Context() const { return cx_; }
  JS::HandleObject Global() const { return *global_root_; }

  // Stores message as the error text (with the location header of the
  // current script line unless it ends in a line feed), sets the stop flag
  // and writes the text to standard output.
  void ReportError(const std::string& message);
  bool Stopped() const { return stop_; }
  void SetStopped() { stop_ = true; }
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

  // Lines shown below the text of every error reported while the scope
  // lives, innermost last: what the engine was running (the map engine
  // names the map, the object and the script's property).
  class ErrorContext {
   public:
    ErrorContext(ScriptHost& host, std::string line);
    ~ErrorContext();
    ErrorContext(const ErrorContext&) = delete;
    ErrorContext& operator=(const ErrorContext&) = delete;

   private:
    ScriptHost& host_;
  };

  // The native running now, for the runaway guard's report; Native<> keeps
  // it (the previous one comes back when a native ends).
  // Only the script's thread writes it, so plain loads and stores will do.
  JSNative EnterNative(JSNative native) {
    const JSNative previous = native_.load(std::memory_order_relaxed);
    native_.store(native, std::memory_order_relaxed);
    return previous;
  }
  void LeaveNative(JSNative previous) { native_.store(previous, std::memory_order_relaxed); }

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
  friend class CompiledScript;
  static bool OnInterrupt(JSContext* cx);
  // The runaway guard's part of the callback; false stops the script.
  bool GuardScript();
  void ReportRunaway(int limit_ms);
  // The timer's part: when the running script is past the limit, when that
  // is (0 for never), and its report of a native past it.
  uint64_t RunawayDueMs() const;
  void WatchRunaway();
  // The stack's callers and the error context below the error text, from
  // a thrown error's stack or, for a native's report, the stack now. Kept
  // apart from the text itself so that a report can do without them (they
  // allocate).
  void AppendErrorDetails(JS::HandleObject stack);
  void AppendCallerDetails();
  void WriteError();  // the error text to standard output, unless quiet
  void StartTimer();
  void StopTimer();
  void RunTimer();  // the timer thread
  void NoteSlice();  // the timer asks for the next slice
  void NoteCollection();

  IEngine& engine_;
  JSContext* cx_ = nullptr;
  std::unique_ptr<JS::PersistentRootedObject> global_root_;
  std::unique_ptr<JSAutoRealm> realm_;
  std::string error_;
  bool stop_ = false;
  bool quiet_ = false;  // a console line's errors are the console's
  std::vector<std::string> error_context_;
  std::atomic<int> running_{0};  // scripts under way: the guard watches only then
  std::atomic<JSNative> native_{nullptr};
  uint64_t runaway_reported_ = 0;  // the contact time of the last episode reported
  uint64_t native_reported_ = 0;   // the same, for the timer's report of a native
  int branch_count_ = 0;
  uint64_t last_collection_ms_ = 0;  // written under the timer's mutex, read by its thread
  FramePacer pacer_{20};

  struct MethodCache;
  std::unique_ptr<MethodCache> methods_;
  struct Timer;
  std::unique_ptr<Timer> timer_;
};

}  // namespace kestal
