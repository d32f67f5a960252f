// The runaway-script guard and stops from outside the script. The timer
// thread watches the time since the script's last sign of life; the
// interrupt callback, on the script's thread, reports the file and line,
// shows the notice and ends the script when Escape or F5 asks for it.

#include <cstdio>

#include "engine/IEngine.h"
#include "engine/Overlay.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/RunawayGuard.h"
#include "platform/Window.h"
#include "script/NativeNames.h"
#include "script/ScriptHost.h"

namespace kestal {
namespace {

std::string Seconds(int ms) {
  char text[32];
  if (ms % 1000 == 0)
    std::snprintf(text, sizeof text, "%d s", ms / 1000);
  else
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
  return text;
}

std::string RunawayText(int limit_ms) {
  return "The script has run for " + Seconds(limit_ms) +
         " without a flip or a return to the engine.";
}

}  // namespace

uint64_t ScriptHost::RunawayDueMs() const {
  const int limit = RunawayLimitMs();
  if (!limit || running_.load() == 0) return 0;
  return LastEngineContactMs() + uint64_t(limit);
}

// On the timer thread: the callback comes at the script's next step; a
// native past the limit is named now, once an episode.
void ScriptHost::WatchRunaway() {
  JS_RequestInterruptCallback(cx_);
  const JSNative native = native_.load(std::memory_order_relaxed);
  const uint64_t contact = LastEngineContactMs();
  if (!native || native_reported_ == contact) return;
  native_reported_ = contact;
  std::fprintf(stderr, "%s It is inside %s.\n",
               RunawayText(RunawayLimitMs()).c_str(), NativeName(native).c_str());
  std::fflush(stderr);
}

bool ScriptHost::GuardScript() {
  if (GameStopRequested()) return false;
  const uint64_t due = RunawayDueMs();
  if (!due || MonotonicMs() < due) return true;
  const uint64_t contact = LastEngineContactMs();
  if (runaway_reported_ != contact) {
    runaway_reported_ = contact;
    ReportRunaway(RunawayLimitMs());
  }
  PumpMessages();  // the window's close, Escape and F5
  if (GameStopRequested()) return false;
  if (!TakeRunawayStop()) return true;
  SetRunawayNoticeShown(false);
  ReportError("Script stopped: it ran for " + Seconds(RunawayLimitMs()) +
              " without a flip or a return to the engine");
  return false;
}

void ScriptHost::ReportRunaway(int limit_ms) {
  JS::AutoFilename filename;
  unsigned line = 0;
  std::string where;
  if (JS::DescribeScriptedCaller(cx_, &filename, &line))
    where = std::string(filename.get() && *filename.get() ? filename.get() : "(no filename)") +
            ":" + std::to_string(line);
  JS_ClearPendingException(cx_);
  const std::string keys =
      ConsoleSwitchedOn() ? "Escape stops the game, F5 restarts it." : "Escape stops the game.";
  ConsoleWrite(ConsoleLevel::kError, where, RunawayText(limit_ms) + " " + keys);
  DrawNotice(engine_.GetSystemFont(), (where.empty() ? std::string() : "In " + where + ":\n") +
                                          RunawayText(limit_ms) + "\n" + keys);
  SetRunawayNoticeShown(true);
}

void ScriptHost::StopFromOutside() {
  error_.clear();
  stop_.Request();
  if (cx_) JS_RequestInterruptCallback(cx_);
}

}  // namespace kestal
