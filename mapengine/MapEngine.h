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
// Files: MapEngine.cpp (run, open, close, change), MapMusic.h (the map's
// music), MainLoop.cpp (the loop and the per-frame steps), Hooks.cpp (update,
// render and delay scripts, the colour mask, running scripts), MapScripts.cpp
// (map and default map scripts), LayerOps.cpp and TileOps.cpp (layers, tiles
// and zone data), PersonLife.cpp (creating and destroying persons, the
// camera's person), PersonOps.cpp and PersonData.cpp (person properties and
// data), PersonScripts.cpp (person scripts and the current person),
// Commands.cpp (command queues and the per-frame person update), Following.cpp
// (leaders, followers and their trails), ObstructionOps.cpp (the obstruction
// settings and queries), InputOps.cpp (bindings, players, talk settings),
// PlayerInput.cpp (the input step and talk activation) and TriggerScripts.cpp
// (triggers, zones and the current zone).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/FramePacer.h"
#include "graphics/Color.h"
#include "mapengine/Camera.h"
#include "mapengine/InputState.h"
#include "mapengine/MapMusic.h"
#include "mapengine/Obstruction.h"
#include "mapengine/PersonRenderer.h"
#include "mapengine/Persons.h"
#include "mapengine/Scoped.h"
#include "mapengine/ZonesAndTriggers.h"
#include "platform/DriverInterface.h"

namespace kestal {

class CompiledScript;
class IEngine;
class IFileSystem;
class Image32;
class LoadedSpriteset;
class RuntimeMap;
class Spriteset;

class MapEngine {
 public:
  MapEngine(IEngine& engine, IFileSystem& fs);
  ~MapEngine();
  MapEngine(const MapEngine&) = delete;
  MapEngine& operator=(const MapEngine&) = delete;

  const std::string& GetLastError() const { return last_error_; }

  // --- The run ---
  bool Run(const std::string& map, int fps);
  bool ChangeMap(const std::string& map);
  bool ExitMapEngine();
  bool IsRunning() const { return running_; }
  bool GetCurrentMap(std::string& name);
  bool UpdateMapEngine();
  bool RenderMap();
  // The render with every layer's tiles drawn by the projective pass; the
  // driver must have CanRenderProjective() (mapengine/ProjectiveRenderer.h).
  bool PRenderMap();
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

  // --- Persons: the list, creation and destruction (PersonLife.cpp) ---
  bool CreatePerson(const std::string& name, const std::string& spriteset, bool destroy_with_map);
  bool DestroyPerson(const std::string& name);
  std::vector<std::string> GetPersonList() const { return persons_.Names(); }
  bool AttachCamera(const std::string& name);
  void DetachCamera() { camera_.person = 0; }
  bool IsCameraAttached() const { return camera_.person != 0; }
  bool GetCameraPerson(std::string& name);

  // --- Person properties (PersonOps.cpp); setters that move or turn a
  // person do nothing while it follows a leader ---
  bool GetPersonX(const std::string& name, int& x);
  bool GetPersonY(const std::string& name, int& y);
  bool SetPersonX(const std::string& name, int x);
  bool SetPersonY(const std::string& name, int y);
  bool SetPersonXYFloat(const std::string& name, double x, double y);
  bool GetPersonXFloat(const std::string& name, double& x);
  bool GetPersonYFloat(const std::string& name, double& y);
  bool GetPersonLayer(const std::string& name, int& layer);
  bool SetPersonLayer(const std::string& name, int layer);
  bool GetPersonDirection(const std::string& name, std::string& direction);
  bool SetPersonDirection(const std::string& name, const std::string& direction);
  bool GetPersonFrame(const std::string& name, int& frame);
  bool SetPersonFrame(const std::string& name, int frame);
  bool GetPersonFrameRevert(const std::string& name, int& frames);
  bool SetPersonFrameRevert(const std::string& name, int frames);
  bool SetPersonSpeedXY(const std::string& name, double x, double y);
  bool GetPersonSpeedX(const std::string& name, double& x);
  bool GetPersonSpeedY(const std::string& name, double& y);
  bool SetPersonScaleFactor(const std::string& name, double sx, double sy);
  bool SetPersonScaleAbsolute(const std::string& name, int width, int height);
  // One more use of the person's spriteset, given back through the engine.
  bool GetPersonSpriteset(const std::string& name, LoadedSpriteset*& spriteset);
  bool SetPersonSpriteset(const std::string& name, const Spriteset& spriteset);
  bool GetPersonBase(const std::string& name, BaseRect& base);
  bool GetPersonAngle(const std::string& name, double& angle);
  bool SetPersonAngle(const std::string& name, double angle);
  bool GetPersonMask(const std::string& name, RGBA& mask);
  bool SetPersonMask(const std::string& name, RGBA mask);
  bool IsPersonVisible(const std::string& name, bool& visible);
  bool SetPersonVisible(const std::string& name, bool visible);

  // --- Person data (PersonData.cpp) ---
  bool GetPersonData(const std::string& name, std::vector<PersonDataEntry>& data);
  bool SetPersonData(const std::string& name, std::vector<PersonDataEntry> data);
  bool GetPersonValue(const std::string& name, const std::string& key, PersonDataEntry& value);
  bool SetPersonValue(const std::string& name, PersonDataEntry value);

  // --- Person scripts (PersonScripts.cpp) ---
  bool SetPersonScript(const std::string& name, int which, const std::string& text);
  bool CallPersonScript(const std::string& name, int which);
  bool SetDefaultPersonScript(int which, const std::string& text);
  bool GetCurrentPerson(std::string& name);

  // --- Command queues (Commands.cpp); ignored while following ---
  bool QueuePersonCommand(const std::string& name, int command, bool immediate);
  bool QueuePersonScript(const std::string& name, const std::string& text, bool immediate);
  bool ClearPersonCommands(const std::string& name);
  bool IsCommandQueueEmpty(const std::string& name, bool& empty);

  // --- Obstruction (ObstructionOps.cpp): the map most recently opened ---
  bool IgnorePersonObstructions(const std::string& name, bool ignore);
  bool IsIgnoringPersonObstructions(const std::string& name, bool& ignoring);
  bool IgnoreTileObstructions(const std::string& name, bool ignore);
  bool IsIgnoringTileObstructions(const std::string& name, bool& ignoring);
  bool GetPersonIgnoreList(const std::string& name, std::vector<std::string>& names);
  bool SetPersonIgnoreList(const std::string& name, std::vector<std::string> names);
  bool GetObstructingTile(const std::string& name, int x, int y, int& tile);
  bool GetObstructingPerson(const std::string& name, int x, int y, std::string& obstructing);
  bool IsPersonObstructed(const std::string& name, int x, int y, bool& obstructed);

  // --- Following (Following.cpp); an empty leader ends following ---
  bool FollowPerson(const std::string& follower, const std::string& leader, int distance);

  // --- Bindings and players (InputOps.cpp) ---
  bool BindKey(int key, const std::string& down, const std::string& up);
  bool UnbindKey(int key);
  bool BindJoystickButton(int joystick, int button, const std::string& down, const std::string& up);
  bool UnbindJoystickButton(int joystick, int button);
  bool AttachInput(const std::string& name) { return AttachPlayerInput(name, 0); }
  void DetachInput();
  bool IsInputAttached() const { return input_.person != 0; }
  bool GetInputPerson(std::string& name);
  bool AttachPlayerInput(const std::string& name, int player);
  bool DetachPlayerInput(const std::string& name);
  // Stored as given; a key outside 0 to 255 is never pressed.
  void SetTalkActivationKey(int key) { input_.talk.key = key; }
  int GetTalkActivationKey() const { return input_.talk.key; }
  void SetTalkActivationButton(int button) { input_.talk.button = button; }
  int GetTalkActivationButton() const { return input_.talk.button; }
  void SetTalkDistance(int pixels) { input_.talk.distance = pixels; }
  int GetTalkDistance() const { return input_.talk.distance; }

  // --- Triggers and zones (TriggerScripts.cpp) ---
  bool IsTriggerAt(int x, int y, int layer, bool& found);
  bool ExecuteTrigger(int x, int y, int layer);
  bool AreZonesAt(int x, int y, int layer, bool& found);
  bool ExecuteZones(int x, int y, int layer);
  bool ExecuteZoneScript(int zone);
  bool GetCurrentZone(int& zone);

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
  // One person's update in one logical frame.
  struct Turn {
    PersonId id;
    unsigned map;  // map_opened_ when it began: a script that changes the map ends it
    bool input;    // the input person
    bool animated = false;
    bool touching = false;
    std::vector<PersonId> touched;  // whose touch scripts ran in this frame
  };

  // Failure with text, or with an empty text after a stop request.
  bool Fail(std::string text);
  bool NeedRunning(const char* function);
  bool NeedLayer(const char* function, int layer);
  template <class F>
  bool OnLayer(const char* function, int layer, F access);  // LayerOps.cpp
  bool NeedZone(const char* function, int zone);
  bool NeedTile(const char* function, int tile, const char* message);
  Person* NeedPerson(const std::string& name);  // null after "Person '<name>' doesn't exist"
  // f(person) for the first person of that name, or the lookup's failure.
  template <class F>
  bool WithPerson(const std::string& name, F f) {
    Person* person = NeedPerson(name);
    if (person) f(*person);
    return person != nullptr;
  }

  // The name GetCurrentPerson answers and the zone GetCurrentZone answers
  // while a person's or a zone's script runs; nested runs see their own.
  struct CurrentPersonScope : Scoped<std::string> {
    CurrentPersonScope(MapEngine& e, const std::string& name) : Scoped(e.current_person_, name) {}
  };
  struct CurrentZoneScope : Scoped<int> {
    CurrentZoneScope(MapEngine& e, int zone) : Scoped(e.current_zone_, zone) {}
  };
  int64_t MapWidth() const;  // pixels, unscaled tiles over the largest layer
  int64_t MapHeight() const;

  // MapEngine.cpp
  bool OpenMap(const std::string& name);
  bool CloseMap();
  void ReleaseMap();  // what closing does without scripts

  // MainLoop.cpp
  bool MainLoop();
  bool UpdateWorld(bool input);
  bool ProcessInput();
  bool Render(bool projective = false);
  CompiledScript* LayerRenderer(int layer) const;

  // Hooks.cpp
  void RestartIfBehind();
  bool RunScript(CompiledScript* script, std::string& error);
  bool RunSource(const std::string& text, std::string& error);
  // RunScript for a slot that may hold no script (an empty text): success.
  bool RunOptional(CompiledScript* script, std::string& error);
  void Destroy(CompiledScript*& script);
  bool ReplaceScript(CompiledScript*& slot, const std::string& text, const char* failure,
                     bool with_error = false);
  void AdvanceColorMask();
  bool RunDelayScripts();
  bool RunUpdateScript();
  void DrawColorMask();
  void DestroyDelayScripts();

  // PersonLife.cpp
  void PlacePersonsAtStart();
  bool CreateMapPersons();
  bool CreateMapPerson(const MapEntity& entity);
  // Runs the default OnCreate script (when set and not running) for id.
  bool RunDefaultOnCreate(PersonId id, const std::string& description);
  bool DestroyNow(Person& person);  // steps shared by DestroyPerson and CloseMap
  bool DestroyMapPersons();
  // Drops every link to the person: camera, input and followers.
  void Unlink(Person& person);
  void RemovePerson(PersonId id);  // unlinks and removes without scripts
  void FollowCamera();

  // MainLoop.cpp
  bool UpdatePersons();

  // Commands.cpp. A step that runs a script finds its person again after it
  // (Refind); p becomes null when the person's turn ends there.
  bool UpdatePerson(Person& person);
  bool Generate(Turn& turn, Person*& p, bool& last_pass);
  bool RunCommand(Turn& turn, Person*& p, const QueuedCommand& command);
  void Wrap(Person& p);
  bool Obstruct(Turn& turn, Person*& p, double x, double y);
  Person* Refind(const Turn& turn);
  // An activation script of q with q as the current person; restarts the
  // schedule. description names the person that activated it.
  bool RunActivation(const Person& q, int which, const char* failure, std::string description);

  // Following.cpp
  void StepFollowers(const Person& leader);
  void RefillTrails();

  // PlayerInput.cpp
  bool RunKeyChanges();
  bool RunBinding(CompiledScript* script, const char* running, const char* failure);
  void QueuePlayerMoves(Person& person);
  bool RunButtonChanges();
  bool Talk(Turn& turn, Person*& p);
  bool TalkCondition() const;
  bool Held(const bool states[256], int key) const;  // down there, and not bound

  // InputOps.cpp
  void LeaveInput(Person& person);  // out of the input list, no longer a player

  // MapScripts.cpp
  bool CompileEdgeScripts();
  void DestroyEdgeScripts();
  bool RunMapScripts(int which);  // SCRIPT_ON_ENTER_MAP or SCRIPT_ON_LEAVE_MAP
  bool RunDefaultMapScript(int which);
  bool CheckEdges();
  bool RunEdgeScripts(int edge);  // 0 north, 1 east, 2 south, 3 west

  // TriggerScripts.cpp
  bool CompileTriggersAndZones();
  void DestroyTriggersAndZones();
  std::string TriggerName(const RuntimeTrigger& t) const;  // "(column, row)"
  bool RunTrigger(int index);
  bool RunZone(int index);
  // The trigger step: each player runs the trigger it stepped on.
  bool CheckTriggers();
  bool CheckTrigger(Person& person);
  // The zone steps of one person in the input list that moved from
  // (start_x, start_y) in this frame.
  bool StepZones(Person& person, double start_x, double start_y);

  IEngine& engine_;
  IFileSystem& fs_;
  bool running_ = false;
  bool exit_requested_ = false;
  // The frame schedule: milliseconds x fps in 64 bits, at most ten renders
  // skipped in a row. Restarting puts the next frame at now, so time lost
  // inside a long script is not chased afterwards.
  FramePacer schedule_{10};
  bool throttle_ = true;
  std::string last_error_;
  std::string current_map_;
  std::unique_ptr<RuntimeMap> map_;  // the map most recently opened
  unsigned map_opened_ = 0;          // counts opens, so a step can see a map change
  Camera camera_;
  Persons persons_;
  Obstruction obstruction_;
  PersonRenderer person_renderer_;
  std::string current_person_;

  InputState input_;

  MapMusic music_;

  CompiledScript* update_script_ = nullptr;
  CompiledScript* render_script_ = nullptr;
  std::vector<DelayedScript> delay_scripts_;
  unsigned delay_generation_ = 0;  // moves on whenever the list is dropped
  ColorMask mask_;

  CompiledScript* default_map_scripts_[6] = {};
  CompiledScript* default_person_scripts_[kNumPersonScripts] = {};
  CompiledScript* edge_scripts_[4] = {};  // north, east, south, west
  std::vector<RuntimeTrigger> triggers_;
  std::vector<RuntimeZone> zones_;
  TriggerIndex trigger_index_;
  ZoneIndex zone_index_;
  int current_zone_ = -1;  // -1: no zone's script runs
  std::vector<CompiledScript*> layer_renderers_;
};

}  // namespace kestal
