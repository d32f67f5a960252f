// The map engine: turns a map file into a playing world and owns the frame
// loop while MapEngine(map, fps) runs. One per game run, made after the
// run's script host and destroyed before it; hooks, default scripts, key
// bindings, persons and the colour mask set on it survive from one Run to
// the next.
//
// It keeps the run, the loop and map changes, and hands out its parts, one
// class each with the script-facing operations of its concern and a binding
// file of the same name in script/api/:
//   Persons           persons, their commands and following (Persons.h)
//   ZonesAndTriggers  triggers and zones (ZonesAndTriggers.h)
//   Hooks             update, render and delay scripts, the colour mask
//   MapInput          key and button bindings, players, talk (MapInput.h)
//   MapLayers         layers and tiles, the map and tileset objects
//   Camera            the camera (Camera.h)
// with MapScripts (the map's own and default scripts). What they share,
// among it the last error and the one way to run a script, is MapContext's.
//
// The stop request (Exit, Abort, ExecuteGame, RestartGame, the game's
// services own it): once a script run inside the engine asks for it, no
// further script runs, every failure leaves an empty last error, and Run
// does the clean-up that needs no script and fails, so the caller unwinds
// as it would at top level.
//
// The loop: an iteration renders and flips when the schedule says so, then
// advances the world by one logical frame and reads the input; it repeats
// until an exit is requested, which lets the iteration under way finish
// first. The first iteration never renders: it starts exactly on time, and a
// render waits only when early. The schedule counts milliseconds x fps in 64
// bits, skips at most ten renders in a row, and restarts after a map opens
// or closes and after the scripts whose pacing asks for it, so time lost
// inside a long script is not chased afterwards. Each flip leaves the back
// buffer opaque black, so a pixel that no layer covers shows black, not an
// earlier frame. A stop asked for from outside any script (F5) ends the
// loop as a failed script would: it unwinds at once.
#pragma once

#include <string>

#include "mapengine/Camera.h"
#include "mapengine/Hooks.h"
#include "mapengine/MapContext.h"
#include "mapengine/MapInput.h"
#include "mapengine/MapLayers.h"
#include "mapengine/MapMusic.h"
#include "mapengine/MapScripts.h"
#include "mapengine/PersonRenderer.h"
#include "mapengine/Persons.h"
#include "mapengine/ZonesAndTriggers.h"

namespace kestal {

class IEngine;
class IFileSystem;

class MapEngine {
 public:
  MapEngine(IEngine& engine, IFileSystem& fs);
  ~MapEngine();
  MapEngine(const MapEngine&) = delete;
  MapEngine& operator=(const MapEngine&) = delete;

  // The parts.
  Persons& persons() { return persons_; }
  ZonesAndTriggers& zones() { return zones_; }
  Hooks& hooks() { return hooks_; }
  MapInput& input() { return input_; }
  MapLayers& layers() { return layers_; }
  Camera& camera() { return camera_; }
  MapScripts& scripts() { return scripts_; }
  // The text of the last failure of any operation, and whether it is the
  // script's whole message (MapContext).
  const std::string& LastError() const { return context_.LastError(); }
  bool LastErrorIsMessage() const { return context_.LastErrorIsMessage(); }

  // --- The run ---
  bool Run(const std::string& map, int fps);
  bool ChangeMap(const std::string& map);
  bool ExitMapEngine();
  bool IsRunning() const { return context_.running; }
  bool GetCurrentMap(std::string& name);
  bool UpdateMapEngine();
  bool RenderMap();
  // The render with every layer's tiles drawn by the projective pass; the
  // driver must have CanRenderProjective() (mapengine/ProjectiveRenderer.h).
  bool PRenderMap();
  bool SetMapEngineFrameRate(int fps);
  bool GetMapEngineFrameRate(int& fps);

 private:
  bool OpenMap(const std::string& name);
  bool CloseMap();
  void ReleaseMap();  // what closing does without scripts
  bool MainLoop();
  bool UpdateWorld(bool input);
  bool Render(bool projective = false);

  MapContext context_;
  Persons persons_{context_, camera_, input_, zones_};
  Camera camera_{context_, persons_};
  MapInput input_{context_, persons_};
  ZonesAndTriggers zones_{context_, persons_, input_};
  Hooks hooks_{context_};
  MapLayers layers_{context_};
  MapScripts scripts_{context_};
  PersonRenderer person_renderer_;
  MapMusic music_;
  std::string current_map_;
};

}  // namespace kestal
