/*
 * Draws one layer in passes whose order decides what covers what: reflections lie under the tiles,
 * and persons stand on top of them.
 */
#include "mapengine/MapRenderer.h"

#include "mapengine/Camera.h"
#include "mapengine/PersonRenderer.h"
#include "mapengine/ProjectiveRenderer.h"
#include "mapengine/RuntimeMap.h"
#include "mapengine/TileRenderer.h"

namespace kestal {

void DrawLayer(const RuntimeMap& map, int layer, const Viewpoint& camera,
               const PersonRenderer& persons, int sw, int sh) {
  // The view is worked out once and shared by the passes, so that tiles and persons line up.
  const LayerView view = camera.View(map, layer, sw, sh);
  if (map.layer(layer).reflective) persons.Draw(layer, true, camera, view, sw, sh);
  if (map.layer(layer).visible) DrawLayerTiles(map, layer, camera, view, sw, sh);
  persons.Draw(layer, false, camera, view, sw, sh);
}

void DrawLayerProjective(RuntimeMap& map, int layer, const PersonRenderer& persons) {
  const Layer& l = map.layer(layer);
  const int tw = map.tileset().tileWidth(), th = map.tileset().tileHeight();
  if (l.reflective) {
    // These tiles must precede the mirrored persons, which the ordinary tile pass below then
    // partly covers.
    if (l.visible) DrawProjectiveTiles(map, layer, true);
    persons.DrawProjective(layer, true, tw, th);
  }
  if (l.visible) DrawProjectiveTiles(map, layer, false);
  persons.DrawProjective(layer, false, tw, th);
}

}  // namespace kestal
