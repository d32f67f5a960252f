// GetMapEngine and the objects it returns: the "map" object (save,
// appendLayer) with its "tileset" object (appendTiles, save). Neither keeps
// a reference to a map: each method acts on whatever map runs when it is
// called, and fails when none does.
#include <js/PropertyAndElement.h>

#include <memory>

#include "script/ScriptClass.h"
#include "script/api/MapBinder.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// It holds nothing beyond its ScriptRecord base, in particular no map pointer that could dangle
// after a map change. Its own type and kMagic, both different from those of TilesetObjectRecord,
// are what the Receiver check of a method has to go by.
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

// Op with args on the map's layers; a failure is reported after failure.
template <auto Op, class... A>
bool OnMap(Call& c, const char* failure, A&&... args) {
  // Looked up afresh on each call, since a script object can outlive the map it was made under.
  MapEngine* map = c.engine().GetMapEngine();
  // Forwarding keeps an lvalue an lvalue: written in ksMapEngineSave reaches SaveMap as the
  // caller's own variable, so SaveMap can fill it in.
  if (map && (map->layers().*Op)(std::forward<A>(args)...)) return true;
  ReportMapFailure(c, failure);
  return false;
}

void ksMapEngineSave(Call& c) {
  if (!c.Receiver<MapObjectRecord>() || !c.AtLeast(1)) return;
  const std::string name = c.String(0);
  bool written = false;
  // Two outcomes are kept apart: a failed operation is reported as an error, while one that ran
  // but left written false returns false to the script.
  if (c.ok() && OnMap<&MapLayers::SaveMap>(c, "map_engine.save() failed", name, written))
    c.ReturnBool(written);
}

void ksMapEngineLayerAppend(Call& c) {
  // Set ahead of the checks, so that the name is already in place if one of them reports.
  c.SetName("ksMapEngineLayerAppend");
  if (!c.Receiver<MapObjectRecord>() || !c.AtLeast(3)) return;
  const int width = c.Int(0), height = c.Int(1), tile = c.Int(2);
  // One test covers all three conversions, and none of the values is used if one of them failed.
  if (c.ok())
    OnMap<&MapLayers::AppendLayer>(c, "map_engine.appendLayer() failed", width, height, tile);
}

void ksTilesetAppendTiles(Call& c) {
  if (!c.Receiver<TilesetObjectRecord>() || !c.AtLeast(1)) return;
  const int count = c.Int(0);
  if (c.ok()) OnMap<&MapLayers::AppendTiles>(c, "tileset.appendTiles() failed", count);
}

void ksTilesetSave(Call& c) {
  if (!c.Receiver<TilesetObjectRecord>() || !c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (c.ok()) OnMap<&MapLayers::SaveTileset>(c, "tileset.save() failed", name);
}

const NativeSpec kMapMethods[] = {
    // Both declare fewer arguments than they need: the counts games have
    // always seen.
    {"save", Native<ksMapEngineSave>, 0, "filename",
     "Writes the open map, as changed, to maps/; returns whether it was written"},
    {"appendLayer", Native<ksMapEngineLayerAppend>, 1, "width, height, tile",
     "Adds a layer of width by height tiles, every cell holding tile"},
};
// NewRecordObject gets the address of this list, so it lives at namespace scope and not on the
// stack of ksGetMapEngine.
const OwnProperties kMapProperties{kMapMethods};

const NativeSpec kTilesetMethods[] = {
    {"appendTiles", Native<ksTilesetAppendTiles>, 1, "count",
     "Adds count blank tiles to the running map's tileset"},
    {"save", Native<ksTilesetSave>, 1, "filename",
     "Writes the running map's tileset (.rts) to maps/"},
};
const OwnProperties kTilesetProperties{kTilesetMethods};

void ksGetMapEngine(Call& c) {
  MapEngine* engine = c.engine().GetMapEngine();
  // An engine that exists but is not running is refused as well, which is stricter than OnMap's
  // pointer test. The null test has to come first.
  if (!engine || !engine->IsRunning()) return ReportMapFailure(c, "GetMapEngine() failed");
  // Rooted, because making the second object and the property can run the garbage collector, which
  // could free or move an unrooted one.
  JS::RootedObject map(
      c.cx, NewRecordObject(c.cx, kMapClass, std::make_unique<MapObjectRecord>(), &kMapProperties));
  JS::RootedObject tileset(
      c.cx, NewRecordObject(c.cx, kTilesetClass, std::make_unique<TilesetObjectRecord>(),
                            &kTilesetProperties));
  // The property ties the tileset object to the map object and keeps it alive with it. Being
  // read-only and permanent, it cannot be replaced or deleted by a script.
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
