// Map engine functions: the run, map changes and the map scripts.
#include "script/api/MapBinder.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// Argument counts and conversions come from the signature of each named operation, so a parameter
// added there changes what scripts must pass. The argument names here are plain text and have to
// be kept in step by hand. The operation's class picks the part it is called on: the engine itself
// or its MapScripts. An operation such as IsRunning must be const for its bool to reach the
// script; from a non-const one without a result parameter, false would be reported as a failure.
const NativeSpec kMapEngineFunctions[] = {
    MapFunction<&MapEngine::Run>(
        "MapEngine", "map, fps",
        "Opens maps/map and runs the map engine at fps frames a second; returns when it is left"),
    MapFunction<&MapEngine::ChangeMap>(
        "ChangeMap", "map", "Closes the current map and opens maps/map in the running map engine"),
    MapFunction<&MapEngine::GetCurrentMap>("GetCurrentMap", "", "Returns the name of the open map"),
    MapFunction<&MapEngine::ExitMapEngine>("ExitMapEngine", "",
                                           "Leaves the map engine after the current frame"),
    MapFunction<&MapEngine::IsRunning>("IsMapEngineRunning", "",
                                       "Returns whether the map engine is running"),
    MapFunction<&MapEngine::UpdateMapEngine>(
        "UpdateMapEngine", "",
        "Advances the world by one frame without input, triggers or edge scripts"),
    MapFunction<&MapEngine::RenderMap>(
        "RenderMap", "", "Draws the map, its persons and hooks on the screen without flipping"),
    MapFunction<&MapEngine::SetMapEngineFrameRate>(
        "SetMapEngineFrameRate", "fps", "Sets the running map engine's frames per second"),
    MapFunction<&MapEngine::GetMapEngineFrameRate>(
        "GetMapEngineFrameRate", "", "Returns the running map engine's frames per second"),
    MapFunction<&MapScripts::CallMapScript>(
        "CallMapScript", "type",
        "Runs the open map's own script of the type (SCRIPT_ON_ENTER_MAP ...)"),
    MapFunction<&MapScripts::SetDefaultMapScript>(
        "SetDefaultMapScript", "type, script",
        "Sets the script of the type that runs for every map, before the map's own"),
    MapFunction<&MapScripts::CallDefaultMapScript>("CallDefaultMapScript", "type",
                                                   "Runs the default map script of the type"),
};

}  // namespace

// Passes on the result of DefineFunctions, so the caller learns whether the table was defined.
bool RegisterMapEngineFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kMapEngineFunctions);
}

// Uses the table that is registered above, so the help cannot list a function that scripts lack.
const GroupReference kMapEngineReference = {
    "The map engine",
    "MapEngine runs maps until ExitMapEngine; these steer it and run the map's scripts",
    kMapEngineFunctions,
    {},
};

}  // namespace kestal
