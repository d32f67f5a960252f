/*
 * Holds the last contact time, the limit and two stop requests; comparing time with limit is left
 * to callers. Escape's request is taken once, while the game stop stays set until cleared.
 */
#include "platform/RunawayGuard.h"

#include <atomic>

#include "platform/Clock.h"

namespace kestal {
namespace {

constexpr int kVkEscape = 0x1B;

std::atomic<uint64_t> g_last_contact_ms{0};
std::atomic<int> g_limit_ms{5000};
bool g_notice_shown = false;
bool g_runaway_stop = false;
std::atomic<bool> g_game_stop{false};

}  // namespace

// A sign of life also takes down the notice of the episode it ends.
void NoteEngineContact() {
  g_last_contact_ms.store(MonotonicMs(), std::memory_order_relaxed);
  g_notice_shown = false;
  g_runaway_stop = false;
}
uint64_t LastEngineContactMs() { return g_last_contact_ms.load(std::memory_order_relaxed); }

// A negative limit becomes 0, no guard.
void SetRunawayLimitMs(int limit_ms) { g_limit_ms.store(limit_ms > 0 ? limit_ms : 0); }
int RunawayLimitMs() { return g_limit_ms.load(std::memory_order_relaxed); }

void SetRunawayNoticeShown(bool shown) {
  g_notice_shown = shown;
  // Drops an Escape not yet taken, which could otherwise stop a later episode.
  if (!shown) g_runaway_stop = false;
}

bool RunawayNoticeShown() { return g_notice_shown; }

bool RunawayKeyDown(int host_key) {
  // A key refused here goes on to the console, then the game.
  if (!g_notice_shown || host_key != kVkEscape) return false;
  g_runaway_stop = true;
  return true;
}

bool TakeRunawayStop() {
  const bool stop = g_runaway_stop;
  g_runaway_stop = false;
  return stop;
}

void RequestGameStop() { g_game_stop.store(true); }
bool GameStopRequested() { return g_game_stop.load(std::memory_order_relaxed); }
void ClearGameStop() { g_game_stop.store(false); }

}  // namespace kestal
