// The open map's layers and tiles as scripts change them: layer sizes,
// flags and display settings, the layer renderers, the tiles of the cells,
// the tiles' pictures and animation, and the map and tileset objects'
// appends and saves. The script functions of script/api/MapLayers.cpp call
// these.
//
// Every operation needs a running map engine, except GetNextAnimatedTile and
// SetNextAnimatedTile, which work on the map most recently opened. Sizes and
// values are checked before anything changes, so a failure leaves the map
// as it was. Changes live in memory only: nothing is written back unless a
// script saves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "mapengine/ScriptSlot.h"
#include "platform/DriverInterface.h"

namespace kestal {

class Image32;
class MapContext;

class MapLayers {
 public:
  explicit MapLayers(MapContext& context) : context_(context) {}

  // --- The layer renderers, for the map engine: one slot per layer, all
  // empty when a map opens, gone when it closes ---
  void ResetRenderers();
  void DropRenderers();
  // Runs the layer's renderer when it has one that is not running; ran says
  // whether it did.
  bool RunRenderer(int layer, bool& ran);

  // --- Layers ---
  bool GetNumLayers(int& count);
  bool GetLayerWidth(int layer, int& width);
  bool GetLayerHeight(int layer, int& height);
  bool GetLayerName(int layer, std::string& name);
  bool IsLayerVisible(int layer, bool& visible);
  bool SetLayerVisible(int layer, bool visible);
  bool IsLayerReflective(int layer, bool& reflective);
  bool SetLayerReflective(int layer, bool reflective);
  // The largest width and height are kept from the map's opening.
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

  // --- Tiles ---
  bool GetNumTiles(int& count);
  bool GetTileWidth(int& width);
  bool GetTileHeight(int& height);
  bool GetTile(int x, int y, int layer, int& tile);  // the stored value, even one naming no tile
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

  // --- The map and tileset objects. A failure that is not the name's adds
  // nothing to the caller's own message ---
  // The map as it is now to maps/<name>; written says whether it was.
  bool SaveMap(const std::string& name, bool& written);
  bool AppendLayer(int width, int height, int tile);
  bool AppendTiles(int count);
  // A write that fails is not reported.
  bool SaveTileset(const std::string& name);

 private:
  template <class F>
  bool OnLayer(const char* function, int layer, F access);
  bool NeedTile(const char* function, int tile, const char* message);
  bool NeedMapsName(const std::string& name, std::string& path);

  MapContext& context_;
  std::vector<ScriptSlot> renderers_;
};

}  // namespace kestal
