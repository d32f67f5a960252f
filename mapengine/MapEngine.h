// The map engine: turns a map file into a playing world and owns the frame
// loop while MapEngine(map, fps) runs. One per game run, made after the run's
// script host and destroyed before it; hooks, default scripts and the colour
// mask set on it survive from one Run to the next.
//
// Every operation returns success and on failure leaves its text in
// GetLastError(); the script function that called it reports
// "<Name>() failed" with that text. Scripts run through RunScript/RunSource.
//
// The stop request: once a script run inside the engine asks the game to stop
// or restart (Exit, Abort, RestartGame, ExecuteGame), no further script runs,
// every failure leaves an empty last error, and Run does the clean-up that
// needs no script and fails, so the caller unwinds as it would at top level.
//
// Files: MapEngine.cpp (run, open, close, change), MainLoop.cpp (the loop
// and the per-frame steps), Hooks.cpp (update, render and delay scripts, the
// colour mask, running scripts), MapScripts.cpp (map and default map
// scripts), LayerOps.cpp and TileOps.cpp (layers, tiles and zone data).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/FramePacer.h"
#include "graphics/Color.h"
#include "mapengine/Camera.h"
#include "platform/DriverInterface.h"
#include "platform/audio/Playlist.h"
#include "platform/audio/Streams.h"

namespace kestal {

class CompiledScript;
class IEngine;
class IFileSystem;
class Image32;
class RuntimeMap;

class MapEngine {
 public:
  MapEngine(IEngine& engine, IFileSystem& fs);
  ~MapEngine();
  MapEngine(const MapEngine&) = delete;
  MapEngine& operator=(const MapEngine&) = delete;

  const std::string& GetLastError() const { return last_error_; }
  void RequestStop() { stop_requested_ = true; }
  bool StopRequested() const { return stop_requested_; }

  // --- The run ---
  bool Run(const std::string& map, int fps);
  bool ChangeMap(const std::string& map);
  bool ExitMapEngine();
  bool IsRunning() const { return running_; }
  bool GetCurrentMap(std::string& name);
  bool UpdateMapEngine();
  bool RenderMap();
  bool SetMapEngineFrameRate(int fps);
  bool GetMapEngineFrameRate(int& fps);

  // --- Hooks (allowed while not running, except the delay script) ---
  bool SetUpdateScript(const std::string& text);
  bool SetRenderScript(const std::string& text);
  bool SetDelayScript(int frames, const std::string& text);
  bool SetColorMask(RGBA color, int frames);

  // --- Map scripts ---
  bool CallMapScript(int which);
  bool SetDefaultMapScript(int which, const std::string& text);
  bool CallDefaultMapScript(int which);

  // --- Camera ---
  bool SetCameraX(int x);
  bool SetCameraY(int y);
  bool GetCameraX(int& x);
  bool GetCameraY(int& y);
  bool MapToScreenX(int layer, int x, int& result);
  bool MapToScreenY(int layer, int y, int& result);
  bool ScreenToMapX(int layer, int x, int& result);
  bool ScreenToMapY(int layer, int y, int& result);

  // --- Layers (LayerOps.cpp) ---
  bool GetNumLayers(int& count);
  bool GetLayerWidth(int layer, int& width);
  bool GetLayerHeight(int layer, int& height);
  bool GetLayerName(int layer, std::string& name);
  bool IsLayerVisible(int layer, bool& visible);
  bool SetLayerVisible(int layer, bool visible);
  bool IsLayerReflective(int layer, bool& reflective);
  bool SetLayerReflective(int layer, bool reflective);
  bool SetLayerWidth(int layer, int width);
  bool SetLayerHeight(int layer, int height);
  bool SetLayerScaleFactorX(int layer, double factor);
  bool SetLayerScaleFactorY(int layer, double factor);
  bool GetLayerAngle(int layer, double& angle);
  bool SetLayerAngle(int layer, double angle);
  bool GetLayerMask(int layer, RGBA& mask);
  bool SetLayerMask(int layer, RGBA mask);
  bool SetLayerRenderer(int layer, const std::string& text);
  bool GetNumObstructionSegments(int layer, int& count);
  bool GetNumZones(int& count);
  bool GetZoneX(int zone, int& x);
  bool GetZoneY(int zone, int& y);
  bool GetZoneWidth(int zone, int& width);
  bool GetZoneHeight(int zone, int& height);
  bool GetZoneLayer(int zone, int& layer);
  bool SetZoneLayer(int zone, int layer);

  // --- Tiles (TileOps.cpp) ---
  bool GetNumTiles(int& count);
  bool GetTileWidth(int& width);
  bool GetTileHeight(int& height);
  bool GetTile(int x, int y, int layer, int& tile);
  bool SetTile(int x, int y, int layer, int tile);
  bool GetTileName(int tile, std::string& name);
  bool GetTileImage(int tile, IMAGE& image);  // a new image; the caller owns it
  bool SetTileImage(int tile, IMAGE image);
  bool GetTileSurface(int tile, std::unique_ptr<Image32>& surface);
  bool SetTileSurface(int tile, const Image32& surface);
  bool GetTileDelay(int tile, int& delay);
  bool SetTileDelay(int tile, int delay);
  bool GetNextAnimatedTile(int tile, int& next);
  bool SetNextAnimatedTile(int tile, int next);
  bool ReplaceTilesOnLayer(int layer, int old_tile, int new_tile);

  // --- The "map" and "tileset" script objects ---
  bool SaveMap(const std::string& path);
  bool AppendLayer(int width, int height, int tile);
  bool AppendTiles(int count);
  bool SaveTileset(const std::string& path);

 private:
  struct DelayedScript {
    int frames_left;
    CompiledScript* script;
  };
  struct ColorMask {
    RGBA current{0, 0, 0, 0}, from{0, 0, 0, 0}, to{0, 0, 0, 0};
    int total = 0, frames_left = 0;
  };

  // Failure with text, or with an empty text after a stop request.
  bool Fail(std::string text);
  bool NeedRunning(const char* function);
  bool NeedLayer(const char* function, int layer);
  template <class F>
  bool OnLayer(const char* function, int layer, F access);  // LayerOps.cpp
  bool NeedZone(const char* function, int zone);
  bool NeedTile(const char* function, int tile, const char* message);
  int64_t MapWidth() const;  // pixels, unscaled tiles over the largest layer
  int64_t MapHeight() const;

  // MapEngine.cpp
  bool OpenMap(const std::string& name);
  bool CloseMap();
  void ReleaseMap();  // what closing does without scripts
  bool StartMusic();
  void StopMusic();

  // MainLoop.cpp
  bool MainLoop();
  bool UpdateWorld(bool input);
  bool ProcessInput();
  bool Render();
  CompiledScript* LayerRenderer(int layer) const;

  // Hooks.cpp
  void RestartIfBehind();
  bool RunScript(CompiledScript* script, std::string& error);
  bool RunSource(const std::string& text, std::string& error);
  void Destroy(CompiledScript*& script);
  bool ReplaceScript(CompiledScript*& slot, const std::string& text, const char* failure);
  void AdvanceColorMask();
  bool RunDelayScripts();
  bool RunUpdateScript();
  void DrawColorMask();
  void DestroyDelayScripts();

  // MapScripts.cpp
  bool CompileEdgeScripts();
  void DestroyEdgeScripts();
  bool RunMapScripts(int which);  // SCRIPT_ON_ENTER_MAP or SCRIPT_ON_LEAVE_MAP
  bool RunDefaultMapScript(int which);

  IEngine& engine_;
  IFileSystem& fs_;
  bool running_ = false;
  bool exit_requested_ = false;
  bool stop_requested_ = false;
  // The frame schedule: milliseconds x fps in 64 bits, at most ten renders
  // skipped in a row. Restarting puts the next frame at now, so time lost
  // inside a long script is not chased afterwards.
  FramePacer schedule_{10};
  bool throttle_ = true;
  std::string last_error_;
  std::string current_map_;
  std::unique_ptr<RuntimeMap> map_;  // the map most recently opened
  Camera camera_;

  SoundStreamPtr background_sound_;
  MidiStreamPtr background_midi_;
  Playlist playlist_;

  CompiledScript* update_script_ = nullptr;
  CompiledScript* render_script_ = nullptr;
  std::vector<DelayedScript> delay_scripts_;
  unsigned delay_generation_ = 0;  // moves on whenever the list is dropped
  ColorMask mask_;

  CompiledScript* default_map_scripts_[6] = {};
  CompiledScript* edge_scripts_[4] = {};  // north, east, south, west
  std::vector<CompiledScript*> layer_renderers_;
};

}  // namespace kestal
