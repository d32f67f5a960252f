// The engine's frame flip. Every presented frame passes here: the engine's
// overlay (the console), the frame counter (F11; the engine hands in the drawing), message pumping
// on every eighth flip, screenshots and timed captures (F12; mode 0 one shot, mode 1 for a time,
// mode 2 until the end), then the driver's present. Screenshots hold the frame as presented,
// opaque.
#include "platform/Flip.h"

#include <time.h>

#include <cstdio>
#include <utility>

#include "files/Directory.h"
#include "graphics/Image32.h"
#include "graphics/ImageFile.h"
#include "platform/Clock.h"
#include "platform/EngineConfig.h"
#include "platform/Outside.h"
#include "platform/RunawayGuard.h"
#include "platform/VideoDriver.h"
#include "platform/Window.h"

namespace kestal {
namespace {

struct FlipState {
  bool counter_reset_pending = true;
  CounterDrawer draw_counter;
  std::function<void()> overlay;
  bool counter_shown = false;
  uint64_t counter_clock = 0;
  int frames_counted = 0;
  int frames_shown = 0;
  unsigned flip_count = 0;
  bool screenshot_requested = false;
  uint64_t capture_start = 0;
  int capture_frame_count = 0;
  int capture_mode = 0, capture_timer = 1000, capture_interval = 1;
  std::string screenshot_directory;
};

FlipState& State() {
  static FlipState state;
  return state;
}

std::string ScreenshotName() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  char name[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions. The milliseconds keep several
  // shots within one second apart; 7 ms is written as 0007.
  std::snprintf(name, sizeof name, "screenshot %04d.%02d.%02d %02d.%02d.%02d.%04d.png",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, int(now.tv_nsec / 1000000));
  return name;
}

void DrawCounter(FlipState& s, uint64_t now) {
  if (!s.draw_counter || !s.counter_shown) return;
  // The figure is renewed only after more than 1000 ms: with the clock at 5000, a flip at 6000
  // still shows the old count and one at 6001 takes the new one.
  if (now > s.counter_clock + 1000) {
    s.frames_shown = s.frames_counted;
    s.frames_counted = 0;
    s.counter_clock = now;
  }
  char text[32];
  std::snprintf(text, sizeof text, "FPS: %d", s.frames_shown);
  s.draw_counter(text);
}

void Capture(FlipState& s, uint64_t now) {
  if (s.capture_start == 0) s.capture_start = now;
  if (s.capture_mode == 0) {
    TakeScreenshot();
  } else {
    // With an interval of 3, the flips numbered 0, 3 and 6 are saved. The interval is a divisor,
    // so it must not be 0.
    if (s.capture_frame_count % s.capture_interval == 0) TakeScreenshot();
    ++s.capture_frame_count;
  }
  // With a start at 5000 and a timer of 1000, mode 1 ends on the first flip after 6000, which has
  // already had its turn to save. Mode 2 never gets cleared here, so its request stays set.
  bool cleared = s.capture_mode == 0 ||
                 (s.capture_mode == 1 && now > s.capture_start + uint64_t(s.capture_timer));
  if (cleared) {
    s.screenshot_requested = false;
    s.capture_start = 0;
    s.capture_frame_count = 0;
  }
}

}  // namespace

void InitFlip(const EngineConfig& config, const std::string& screenshot_directory) {
  FlipState& s = State();
  s.capture_mode = config.capture_mode;
  s.capture_timer = config.capture_timer;
  s.capture_interval = config.capture_frame_interval;
  s.screenshot_directory = screenshot_directory;
}

void FlipScreen() {
  FlipState& s = State();
  uint64_t now = GetTickCountMs();
  if (s.counter_reset_pending) {
    s.counter_clock = now;
    s.frames_shown = s.frames_counted = 0;
    s.counter_reset_pending = false;
  }
  NoteEngineContact();
  if (s.overlay) s.overlay();
  DrawCounter(s, now);
  ++s.frames_counted;
  if (s.flip_count++ % 8 == 0) PumpMessages();
  if (s.screenshot_requested) Capture(s, now);
  outside::Frame();
  if (Video().FlipScreen) Video().FlipScreen();
  NoteEngineContact();  // however long the present took
}

void FlipAndClearScreen() {
  FlipScreen();
  Video().DrawRectangle(0, 0, GetScreenWidth(), GetScreenHeight(), RGBA{0, 0, 0, 255});
}

void SetCounterDrawer(CounterDrawer draw) { State().draw_counter = std::move(draw); }
void SetFlipOverlay(std::function<void()> overlay) { State().overlay = std::move(overlay); }
void ToggleFPSDisplay() { State().counter_shown = !State().counter_shown; }
void RequestScreenshot() { State().screenshot_requested = true; }

void TakeScreenshot() {
  Image32 screen(GetScreenWidth(), GetScreenHeight());
  if (screen.empty()) return;
  Video().DirectGrab(0, 0, screen.width(), screen.height(), screen.pixels());
  // The window shows the back buffer's colours and never its alpha, which
  // translucent blits leave below 255: the picture is opaque, as shown.
  RGBA* pixels = screen.pixels();
  for (int i = 0, n = screen.width() * screen.height(); i < n; ++i) pixels[i].alpha = 255;
  const std::string& directory = State().screenshot_directory;
  MakeDirectory(directory);
  SaveImageFile(screen, directory + "/" + ScreenshotName());
}

}  // namespace kestal
