#include "mapengine/MapEngine.h"

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "formats/Map.h"
#include "mapengine/MapRenderer.h"
#include "mapengine/ProjectiveRenderer.h"  // CanRenderProjective
#include "mapengine/RuntimeMap.h"
#include "platform/Flip.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

// The map's name without a "/common/" or "~/" prefix.
std::string WithoutPrefix(const std::string& name) {
  if (name.compare(0, 8, "/common/") == 0) return name.substr(8);
  if (name.compare(0, 2, "~/") == 0) return name.substr(2);
  return name;
}

}  // namespace

MapEngine::MapEngine(IEngine& engine, IFileSystem& fs) : context_(engine, fs) {}

MapEngine::~MapEngine() { music_.Stop(); }

bool MapEngine::Run(const std::string& map, int fps) {
  if (context_.running) return context_.Fail("Map engine is already running!");
  if (fps <= 0) return context_.Fail("fps must be greater than zero!");
  context_.schedule.SetRate(fps);
  context_.running = true;
  context_.ClearLastError();
  music_.Stop();
  hooks_.ResetColorMask();
  if (!OpenMap(map) || !MainLoop()) {
    if (context_.StopRequested()) ReleaseMap();
    context_.running = false;
    return false;
  }
  const bool closed = CloseMap();
  context_.running = false;
  return closed;
}

// The map's name and its tileset file's pass the file-name rule, the
// tileset's as the name a script would give it: the map's directory as the
// script named it, then the string the map stores. A name that breaks it
// reads as a missing file.
bool MapEngine::OpenMap(const std::string& name) {
  RuntimeMap& map = context_.map();
  {
    const std::string directory = name.substr(0, name.find_last_of("\\/") + 1);
    const auto allowed = [&](const std::string& tileset) {
      return IsValidPath(directory + tileset);
    };
    // The map and a tileset file beside it are read inside the base
    // directory when the name starts with "/common/".
    // A Tiled map is read for this screen and frame rate; why it did not
    // read follows the message.
    const ResourcePath path(kMapsDirectory, name);
    const TmxView view{context_.schedule.Rate(), GetScreenWidth(), GetScreenHeight()};
    std::string why;
    if (!IsValidPath(name) || !path.Valid() ||
        !map.Load(path.Path(), context_.fs, view, &why, allowed))
      return context_.Fail("Could not load map '" + name + "'" + (why.empty() ? "" : ": " + why) +
                           "\n" + DescribeSearch(context_.fs, kMapsDirectory, name));
  }
  current_map_ = WithoutPrefix(name);
  ++context_.opened;
  persons_.EnterMap();
  if (!scripts_.CompileEdges() || !zones_.Build()) return false;
  const unsigned opened = context_.opened;
  if (!persons_.CreateMapPersons()) return false;
  if (opened != context_.opened) return true;  // a person's script opened a map in its place
  std::string music_error;
  if (!music_.Start(map.model().music_file, context_.engine, context_.fs, music_error))
    return context_.Fail(music_error);
  camera_.ToStart();
  layers_.ResetRenderers();

  if (!scripts_.Run(SCRIPT_ON_ENTER_MAP)) {
    music_.Stop();
    scripts_.DropEdges();
    current_map_.clear();
    return false;
  }
  context_.schedule.Restart();
  return true;
}

// Closing without scripts: the music, the triggers and zones, the delay
// scripts, the layer renderers and the edge scripts go. A step that runs
// scripts over the map's lists sees the close as a change of map.
void MapEngine::ReleaseMap() {
  ++context_.opened;
  music_.Clear();
  zones_.Clear();
  hooks_.DropDelayScripts();
  layers_.DropRenderers();
  scripts_.DropEdges();
}

bool MapEngine::CloseMap() {
  music_.Clear();
  if (!persons_.DestroyMapPersons()) return false;
  ReleaseMap();
  if (!scripts_.Run(SCRIPT_ON_LEAVE_MAP)) return false;
  context_.schedule.Restart();
  return true;
}

bool MapEngine::ChangeMap(const std::string& map) {
  if (!context_.NeedRunning("ChangeMap") || !CloseMap()) return false;
  persons_.ClearCommands();
  if (!OpenMap(map)) return false;
  context_.schedule.Restart();
  return true;
}

bool MapEngine::ExitMapEngine() {
  if (!context_.NeedRunning("ExitMapEngine")) return false;
  context_.exit_requested = true;
  return true;
}

bool MapEngine::GetCurrentMap(std::string& name) {
  if (!context_.NeedRunning("GetCurrentMap")) return false;
  name = current_map_;
  return true;
}

bool MapEngine::SetMapEngineFrameRate(int fps) {
  if (!context_.NeedRunning("SetMapEngineFrameRate")) return false;
  if (fps <= 0) {
    context_.exit_requested = true;
    return context_.Fail("fps must be greater than zero!");
  }
  context_.schedule.SetRate(fps);
  context_.schedule.Restart();  // the old schedule counts in the old rate's units
  return true;
}

bool MapEngine::GetMapEngineFrameRate(int& fps) {
  if (!context_.NeedRunning("GetMapEngineFrameRate")) return false;
  fps = context_.schedule.Rate();
  return true;
}

// --- The loop ---

bool MapEngine::MainLoop() {
  FramePacer& schedule = context_.schedule;
  schedule.Restart();
  while (!context_.exit_requested) {
    if (context_.StopRequested()) return false;  // F5, outside any script
    if (!context_.throttle) {
      if (!Render()) return false;
      FlipAndClearScreen();
    } else {
      const bool early = schedule.IsEarly();
      if (schedule.Present(early)) {
        if (!Render()) return false;
        FlipAndClearScreen();
        if (early) schedule.WaitForDue();
      }
      schedule.Advance();
    }
    if (!UpdateWorld(true) || !input_.ProcessInput()) return false;
  }
  context_.exit_requested = false;
  schedule.SetRate(0);
  return true;
}

bool MapEngine::UpdateWorld(bool input) {
  context_.map().Animate();
  if (!persons_.UpdateAll()) return false;
  if (input && !zones_.CheckTriggers()) return false;
  hooks_.AdvanceColorMask();
  if (!hooks_.RunDelayScripts()) return false;
  if (input && !scripts_.CheckEdges(camera_.viewpoint())) return false;
  camera_.Follow();
  return hooks_.RunUpdateScript();
}

// The persons are collected again after a layer renderer: the script may
// have changed them.
bool MapEngine::Render(bool projective) {
  RuntimeMap& map = context_.map();
  const int sw = GetScreenWidth(), sh = GetScreenHeight();
  person_renderer_.Collect(persons_.list(), map.NumLayers());
  for (int i = 0; i < map.NumLayers(); ++i) {
    if (projective)
      DrawLayerProjective(map, i, person_renderer_);
    else
      DrawLayer(map, i, camera_.viewpoint(), person_renderer_, sw, sh);
    bool ran = false;
    if (!layers_.RunRenderer(i, ran)) return false;
    if (ran) person_renderer_.Collect(persons_.list(), map.NumLayers());
  }
  return hooks_.Render();
}

bool MapEngine::UpdateMapEngine() {
  return context_.NeedRunning("UpdateMapEngine") && UpdateWorld(false);
}

bool MapEngine::RenderMap() { return context_.NeedRunning("RenderMap") && Render(); }

bool MapEngine::PRenderMap() {
  if (!context_.NeedRunning("PRenderMap")) return false;
  if (!CanRenderProjective()) return context_.Fail("PRenderMap() requires different video driver.");
  return Render(true);
}

}  // namespace kestal
