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

int Camera::MapToScreenX(const RuntimeMap& map, int map_x, int sw) const {
  const int64_t total = int64_t(map.tileset().tileWidth()) * map.LargestWidth();
  return Clamp(ToScreen(total, x, sw, map_x));
}

int Camera::MapToScreenY(const RuntimeMap& map, int map_y, int sh) const {
  const int64_t total = int64_t(map.tileset().tileHeight()) * map.LargestHeight();
  return Clamp(ToScreen(total, y, sh, map_y));
}

int Camera::ScreenToMapX(const RuntimeMap& map, int screen_x, int sw) const {
  const int64_t total = int64_t(map.tileset().tileWidth()) * map.LargestWidth();
  return Clamp(ToMap(total, x, sw, screen_x));
}

int Camera::ScreenToMapY(const RuntimeMap& map, int screen_y, int sh) const {
  const int64_t total = int64_t(map.tileset().tileHeight()) * map.LargestHeight();
  return Clamp(ToMap(total, y, sh, screen_y));
}

}  // namespace kestal
