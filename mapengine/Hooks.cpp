#include "mapengine/Hooks.h"

#include <cstdint>

#include "mapengine/MapContext.h"
#include "platform/VideoDriver.h"

namespace kestal {

// The old script goes first, so a failed compile leaves none.
bool Hooks::SetUpdateScript(const std::string& text) {
  std::string error;
  return context_.scripts.Compile(update_, text, error) ||
         context_.Fail("Could not compile update script");
}

bool Hooks::SetRenderScript(const std::string& text) {
  std::string error;
  return context_.scripts.Compile(render_, text, error) ||
         context_.Fail("Could not compile render script");
}

bool Hooks::RunUpdateScript() {
  if (!update_ || update_.Running()) return true;
  return context_.scripts.Run(update_.get(), "Could not execute update script\n",
                              Pacing::kIfBehind);
}

// Drawn unless opaque white; a mask of alpha 0 still goes through the
// driver's rectangle, which makes the screen's alpha opaque.
bool Hooks::Render() {
  if (!(mask_.current == kOpaqueWhite))
    Video().DrawRectangle(0, 0, GetScreenWidth(), GetScreenHeight(), mask_.current);
  if (!render_ || render_.Running()) return true;
  return context_.scripts.Run(render_.get(), "Could not execute render script\n");
}

// --- Delay scripts ---

bool Hooks::SetDelayScript(int frames, const std::string& text) {
  if (!context_.NeedRunning("SetDelayScript")) return false;
  ScriptSlot script;
  std::string error;
  if (!context_.scripts.Compile(script, text, error))
    return context_.Fail("Could not compile delay script\n" + error);
  delayed_.push_back({frames, std::move(script)});
  return true;
}

// The walk visits the entries that were there when it began: a script that
// adds itself again waits for the next frame. A due entry leaves the list
// before it runs; a script that drops the list (by changing the map) ends
// the walk.
bool Hooks::RunDelayScripts() {
  size_t remaining = delayed_.size();
  size_t i = 0;
  const unsigned generation = delay_generation_;
  while (remaining > 0 && i < delayed_.size()) {
    --remaining;
    DelayedScript& entry = delayed_[i];
    if (entry.frames_left > INT32_MIN) --entry.frames_left;
    if (entry.frames_left >= 0) {
      ++i;
      continue;
    }
    const ScriptSlot script = std::move(entry.script);
    delayed_.erase(delayed_.begin() + long(i));
    if (!context_.scripts.Run(script.get(), "Could not execute delay script\n", Pacing::kIfBehind))
      return false;
    if (generation != delay_generation_) break;
  }
  return true;
}

void Hooks::DropDelayScripts() {
  delayed_.clear();
  ++delay_generation_;
}

// --- Colour mask ---

void Hooks::ResetColorMask() { mask_ = ColorMask(); }

bool Hooks::SetColorMask(RGBA color, int frames) {
  if (frames == 0) mask_.current = mask_.from = mask_.to = color;
  if (mask_.current.alpha == 0) mask_.current = RGBA{color.red, color.green, color.blue, 0};
  mask_.total = mask_.frames_left = frames;
  mask_.from = mask_.current;
  mask_.to = color;
  return true;
}

void Hooks::AdvanceColorMask() {
  ColorMask& m = mask_;
  if (m.frames_left <= 0 || m.total <= 0) {
    m.current = m.to;
    return;
  }
  const int64_t left = m.frames_left, done = int64_t(m.total) - m.frames_left;
  auto mix = [&](uint8_t from, uint8_t to) { return uint8_t((left * from + done * to) / m.total); };
  m.current = RGBA{mix(m.from.red, m.to.red), mix(m.from.green, m.to.green),
                   mix(m.from.blue, m.to.blue), mix(m.from.alpha, m.to.alpha)};
  --m.frames_left;
}

}  // namespace kestal
