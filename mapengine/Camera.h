// The camera: the map pixel shown at the centre of the screen, the person it
// follows, and where each layer then lands on the screen.
//
// Clamping: a layer of u x v pixel tiles (the tile size times the layer's
// scale, truncated) spans u * largest width pixels. When that fits on the
// screen the map's left edge is drawn at screen x 0 (a small map is anchored
// at the top-left, not centred); otherwise, unless the map repeats, the
// camera is kept half a screen from each edge. The offset is what the camera
// moves by; the y axis works the same.
#pragma once

#include <cstdint>

#include "mapengine/Person.h"

namespace kestal {

class RuntimeMap;

struct LayerView {
  int64_t u = 0, v = 0;                // tile size in pixels after scaling; 0 draws nothing
  int64_t offset_x = 0, offset_y = 0;  // clamping offsets
};

class Camera {
 public:
  int x = 0, y = 0;  // map pixel at the screen centre, before clamping
  int layer = 0;     // decides when the camera has left the map
  PersonId person = 0;  // the person followed from each logical frame on; 0: none

  LayerView View(const RuntimeMap& map, int layer, int screen_width, int screen_height) const;

  // Map and screen coordinates along one axis of a map whose largest layer
  // is total pixels long in the unscaled tile size (the repeating flag,
  // parallax and scaling play no part): camera is the camera's coordinate
  // on that axis and screen the screen's size.
  static int MapToScreen(int64_t total, int camera, int screen, int map);
  static int ScreenToMap(int64_t total, int camera, int screen, int on_screen);
};

}  // namespace kestal
