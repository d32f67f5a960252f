// The script runtime of one game run: context, global object, error texts,
// the interrupt timer and compiled scripts.
//
// Error texts: a report with a location starts with
//   "Script error in '<file or (no filename)>', line: <n>\n\n"
// unless its message ends in a line feed; then come the message and a line
// feed, and for syntax errors the offending source line and a line feed.
// Below that come the details: where the engine's notes put an unclosed
// construct ("{ opened at line 27, column 15"), the stack when the script
// was called from other script lines, and the error context.
// Scripts are 8-bit text: each byte is one character, so every byte of an old
// script survives, and line numbers count from 1.
#include "script/ScriptHost.h"

#include <js/CompilationAndEvaluation.h>
#include <js/Date.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GCAPI.h>
#include <js/GlobalObject.h>
#include <js/Initialization.h>
#include <js/Realm.h>
#include <js/SavedFrameAPI.h>
#include <js/SourceText.h>
#include <js/Stack.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/IEngine.h"
#include "files/Descriptors.h"
#include "files/File.h"
#include "files/WholeFile.h"
#include "platform/Clock.h"
#include "platform/RunawayGuard.h"
#include "platform/Window.h"
#include "script/Args.h"
#include "script/api/Groups.h"

namespace kestal {
namespace {

const JSClass kGlobalClass = {
    "global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// Collections are forced by the interrupt count; the engine's own threshold
// is its smallest setting (1 MB) so memory stays close to what is in use.
constexpr uint32_t kAllocationThresholdMB = 1;
constexpr uint64_t kMinimumHeapCeiling = uint64_t(1) << 30;
constexpr size_t kNativeStackQuota = 1024 * 1024;
constexpr int kCallbacksPerCollection = 1024;
constexpr uint64_t kCollectionPeriodMs = 205;
// The most a slice of a collection should take (the engine's slices may run
// a little over); the window is pumped between slices.
constexpr int64_t kSliceBudgetMs = 5;
// The script's own time between slices. Every slice interrupts the script,
// and a regular expression interrupted a few times in one match gives up
// with "too much recursion"; 5 ms gaps made long matches fail, 50 ms none.
constexpr int64_t kSliceGapMs = 50;
// How often a script past the runaway limit is looked at.
constexpr int64_t kRunawayPollMs = 50;
constexpr size_t kStackFramesShown = 12;

// The JavaScript engine comes up with the first host and goes down at exit,
// before the library's own static objects are destroyed.
bool EngineInitialised() {
  static const bool ok = [] {
    if (!JS_Init()) return false;
    std::atexit(JS_ShutDown);
    // Date reads the time of day through the engine, which records it.
    JS::SetReduceMicrosecondTimePrecisionCallback(
        [](double machine_us, JSContext*) { return TimeOfDayUs(machine_us); });
    return true;
  }();
  return ok;
}

// The most the script heap may grow to: what a desktop game may use, the
// larger of 1 GB and a quarter of physical memory (SpiderMonkey's own
// default is 32 MB). Beyond it allocations fail with a script error.
uint32_t HeapCeiling() {
  const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGE_SIZE);
  const uint64_t physical = pages > 0 && page_size > 0 ? uint64_t(pages) * uint64_t(page_size) : 0;
  return uint32_t(std::min<uint64_t>(std::max(physical / 4, kMinimumHeapCeiling), UINT32_MAX));
}

// Widens 8-bit text, one character per byte.
std::u16string Widen(const std::string& text) {
  std::u16string wide(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) wide[i] = char16_t(uint8_t(text[i]));
  return wide;
}

std::string Narrow(const char16_t* chars, size_t length) {
  std::string text(length, '\0');
  for (size_t i = 0; i < length; ++i) text[i] = char(chars[i] & 0xFF);
  return text;
}

std::string LocationHeader(const char* filename, unsigned line) {
  return std::string("Script error in '") + (filename && *filename ? filename : "(no filename)") +
         "', line: " + std::to_string(line) + "\n\n";
}

bool EndsWithLineFeed(const std::string& text) { return !text.empty() && text.back() == '\n'; }

std::string Latin1(JSContext* cx, JSString* str) {
  if (!str) return std::string();
  JS::RootedString rooted(cx, str);
  JS::UniqueChars chars = JS_EncodeStringToLatin1(cx, rooted);
  return chars ? chars.get() : std::string();
}

// "  <function> at <file>:<line>" for each frame of a saved stack that has a
// file; code the engine made (the entry call, map scripts) has none and is
// left out. Empty when fewer than two frames remain: the one frame is the
// header's own place.
std::string StackText(JSContext* cx, JS::HandleObject stack) {
  std::vector<std::string> frames;
  JS::RootedObject frame(cx, stack);
  while (frame && frames.size() < kStackFramesShown) {
    JS::RootedString source(cx), name(cx);
    uint32_t line = 0;
    JS::GetSavedFrameSource(cx, nullptr, frame, &source, JS::SavedFrameSelfHosted::Exclude);
    JS::GetSavedFrameLine(cx, nullptr, frame, &line, JS::SavedFrameSelfHosted::Exclude);
    JS::GetSavedFrameFunctionDisplayName(cx, nullptr, frame, &name,
                                         JS::SavedFrameSelfHosted::Exclude);
    const std::string file = Latin1(cx, source);
    if (!file.empty()) {
      const std::string function = name ? Latin1(cx, name) + "()" : "top level";
      frames.push_back("  " + function + " at " + file + ":" + std::to_string(line) + "\n");
    }
    if (file == ScriptHost::kConsoleFile) break;  // below a console line: the game's own frames
    JS::RootedObject parent(cx);
    JS::GetSavedFrameParent(cx, nullptr, frame, &parent, JS::SavedFrameSelfHosted::Exclude);
    frame = parent;
  }
  JS_ClearPendingException(cx);
  if (frames.size() < 2) return std::string();
  std::string text = "Stack:\n";
  for (const std::string& f : frames) text += f;
  return text;
}

// The engine's notes on a syntax error, each on a line of its own: where
// the construct that was left open began.
std::string NotesText(const JSErrorReport& report) {
  std::string text;
  if (!report.notes) return text;
  for (auto& note : *report.notes)
    if (note && note->message()) text += std::string(note->message().c_str()) + "\n";
  return text;
}

}  // namespace

// Requests an interrupt whenever a collection is due, while the host lives.
struct ScriptHost::Timer {
  std::mutex mutex;
  std::condition_variable wake;  // a collection, or the end
  bool running = true;
  bool slicing = false;  // an incremental collection wants its next slice
  std::thread thread;
};

struct ScriptHost::MethodCache {
  std::unordered_map<const NativeSpec*, SharedFunctions> tables;
};

class ScriptHost::Script final : public CompiledScript {
 public:
  Script(ScriptHost& host, JSScript* script) : host_(host), script_(host.Context(), script) {}
  bool Execute() override;
  void AddRef() override { ++references_; }
  void Release() override {
    if (--references_ <= 0) delete this;
  }
  bool IsRunning() const override { return running_; }

 private:
  ScriptHost& host_;
  JS::PersistentRootedScript script_;
  int references_ = 1;
  bool running_ = false;
};

std::unique_ptr<IScriptHost> CreateScriptHost(IEngine& engine) {
  return std::make_unique<ScriptHost>(engine);
}

ScriptHost::ScriptHost(IEngine& engine) : engine_(engine), stop_(engine.Stop()) {
  if (!EngineInitialised()) return;
  JSContext* cx = JS_NewContext(HeapCeiling());
  if (!cx) return;
  if (!JS::InitSelfHostedCode(cx)) {
    JS_DestroyContext(cx);
    return;
  }
  JS_SetNativeStackQuota(cx, kNativeStackQuota);
  JS_SetGCParameter(cx, JSGC_ALLOCATION_THRESHOLD, kAllocationThresholdMB);
  // Collections, the engine's own among them, run in short slices.
  JS_SetGCParameter(cx, JSGC_INCREMENTAL_GC_ENABLED, 1);
  JS_SetGCParameter(cx, JSGC_SLICE_TIME_BUDGET_MS, uint32_t(kSliceBudgetMs));

  JS::RealmOptions options;
  JSObject* global =
      JS_NewGlobalObject(cx, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options);
  if (!global) {
    JS_DestroyContext(cx);
    return;
  }
  cx_ = cx;
  global_root_ = std::make_unique<JS::PersistentRootedObject>(cx, global);
  realm_ = std::make_unique<JSAutoRealm>(cx, global);
  methods_ = std::make_unique<MethodCache>();
  JS_SetContextPrivate(cx, this);

  bool ok = JS::InitRealmStandardClasses(cx);
  JS_AddInterruptCallback(cx, OnInterrupt);
#define KESTAL_REGISTER_GROUP(name) ok = ok && Register##name##Functions(cx, Global());
  KESTAL_SCRIPT_GROUPS(KESTAL_REGISTER_GROUP)
#undef KESTAL_REGISTER_GROUP
  ok = ok && DefineConstants(cx, Global());
  if (!ok) {
    std::printf("Could not define the script functions\n");
    methods_.reset();
    realm_.reset();
    global_root_.reset();
    JS_DestroyContext(cx);
    cx_ = nullptr;
    return;
  }
  // Dropped files and sockets are closed by collecting when descriptors run
  // out; not from a finalizer, while a collection is under way.
  SetDescriptorRelief([cx] {
    if (!JS::RuntimeHeapIsBusy()) JS_GC(cx);
  });
  StartTimer();
}

ScriptHost::~ScriptHost() {
  if (!cx_) return;
  SetDescriptorRelief(nullptr);
  StopTimer();
  methods_.reset();
  realm_.reset();
  global_root_.reset();
  // Destroying the context finalizes every remaining object, so records
  // release their files and images while the game's engine still exists.
  JS_DestroyContext(cx_);
}

void ScriptHost::StartTimer() {
  last_collection_ms_ = MonotonicMs();  // nothing to collect before the game has run
  timer_ = std::make_unique<Timer>();
  timer_->thread = std::thread([this] { RunTimer(); });
}

void ScriptHost::StopTimer() {
  if (!timer_) return;
  {
    std::lock_guard<std::mutex> lock(timer_->mutex);
    timer_->running = false;
  }
  timer_->wake.notify_one();
  timer_->thread.join();
  timer_.reset();
}

// Sleeps until a collection is due and then asks for the callback. Asked
// once, the engine calls back at its next script step; while a native keeps
// it waiting the request is repeated each period, and a collection moves
// the next one out. While an incremental collection is under way the next
// slice is asked for a gap after the last one, so the game's code runs
// between slices.
// A script past the runaway limit is looked at every poll instead.
void ScriptHost::RunTimer() {
  Timer& timer = *timer_;
  std::unique_lock<std::mutex> lock(timer.mutex);
  while (timer.running) {
    const uint64_t runaway_due = RunawayDueMs();
    if (runaway_due && MonotonicMs() >= runaway_due) {
      WatchRunaway();
      timer.wake.wait_for(lock, std::chrono::milliseconds(kRunawayPollMs),
                          [&] { return !timer.running; });
      continue;
    }
    if (timer.slicing) {
      timer.slicing = false;
      timer.wake.wait_for(lock, std::chrono::milliseconds(kSliceGapMs),
                          [&] { return !timer.running; });
      if (timer.running) JS_RequestInterruptCallback(cx_);
      continue;
    }
    const uint64_t last = last_collection_ms_, now = MonotonicMs();
    const auto woken = [&] {
      return !timer.running || timer.slicing || last_collection_ms_ != last;
    };
    // Waits end at the runaway limit too; a flip before it moves it on.
    const auto until = [&](uint64_t due) {
      if (runaway_due) due = std::min(due, runaway_due);
      return std::chrono::milliseconds(due > now ? due - now : 0);
    };
    if (now < last + kCollectionPeriodMs) {
      timer.wake.wait_for(lock, until(last + kCollectionPeriodMs), woken);
      continue;
    }
    JS_RequestInterruptCallback(cx_);
    timer.wake.wait_for(lock, until(now + kCollectionPeriodMs), woken);
  }
}

bool ScriptHost::OnInterrupt(JSContext* cx) {
  auto* host = static_cast<ScriptHost*>(JS_GetContextPrivate(cx));
  if (!host) return true;
  // Errors and stop requests end scripts through Stopped(); only the
  // runaway guard and a stop from outside (F5) end one here.
  if (!host->GuardScript()) return false;
  host->BranchCallback();
  return true;
}

void ScriptHost::BranchCallback() {
  const js::SliceBudget budget{js::TimeBudget(kSliceBudgetMs)};
  if (JS::IsIncrementalGCInProgress(cx_)) {
    JS::IncrementalGCSlice(cx_, JS::GCReason::API, budget);
  } else {
    const bool period_over = MonotonicMs() - last_collection_ms_ >= kCollectionPeriodMs;
    if (branch_count_++ < kCallbacksPerCollection && !period_over) return;
    PumpWindow();
    JS::PrepareForFullGC(cx_);
    JS::StartIncrementalGC(cx_, JS::GCOptions::Normal, JS::GCReason::API, budget);
  }
  PumpWindow();  // a close that came during the slice
  if (JS::IsIncrementalGCInProgress(cx_)) {
    NoteSlice();
    return;
  }
  branch_count_ = 0;
  NoteCollection();
}

void ScriptHost::NoteSlice() {
  if (!timer_) return;
  {
    std::lock_guard<std::mutex> lock(timer_->mutex);
    timer_->slicing = true;
  }
  timer_->wake.notify_one();
}

void ScriptHost::NoteCollection() {
  if (!timer_) {
    last_collection_ms_ = MonotonicMs();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(timer_->mutex);
    last_collection_ms_ = MonotonicMs();
  }
  timer_->wake.notify_one();  // the next request is a period from now
}

void ScriptHost::CollectGarbage() {
  if (cx_) JS_GC(cx_);
}

bool ScriptHost::Evaluate(const std::string& text, const char* filename) {
  if (!cx_) {
    error_ = "JavaScript engine initialization failed";
    return false;
  }
  PumpMessages();
  error_.clear();
  failed_ = false;
  stop_.Clear();
  JS::RootedValue result(cx_);
  NoteEngineContact();
  ++running_;
  const bool ok = EvaluateNested(text, filename, &result);
  --running_;
  NoteEngineContact();
  return ok || error_.empty();
}

bool ScriptHost::EvaluateNested(const std::string& text, const char* filename,
                                JS::MutableHandleValue result) {
  const std::u16string wide = Widen(text);
  JS::CompileOptions options(cx_);
  options.setFileAndLine(filename, 1);
  JS::SourceText<char16_t> source;
  if (!source.init(cx_, wide.data(), wide.size(), JS::SourceOwnership::Borrowed)) {
    ReportPendingException();
    return false;
  }
  if (JS::Evaluate(cx_, options, source, result)) return true;
  if (JS_IsExceptionPending(cx_)) ReportPendingException();
  return false;
}

bool ScriptHost::EvaluateFile(const std::string& path, IFileSystem& fs) {
  std::unique_ptr<IFile> file = fs.Open(path, kFileRead);
  if (!file) {
    error_ = "Could not load file '" + path + "'";
    return false;
  }
  std::string text;
  const bool read = ReadWholeFile(*file, text);
  file.reset();
  if (!read) {
    error_ = "Could not load file '" + path + "'";
    return false;
  }
  text.resize(std::min(text.find('\0'), text.size()));  // the text ends at a zero byte
  return Evaluate(text, path.c_str());
}

CompiledScript* ScriptHost::Compile(const std::string& text) {
  if (!cx_) {
    error_ = "JavaScript engine initialization failed";
    return nullptr;
  }
  failed_ = false;
  const std::u16string wide = Widen(text);
  JS::CompileOptions options(cx_);
  options.setFileAndLine(nullptr, 1);
  JS::SourceText<char16_t> source;
  JSScript* script = nullptr;
  if (source.init(cx_, wide.data(), wide.size(), JS::SourceOwnership::Borrowed))
    script = JS::Compile(cx_, options, source);
  if (!script) {
    if (JS_IsExceptionPending(cx_)) ReportPendingException();
    return nullptr;
  }
  return new Script(*this, script);
}

bool ScriptHost::IsValidSource(const std::string& text) {
  if (!cx_) return false;
  const std::u16string wide = Widen(text);
  JS::CompileOptions options(cx_);
  JS::SourceText<char16_t> source;
  const bool ok = source.init(cx_, wide.data(), wide.size(), JS::SourceOwnership::Borrowed) &&
                  JS::Compile(cx_, options, source);
  JS_ClearPendingException(cx_);
  return ok;
}

void ScriptHost::ReportError(const std::string& message) {
  error_.clear();
  JS::AutoFilename filename;
  unsigned line = 0;
  const bool located = cx_ && JS::DescribeScriptedCaller(cx_, &filename, &line);
  if (located) {
    if (!EndsWithLineFeed(message)) error_ = LocationHeader(filename.get(), line);
    error_ += message + "\n";
    AppendCallerDetails();
  } else {
    error_ = message;
  }
  failed_ = true;
  WriteError();
}

void ScriptHost::AppendCallerDetails() {
  JS::RootedObject stack(cx_);
  if (!JS::CaptureCurrentStack(cx_, &stack, JS::StackCapture(JS::MaxFrames(kStackFramesShown))))
    JS_ClearPendingException(cx_);
  AppendErrorDetails(stack);
}

void ScriptHost::AppendErrorDetails(JS::HandleObject stack) {
  if (stack) error_ += StackText(cx_, stack);
  for (const std::string& line : error_context_) error_ += line + "\n";
}

void ScriptHost::WriteError() {
  if (quiet_) return;
  std::fputs(error_.c_str(), stdout);
  std::fflush(stdout);
}

ScriptHost::ErrorContext::ErrorContext(ScriptHost& host, std::string line) : host_(host) {
  host.error_context_.push_back(std::move(line));
}

ScriptHost::ErrorContext::~ErrorContext() { host_.error_context_.pop_back(); }

void ScriptHost::ReportPendingException() {
  JS::ExceptionStack stack(cx_);
  if (!JS::StealPendingExceptionStack(cx_, &stack)) {
    JS_ClearPendingException(cx_);
    error_ = "Unspecified Error";
    failed_ = true;
    return;
  }
  JS::ErrorReportBuilder builder(cx_);
  if (!builder.init(cx_, stack, JS::ErrorReportBuilder::WithSideEffects)) {
    JS_ClearPendingException(cx_);
    error_ = "Unspecified Error";
    failed_ = true;
    return;
  }
  const JSErrorReport* report = builder.report();
  const std::string message = builder.toStringResult() ? builder.toStringResult().c_str() : "";
  if (report) {
    error_.clear();
    if (!EndsWithLineFeed(message)) error_ = LocationHeader(report->filename, report->lineno);
    error_ += message + "\n";
    if (report->linebuf() && report->linebufLength() > 0)
      error_ += Narrow(report->linebuf(), report->linebufLength()) + "\n";
    error_ += NotesText(*report);
    AppendErrorDetails(stack.stack());
  } else {
    error_ = message;
  }
  failed_ = true;
  WriteError();
}

const ScriptHost::SharedFunctions* ScriptHost::Functions(const NativeSpec* table, unsigned size) {
  auto found = methods_->tables.find(table);
  if (found != methods_->tables.end()) return &found->second;
  SharedFunctions shared;
  for (unsigned i = 0; i < size; ++i) {
    const NativeSpec& spec = table[i];
    JSFunction* fn = JS_NewFunction(cx_, spec.native, spec.count, 0, spec.name);
    if (!fn) return nullptr;
    shared.functions.push_back(
        std::make_unique<JS::PersistentRootedObject>(cx_, JS_GetFunctionObject(fn)));
    JSString* name = JS_AtomizeAndPinString(cx_, spec.name);
    if (!name) return nullptr;
    shared.names.push_back(JS::PropertyKey::fromPinnedString(name));
  }
  return &methods_->tables.emplace(table, std::move(shared)).first->second;
}

bool ScriptHost::Script::Execute() {
  running_ = true;
  JSContext* cx = host_.Context();
  host_.error_ = "Unspecified Error";  // a failure that reports nothing still has a text
  PumpMessages();
  JS::RootedValue result(cx);
  NoteEngineContact();
  ++host_.running_;
  bool ok = JS_ExecuteScript(cx, script_, &result);
  --host_.running_;
  NoteEngineContact();
  if (!ok && JS_IsExceptionPending(cx)) host_.ReportPendingException();
  running_ = false;
  return ok || host_.error_.empty();
}

}  // namespace kestal
