// The camera: the map pixel shown at the centre of the screen, the person it
// follows, and where each layer then lands on the screen. The script
// functions of script/api/Camera.cpp call these.
//
// Clamping: a layer of u x v pixel tiles (the tile size times the layer's
// scale, truncated) spans u * largest width pixels. When that fits on the
// screen the map's left edge is drawn at screen x 0 (a small map is anchored
// at the top-left, not centred); otherwise, unless the map repeats, the
// camera is kept half a screen from each edge. The offset is what the camera
// moves by; the y axis works the same.
//
// Map and screen coordinates (MapToScreenX and friends) work along one axis
// of a map whose largest layer is so many pixels long in the unscaled tile
// size; the repeating flag, parallax and scaling play no part. The layer
// given is only checked.
#pragma once

#include <cstdint>
#include <string>

#include "mapengine/PersonGrid.h"

namespace kestal {

class MapContext;
class Persons;
class RuntimeMap;

struct LayerView {
  int64_t u = 0, v = 0;                // tile size in pixels after scaling; 0 draws nothing
  int64_t offset_x = 0, offset_y = 0;  // clamping offsets
};

// Where the camera stands, as the renderers read it.
struct Viewpoint {
  int x = 0, y = 0;  // map pixel at the screen centre, before clamping
  int layer = 0;     // decides when the camera has left the map

  LayerView View(const RuntimeMap& map, int layer, int screen_width, int screen_height) const;
};

class Camera {
 public:
  Camera(MapContext& context, Persons& persons) : context_(context), persons_(persons) {}

  const Viewpoint& viewpoint() const { return view_; }
  // At the open map's start.
  void ToStart();
  // Once a logical frame: onto the person it follows, if any.
  void Follow();
  // The person is going: the camera stops following it.
  void Forget(PersonId person);

  // --- The script functions; the getters and setters need a running map
  // engine, the attachment does not ---
  bool SetCameraX(int x);
  bool SetCameraY(int y);
  bool GetCameraX(int& x);
  bool GetCameraY(int& y);
  bool MapToScreenX(int layer, int x, int& result);
  bool MapToScreenY(int layer, int y, int& result);
  bool ScreenToMapX(int layer, int x, int& result);
  bool ScreenToMapY(int layer, int y, int& result);
  bool AttachCamera(const std::string& name);
  void DetachCamera() { person_ = 0; }
  bool IsCameraAttached() const { return person_ != 0; }
  bool GetCameraPerson(std::string& name);

 private:
  using Axis = int64_t (*)(int64_t total, int camera, int screen, int64_t value);
  bool Along(const char* function, int layer, Axis convert, int64_t total, int camera, int screen,
             int value, int& result);
  int64_t MapWidth() const;  // pixels, unscaled tiles over the largest layer
  int64_t MapHeight() const;

  MapContext& context_;
  Persons& persons_;
  Viewpoint view_;
  PersonId person_ = 0;  // the person followed from each logical frame on; 0: none
};

}  // namespace kestal
