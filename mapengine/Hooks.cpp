// Running scripts, and the engine-wide hooks: the update, render and delay
// scripts and the colour mask with its fade.
#include <cstdint>

#include "engine/IEngine.h"
#include "mapengine/MapEngine.h"
#include "platform/VideoDriver.h"

namespace kestal {

void MapEngine::RestartIfBehind() {
  if (!schedule_.IsEarly()) schedule_.Restart();
}

// Nothing runs once the game has asked to stop; a script that asks for it
// counts as failed, so every caller unwinds.
bool MapEngine::RunScript(CompiledScript* script, std::string& error) {
  if (engine_.StopRequested()) return false;
  const bool ok = engine_.ExecuteScript(script, error);
  return ok && !engine_.StopRequested();
}

bool MapEngine::RunOptional(CompiledScript* script, std::string& error) {
  return script ? RunScript(script, error) : !engine_.StopRequested();
}

bool MapEngine::RunSource(const std::string& text, std::string& error) {
  if (engine_.StopRequested()) return false;
  CompiledScript* script = engine_.CompileScript(text, error);
  if (!script) return false;
  const bool ok = RunScript(script, error);
  script->Release();
  return ok;
}

void MapEngine::Destroy(CompiledScript*& script) {
  if (script) script->Release();
  script = nullptr;
}

// The old script goes first, so a failed compile leaves none. With
// with_error the compiler's text follows the failure's.
bool MapEngine::ReplaceScript(CompiledScript*& slot, const std::string& text,
                              const char* failure, bool with_error) {
  Destroy(slot);
  std::string error;
  slot = engine_.CompileScript(text, error);
  if (slot) return true;
  return Fail(with_error ? failure + error : std::string(failure));
}

bool MapEngine::SetUpdateScript(const std::string& text) {
  return ReplaceScript(update_script_, text, "Could not compile update script");
}

bool MapEngine::SetRenderScript(const std::string& text) {
  return ReplaceScript(render_script_, text, "Could not compile render script");
}

bool MapEngine::RunUpdateScript() {
  if (!update_script_ || update_script_->IsRunning()) return true;
  std::string error;
  if (!RunScript(update_script_, error)) return Fail("Could not execute update script\n" + error);
  RestartIfBehind();
  return true;
}

// --- Delay scripts ---

bool MapEngine::SetDelayScript(int frames, const std::string& text) {
  if (!NeedRunning("SetDelayScript")) return false;
  std::string error;
  CompiledScript* script = engine_.CompileScript(text, error);
  if (!script) return Fail("Could not compile delay script\n" + error);
  delay_scripts_.push_back({frames, script});
  return true;
}

// The walk visits the entries that were there when it began: a script that
// adds itself again waits for the next frame. A due entry leaves the list
// before it runs; a script that drops the list (by changing the map) ends
// the walk.
bool MapEngine::RunDelayScripts() {
  size_t remaining = delay_scripts_.size();
  size_t i = 0;
  const unsigned generation = delay_generation_;
  while (remaining > 0 && i < delay_scripts_.size()) {
    --remaining;
    DelayedScript& entry = delay_scripts_[i];
    if (entry.frames_left > INT32_MIN) --entry.frames_left;
    if (entry.frames_left >= 0) {
      ++i;
      continue;
    }
    CompiledScript* script = entry.script;
    delay_scripts_.erase(delay_scripts_.begin() + long(i));
    std::string error;
    const bool ok = RunScript(script, error);
    script->Release();
    if (!ok || !error.empty()) return Fail("Could not execute delay script\n" + error);
    RestartIfBehind();
    if (generation != delay_generation_) break;
  }
  return true;
}

void MapEngine::DestroyDelayScripts() {
  for (DelayedScript& entry : delay_scripts_) entry.script->Release();
  delay_scripts_.clear();
  ++delay_generation_;
}

// --- Colour mask ---

bool MapEngine::SetColorMask(RGBA color, int frames) {
  if (frames == 0) mask_.current = mask_.from = mask_.to = color;
  if (mask_.current.alpha == 0) mask_.current = RGBA{color.red, color.green, color.blue, 0};
  mask_.total = mask_.frames_left = frames;
  mask_.from = mask_.current;
  mask_.to = color;
  return true;
}

// Channel products are 64-bit, so fades of any length stay exact.
void MapEngine::AdvanceColorMask() {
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

// Drawn unless opaque white; a mask of alpha 0 still goes through the
// driver's rectangle, which makes the screen's alpha opaque.
void MapEngine::DrawColorMask() {
  if (mask_.current == kOpaqueWhite) return;
  Video().DrawRectangle(0, 0, GetScreenWidth(), GetScreenHeight(), mask_.current);
}

}  // namespace kestal
