// The frame loop and what each logical frame does. An iteration renders and
// flips when the schedule says so, then advances the world by one logical
// frame and reads the input; it repeats until an exit is requested, which
// lets the iteration under way finish first. The first iteration never
// renders: it starts exactly on time, and a render waits only when early.
// Each flip leaves the back buffer opaque black, so a pixel that no layer
// covers shows black, not an earlier frame.
// A stop asked for from outside any script (F5) ends it as a failed script
// would: the loop unwinds at once.
#include "engine/IEngine.h"
#include "mapengine/MapEngine.h"
#include "mapengine/MapRenderer.h"
#include "mapengine/ProjectiveRenderer.h"  // CanRenderProjective
#include "mapengine/RuntimeMap.h"
#include "platform/Flip.h"
#include "platform/VideoDriver.h"

namespace kestal {

bool MapEngine::MainLoop() {
  schedule_.Restart();
  while (!exit_requested_) {
    if (stop_requested_) return false;
    if (!throttle_) {
      if (!Render()) return false;
      FlipAndClearScreen();
    } else {
      const bool early = schedule_.IsEarly();
      if (schedule_.Present(early)) {
        if (!Render()) return false;
        FlipAndClearScreen();
        if (early) schedule_.WaitForDue();
      }
      schedule_.Advance();
    }
    if (!UpdateWorld(true) || !ProcessInput()) return false;
  }
  exit_requested_ = false;
  schedule_.SetRate(0);
  return true;
}

bool MapEngine::UpdateWorld(bool input) {
  map_->Animate();
  if (!UpdatePersons()) return false;
  if (input && !CheckTriggers()) return false;
  AdvanceColorMask();
  if (!RunDelayScripts()) return false;
  if (input && !CheckEdges()) return false;
  FollowCamera();
  return RunUpdateScript();
}

// In list order, reaching the persons created on the way and skipping the
// ones destroyed. Talking is allowed in the next frame when no talk attempt
// found a person in this one.
bool MapEngine::UpdatePersons() {
  input_.talk_attempted = false;
  const bool ok = persons_.ForEach([&](Person& person) { return UpdatePerson(person); });
  input_.talk_allowed = !input_.talk_attempted;
  return ok;
}

bool MapEngine::Render(bool projective) {
  const int sw = GetScreenWidth(), sh = GetScreenHeight();
  person_renderer_.Collect(persons_, map_->NumLayers());
  for (int i = 0; i < map_->NumLayers(); ++i) {
    if (projective)
      DrawLayerProjective(*map_, i, person_renderer_);
    else
      DrawLayer(*map_, i, camera_, person_renderer_, sw, sh);
    CompiledScript* renderer = LayerRenderer(i);
    if (!renderer || engine_.IsScriptBeingUsed(renderer)) continue;
    std::string error;
    if (!RunScript(renderer, error))
      return Fail("Could not execute layer renderer " + std::to_string(i) + "\n" + error);
    person_renderer_.Collect(persons_, map_->NumLayers());  // the script may have changed them
  }
  DrawColorMask();
  if (!render_script_ || engine_.IsScriptBeingUsed(render_script_)) return true;
  std::string error;
  if (!RunScript(render_script_, error)) return Fail("Could not execute render script\n" + error);
  return true;
}

CompiledScript* MapEngine::LayerRenderer(int layer) const {
  return layer < int(layer_renderers_.size()) ? layer_renderers_[size_t(layer)] : nullptr;
}

bool MapEngine::UpdateMapEngine() { return NeedRunning("UpdateMapEngine") && UpdateWorld(false); }

bool MapEngine::RenderMap() { return NeedRunning("RenderMap") && Render(); }

bool MapEngine::PRenderMap() {
  if (!NeedRunning("PRenderMap")) return false;
  if (!CanRenderProjective()) return Fail("PRenderMap() requires different video driver.");
  return Render(true);
}

}  // namespace kestal
