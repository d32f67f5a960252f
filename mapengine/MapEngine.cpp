// The run of the map engine: Run, opening, closing and changing maps, and
// the checks every operation starts with.
#include "mapengine/MapEngine.h"

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "formats/Map.h"
#include "mapengine/RuntimeMap.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

// The map's name without a "/common/" or "~/" prefix.
std::string WithoutPrefix(const std::string& name) {
  // compare cuts its count at the end of the name, so a name shorter than the prefix simply does
  // not match. One prefix at most is removed: "~/town.rmp" becomes "town.rmp".
  if (name.compare(0, 8, "/common/") == 0) return name.substr(8);
  if (name.compare(0, 2, "~/") == 0) return name.substr(2);
  return name;
}

}  // namespace

MapEngine::MapEngine(IEngine& engine, IFileSystem& fs)
    : engine_(engine),
      fs_(fs),
      map_(std::make_unique<RuntimeMap>()),
      persons_(engine),
      obstruction_(
          map_->model(), [this](int tile) { return map_->DisplayedTile(tile); }, persons_),
      input_(engine) {}

MapEngine::~MapEngine() {
  music_.Stop();
  DestroyDelayScripts();
  DestroyEdgeScripts();
  DestroyTriggersAndZones();
  for (CompiledScript*& script : layer_renderers_) Destroy(script);
  for (CompiledScript*& script : default_map_scripts_) Destroy(script);
  for (CompiledScript*& script : default_person_scripts_) Destroy(script);
  Destroy(update_script_);
  Destroy(render_script_);
}

bool MapEngine::Fail(std::string text) {
  // After a requested stop the text is dropped and the last error left empty, so the failure still
  // travels up but carries no message.
  last_error_ = stop_requested_ ? std::string() : std::move(text);
  return false;
}

bool MapEngine::NeedRunning(const char* function) {
  if (running_) return true;
  return Fail(std::string(function) + "() called while map engine was not running");
}

bool MapEngine::NeedLayer(const char* function, int layer) {
  if (!running_) return Fail(std::string(function) + "() called while map engine isn't running");
  if (!map_->IsLayer(layer)) return Fail("Invalid layer index: " + std::to_string(layer));
  return true;
}

bool MapEngine::Run(const std::string& map, int fps) {
  if (running_) return Fail("Map engine is already running!");
  if (fps <= 0) return Fail("fps must be greater than zero!");
  schedule_.SetRate(fps);
  running_ = true;
  last_error_.clear();
  music_.Stop();
  mask_ = ColorMask();
  if (!OpenMap(map) || !MainLoop()) {
    if (stop_requested_) ReleaseMap();
    running_ = false;
    return false;
  }
  const bool closed = CloseMap();
  running_ = false;
  return closed;
}

bool MapEngine::OpenMap(const std::string& name) {
  {
    // The map and a tileset file beside it are read inside the base
    // directory when the name starts with "/common/".
    // A Tiled map is read for this screen and frame rate; why it did not
    // read follows the message.
    const ResourcePath path("maps/", name);
    const TmxView view{schedule_.Rate(), GetScreenWidth(), GetScreenHeight()};
    std::string why;
    if (!path.Valid() || !map_->Load(path.Path(), fs_, view, &why))
      return Fail("Could not load map '" + name + "'" + (why.empty() ? "" : ": " + why) + "\n" +
                  DescribeSearch(fs_, "maps/", name));
  }
  current_map_ = WithoutPrefix(name);
  ++map_opened_;
  obstruction_.Index();

  PlacePersonsAtStart();
  RefillTrails();
  if (!CompileEdgeScripts() || !CompileTriggersAndZones()) return false;
  const unsigned opened = map_opened_;
  if (!CreateMapPersons()) return false;
  if (opened != map_opened_) return true;  // a person's script opened a map in its place
  std::string music_error;
  if (!music_.Start(map_->model().music_file, engine_, fs_, music_error)) return Fail(music_error);
  const Map& model = map_->model();
  camera_.x = model.start_x;
  camera_.y = model.start_y;
  camera_.layer = model.start_layer;
  for (CompiledScript*& script : layer_renderers_) Destroy(script);
  layer_renderers_.assign(size_t(map_->NumLayers()), nullptr);

  if (!RunMapScripts(SCRIPT_ON_ENTER_MAP)) {
    music_.Stop();
    DestroyEdgeScripts();
    current_map_.clear();
    return false;
  }
  schedule_.Restart();
  return true;
}

// Closing without scripts: the music, the triggers and zones, the delay
// scripts, the layer renderers and the edge scripts go. A step that runs
// scripts over the map's lists sees the close as a change of map.
void MapEngine::ReleaseMap() {
  ++map_opened_;
  music_.Clear();
  DestroyTriggersAndZones();
  DestroyDelayScripts();
  for (CompiledScript*& script : layer_renderers_) Destroy(script);
  layer_renderers_.clear();
  DestroyEdgeScripts();
}

bool MapEngine::CloseMap() {
  music_.Clear();
  if (!DestroyMapPersons()) return false;
  ReleaseMap();
  if (!RunMapScripts(SCRIPT_ON_LEAVE_MAP)) return false;
  schedule_.Restart();
  return true;
}

bool MapEngine::ChangeMap(const std::string& map) {
  if (!NeedRunning("ChangeMap") || !CloseMap()) return false;
  // Persons that outlive the old map must not carry their queued commands into the new one.
  persons_.ForEach([](Person& person) {
    person.commands.clear();
    return true;
  });
  if (!OpenMap(map)) return false;
  schedule_.Restart();
  return true;
}

bool MapEngine::ExitMapEngine() {
  if (!NeedRunning("ExitMapEngine")) return false;
  exit_requested_ = true;
  return true;
}

bool MapEngine::GetCurrentMap(std::string& name) {
  if (!NeedRunning("GetCurrentMap")) return false;
  name = current_map_;
  return true;
}

bool MapEngine::SetMapEngineFrameRate(int fps) {
  if (!NeedRunning("SetMapEngineFrameRate")) return false;
  if (fps <= 0) {
    // The loop ends even if the calling script ignores the failure.
    exit_requested_ = true;
    return Fail("fps must be greater than zero!");
  }
  schedule_.SetRate(fps);
  schedule_.Restart();  // the old schedule counts in the old rate's units
  return true;
}

bool MapEngine::GetMapEngineFrameRate(int& fps) {
  if (!NeedRunning("GetMapEngineFrameRate")) return false;
  fps = schedule_.Rate();
  return true;
}

}  // namespace kestal
