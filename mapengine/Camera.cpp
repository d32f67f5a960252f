/*
 * Works out how far a layer shifts when the camera nears a map edge, and converts single
 * coordinates between map and screen. View scales the tile size for one layer, multiplies it by
 * the map's largest dimensions and derives an offset per axis. The static conversions use the same
 * edge limits but take an unscaled total and ignore repeating. Sums are made in 64 bits, and the
 * conversions saturate to int only at the end.
 */
#include "mapengine/Camera.h"

#include <algorithm>
#include <climits>

#include "mapengine/Numbers.h"
#include "mapengine/RuntimeMap.h"

namespace kestal {
namespace {

int64_t ScaledTile(int tile_size, double scale) {
  return SaturateTrunc(tile_size * scale, 0, INT_MAX);
}

// The offset moves the camera to its nearest allowed position. With total 1000 and screen 320 the
// range is 160..840: camera 100 gives 60 and camera 950 gives -110. The fit test comes first, so a
// small repeating map is anchored too.
int64_t Offset(int64_t total, int camera, int screen, bool repeating) {
  const int64_t half = screen / 2;
  if (total <= screen) return half - camera;
  if (repeating) return 0;
  if (camera < half) return half - camera;
  if (camera > total - half) return total - half - camera;
  return 0;
}

// MapToScreen along one axis; total is the unscaled map size in pixels.
int64_t ToScreen(int64_t total, int camera, int screen, int64_t map) {
  const int64_t half = screen / 2;
  if (total <= screen || camera < half) return map;
  if (camera <= total - half) return map + half - camera;
  return map + screen - total;
}

// Inverse of ToScreen: both must choose their branch by the same tests, or a round trip would
// shift the coordinate.
int64_t ToMap(int64_t total, int camera, int screen, int64_t on_screen) {
  const int64_t half = screen / 2;
  if (total <= screen || camera < half) return on_screen;
  if (camera <= total - half) return on_screen + camera - half;
  return total + on_screen - screen;
}

int Clamp(int64_t v) { return int(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v))); }

}  // namespace

LayerView Camera::View(const RuntimeMap& map, int layer_index, int sw, int sh) const {
  const LayerSettings& s = map.settings(layer_index);
  LayerView view;
  view.u = ScaledTile(map.tileset().tileWidth(), s.scale_x);
  view.v = ScaledTile(map.tileset().tileHeight(), s.scale_y);
  const bool repeating = map.model().repeating;
  view.offset_x = Offset(view.u * map.LargestWidth(), x, sw, repeating);
  view.offset_y = Offset(view.v * map.LargestHeight(), y, sh, repeating);
  return view;
}

int Camera::MapToScreen(int64_t total, int camera, int screen, int map) {
  return Clamp(ToScreen(total, camera, screen, map));
}

int Camera::ScreenToMap(int64_t total, int camera, int screen, int on_screen) {
  return Clamp(ToMap(total, camera, screen, on_screen));
}

}  // namespace kestal
