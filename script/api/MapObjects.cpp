// GetMapEngine and the objects it returns: the "map" object (save,
// appendLayer) with its "tileset" object (appendTiles, save). Neither keeps
// a reference to a map: each method acts on whatever map runs when it is
// called, and fails when none does.
#include <js/PropertyAndElement.h>

#include <memory>

#include "files/Directory.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"
#include "script/api/MapCalls.h"

namespace kestal {
namespace {

struct MapObjectRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x3A9E5C21;
  static constexpr const char* kBinding = "ksMapEngine";
  MapObjectRecord() : ScriptRecord(kMagic) {}
};

struct TilesetObjectRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x5C1E7B43;
  static constexpr const char* kBinding = "ksTileset";
  TilesetObjectRecord() : ScriptRecord(kMagic) {}
};

const JSClass kMapClass = RecordClass("map");
const JSClass kTilesetClass = RecordClass("tileset");

void MethodFailed(Call& c, const char* message) { ReportMapFailure(c, message); }

// "maps/" + the name, when the name passes the path rule.
bool MapsPath(Call& c, const std::string& name, std::string& path) {
  path = "maps/" + name;
  if (IsValidPath(path)) return true;
  c.Error("Invalid filename: '" + name + "'");
  return false;
}

bool IsRunning(Call& c) {
  MapEngine* map = c.engine().GetMapEngine();
  return map && map->IsRunning();
}

void ksMapEngineSave(Call& c) {
  if (!c.Receiver<MapObjectRecord>() || !c.AtLeast(1)) return;
  const std::string name = c.String(0);
  std::string path;
  if (!c.ok() || !MapsPath(c, name, path)) return;
  if (!IsRunning(c)) return MethodFailed(c, "map_engine.save() failed");
  c.ReturnBool(c.engine().GetMapEngine()->SaveMap(path));
}

void ksMapEngineLayerAppend(Call& c) {
  c.SetName("ksMapEngineLayerAppend");
  if (!c.Receiver<MapObjectRecord>() || !c.AtLeast(3)) return;
  const int width = c.Int(0), height = c.Int(1), tile = c.Int(2);
  if (!c.ok()) return;
  MapEngine* map = c.engine().GetMapEngine();
  if (!map || !map->AppendLayer(width, height, tile))
    MethodFailed(c, "map_engine.appendLayer() failed");
}

void ksTilesetAppendTiles(Call& c) {
  if (!c.Receiver<TilesetObjectRecord>() || !c.AtLeast(1)) return;
  const int count = c.Int(0);
  if (!c.ok()) return;
  MapEngine* map = c.engine().GetMapEngine();
  if (!map || !map->AppendTiles(count)) MethodFailed(c, "tileset.appendTiles() failed");
}

// A write that fails is not reported.
void ksTilesetSave(Call& c) {
  if (!c.Receiver<TilesetObjectRecord>() || !c.AtLeast(1)) return;
  const std::string name = c.String(0);
  std::string path;
  if (!c.ok() || !MapsPath(c, name, path)) return;
  MapEngine* map = c.engine().GetMapEngine();
  if (!map || !map->SaveTileset(path)) MethodFailed(c, "tileset.save() failed");
}

const NativeSpec kMapMethods[] = {
    {"save", Native<ksMapEngineSave>, 0, "filename",
     "Writes the open map, as changed, to maps/; returns whether it was written"},
    {"appendLayer", Native<ksMapEngineLayerAppend>, 1, "width, height, tile",
     "Adds a layer of width by height tiles, every cell holding tile"},
};
const OwnProperties kMapProperties{kMapMethods};

const NativeSpec kTilesetMethods[] = {
    {"appendTiles", Native<ksTilesetAppendTiles>, 1, "count",
     "Adds count blank tiles to the running map's tileset"},
    {"save", Native<ksTilesetSave>, 1, "filename",
     "Writes the running map's tileset (.rts) to maps/"},
};
const OwnProperties kTilesetProperties{kTilesetMethods};

void ksGetMapEngine(Call& c) {
  if (!IsRunning(c)) return MethodFailed(c, "GetMapEngine() failed");
  JS::RootedObject map(c.cx, NewRecordObject(c.cx, kMapClass, std::make_unique<MapObjectRecord>(),
                                              &kMapProperties));
  JS::RootedObject tileset(
      c.cx, NewRecordObject(c.cx, kTilesetClass, std::make_unique<TilesetObjectRecord>(),
                            &kTilesetProperties));
  if (!map || !tileset || !JS_DefineProperty(c.cx, map, "tileset", tileset, kReadOnlyPermanent))
    return c.Error("GetMapEngine() failed!!");
  c.ReturnObject(map);
}

const NativeSpec kMapObjectFunctions[] = {
    {"GetMapEngine", Native<ksGetMapEngine>, 0, "",
     "Returns an object standing for the running map engine's map"},
};

}  // namespace

bool RegisterMapObjectsFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kMapObjectFunctions);
}

const ClassReference kMapObjectsClasses[] = {
    {&kMapClass,
     "The running map engine's map; its tileset property is the tileset object",
     {kMapMethods},
     {}},
    {&kTilesetClass, "The running map engine's tileset", {kTilesetMethods}, {}},
};

const GroupReference kMapObjectsReference = {
    "The map object",
    "Changes to the open map kept by saving it",
    kMapObjectFunctions,
    kMapObjectsClasses,
};

}  // namespace kestal
