// The map engine's hooks, which belong to no map: the update script (run at
// the end of every logical frame), the render script (after every render),
// the delay scripts (each run once, a number of frames from now) and the
// colour mask drawn over the map with its fade. The update and render
// scripts and the mask survive from one MapEngine() call to the next and
// may be set while the engine is not running; delay scripts need a running
// engine and go with the map. The script functions of script/api/Hooks.cpp
// call these.
//
// Colour mask: SetColorMask(colour, frames) with frames 0 shows the colour
// at once; otherwise the fade starts from the current colour (from the
// colour itself with alpha 0 when the current one is invisible, so only its
// alpha changes), and each logical frame mixes from and to by the frames
// left, channel by channel in 64-bit integers, reaching the colour exactly
// on the (frames + 1)-th step.
#pragma once

#include <string>
#include <vector>

#include "graphics/Color.h"
#include "mapengine/ScriptSlot.h"

namespace kestal {

class MapContext;

class Hooks {
 public:
  explicit Hooks(MapContext& context) : context_(context) {}

  // --- The script functions ---
  bool SetUpdateScript(const std::string& text);
  bool SetRenderScript(const std::string& text);
  bool SetDelayScript(int frames, const std::string& text);
  bool SetColorMask(RGBA color, int frames);

  // --- The map engine's steps ---
  void ResetColorMask();  // a new run starts without a mask
  void AdvanceColorMask();
  bool RunDelayScripts();
  void DropDelayScripts();  // without running them, when the map closes
  bool RunUpdateScript();
  // The colour mask, then the render script; after the layers are drawn.
  bool Render();

 private:
  struct DelayedScript {
    int frames_left;
    ScriptSlot script;
  };
  struct ColorMask {
    RGBA current{0, 0, 0, 0}, from{0, 0, 0, 0}, to{0, 0, 0, 0};
    int total = 0, frames_left = 0;
  };

  MapContext& context_;
  ScriptSlot update_;
  ScriptSlot render_;
  std::vector<DelayedScript> delayed_;
  unsigned delay_generation_ = 0;  // moves on whenever the list is dropped
  ColorMask mask_;
};

}  // namespace kestal
