/*
 * Holds the map point the screen is centred on and converts pixels between map and screen. The
 * point is set from the map's start position, by the coordinate setters, or by Follow from the
 * attached person. Near a map edge the view stops moving, and the layer offsets and both
 * conversions each apply that stop themselves, so their case limits must stay in step.
 */
#include "mapengine/Camera.h"

#include <algorithm>
#include <climits>

#include "mapengine/MapContext.h"
#include "mapengine/Numbers.h"
#include "mapengine/Persons.h"
#include "mapengine/RuntimeMap.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

int64_t ScaledTile(int tile_size, double scale) {
  return SaturateTrunc(tile_size * scale, 0, INT_MAX);
}

// Correction that, added to the camera, gives the centre actually shown. With total 1000 and
// screen 320, camera 100 gives 60 (centre 160) and camera 900 gives -60 (centre 840). The size
// test comes before the repeating one, so a small repeating map is still pinned to the screen's
// origin.
int64_t Offset(int64_t total, int camera, int screen, bool repeating) {
  const int64_t half = screen / 2;
  if (total <= screen) return half - camera;
  if (repeating) return 0;
  if (camera < half) return half - camera;
  if (camera > total - half) return total - half - camera;
  return 0;
}

// Map to screen along one axis; total is the unscaled map size in pixels.
int64_t ToScreen(int64_t total, int camera, int screen, int64_t map) {
  const int64_t half = screen / 2;
  if (total <= screen || camera < half) return map;
  // With total 1000, screen 320 and camera 500, map 500 lands on 160; at camera 900 the last case
  // puts map 1000 on 320.
  if (camera <= total - half) return map + half - camera;
  return map + screen - total;
}

// Inverse of ToScreen: the same three cases, chosen by the camera and not by the point, so a round
// trip gives the value back before clamping.
int64_t ToMap(int64_t total, int camera, int screen, int64_t on_screen) {
  const int64_t half = screen / 2;
  if (total <= screen || camera < half) return on_screen;
  if (camera <= total - half) return on_screen + camera - half;
  return total + on_screen - screen;
}

int Clamp(int64_t v) { return int(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v))); }

}  // namespace

LayerView Viewpoint::View(const RuntimeMap& map, int layer_index, int sw, int sh) const {
  const LayerSettings& s = map.settings(layer_index);
  LayerView view;
  view.u = ScaledTile(map.tileset().tileWidth(), s.scale_x);
  view.v = ScaledTile(map.tileset().tileHeight(), s.scale_y);
  const bool repeating = map.model().repeating;
  // Uses the layer's scaled tile size, so layers of different scale reach their edge stop at
  // different camera positions.
  view.offset_x = Offset(view.u * map.LargestWidth(), x, sw, repeating);
  view.offset_y = Offset(view.v * map.LargestHeight(), y, sh, repeating);
  return view;
}

void Camera::ToStart() {
  const Map& model = context_.map().model();
  view_.x = model.start_x;
  view_.y = model.start_y;
  view_.layer = model.start_layer;
}

void Camera::Follow() {
  const Person* person = persons_.list().Find(person_);
  // If the person can't be found, the view stays where it was.
  if (!person) return;
  view_.x = person->WholeX();
  view_.y = person->WholeY();
  view_.layer = person->layer();
}

void Camera::Forget(PersonId person) {
  if (person_ == person) person_ = 0;
}

bool Camera::SetCameraX(int x) {
  if (!context_.NeedRunning("SetCameraX")) return false;
  view_.x = x;
  return true;
}

bool Camera::SetCameraY(int y) {
  if (!context_.NeedRunning("SetCameraY")) return false;
  view_.y = y;
  return true;
}

bool Camera::GetCameraX(int& x) {
  if (!context_.NeedRunning("GetCameraX")) return false;
  x = view_.x;
  return true;
}

bool Camera::GetCameraY(int& y) {
  if (!context_.NeedRunning("GetCameraY")) return false;
  y = view_.y;
  return true;
}

int64_t Camera::MapWidth() const {
  const RuntimeMap& map = context_.map();
  return int64_t(map.tileset().tileWidth()) * map.LargestWidth();
}

int64_t Camera::MapHeight() const {
  const RuntimeMap& map = context_.map();
  return int64_t(map.tileset().tileHeight()) * map.LargestHeight();
}

// One axis of the map and screen coordinates, after the layer's check.
bool Camera::Along(const char* function, int layer, Axis convert, int64_t total, int camera,
                   int screen, int value, int& result) {
  if (!context_.NeedLayer(function, layer)) return false;
  // The sum is formed in 64 bits and then limited to int, so extreme coordinates saturate instead
  // of wrapping. The layer is only checked; its scale does not enter the result.
  result = Clamp(convert(total, camera, screen, value));
  return true;
}

bool Camera::MapToScreenX(int layer, int x, int& result) {
  return Along("MapToScreenX", layer, ToScreen, MapWidth(), view_.x, GetScreenWidth(), x, result);
}

bool Camera::MapToScreenY(int layer, int y, int& result) {
  return Along("MapToScreenY", layer, ToScreen, MapHeight(), view_.y, GetScreenHeight(), y, result);
}

bool Camera::ScreenToMapX(int layer, int x, int& result) {
  return Along("ScreenToMapX", layer, ToMap, MapWidth(), view_.x, GetScreenWidth(), x, result);
}

bool Camera::ScreenToMapY(int layer, int y, int& result) {
  return Along("ScreenToMapY", layer, ToMap, MapHeight(), view_.y, GetScreenHeight(), y, result);
}

bool Camera::AttachCamera(const std::string& name) {
  Person* person = persons_.Need(name);
  if (!person) return false;
  // Keeps the id, not the pointer, so each use looks the person up again. The view itself does not
  // move until Follow runs.
  person_ = person->id();
  return true;
}

bool Camera::GetCameraPerson(std::string& name) {
  const Person* person = persons_.list().Find(person_);
  if (!person) return context_.Fail("Camera not attached!");
  name = person->name();
  return true;
}

}  // namespace kestal
