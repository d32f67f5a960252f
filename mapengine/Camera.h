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

  // Map and screen coordinates with the unscaled tile size; the repeating
  // flag, parallax and scaling play no part.
  int MapToScreenX(const RuntimeMap& map, int map_x, int screen_width) const;
  int MapToScreenY(const RuntimeMap& map, int map_y, int screen_height) const;
  int ScreenToMapX(const RuntimeMap& map, int screen_x, int screen_width) const;
  int ScreenToMapY(const RuntimeMap& map, int screen_y, int screen_height) const;
};

}  // namespace kestal
