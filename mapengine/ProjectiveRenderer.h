// The projective pass: one layer's tiles drawn through the video driver's 3D
// blit around the driver's own 3D camera, for PRenderMap.
//
// The camera's x and y are read in tiles and floored; its Z angle in degrees.
// The tiles considered are the columns camera x - 20 to camera x + 19 and the
// rows camera y - 20 to camera y + 19, cut to 0 and the map's largest width
// and height. A tile at squared distance 576 or more (in tiles) is skipped;
// so is one at squared distance 144 or more whose direction seen from the
// camera lies from pi/4 to 3pi/2. That direction is atan2(dx, dy) + pi - the
// Z angle in radians, cut toward zero to whole radians, then brought into
// 0 to 2pi. Each drawn tile is the unit square (col, row) to (col + 1,
// row + 1) in the plane z = 0, corners in the order upper left, upper right,
// lower right, lower left; every layer lies in that plane and is drawn in
// layer order, as the flat render does. A cell shows the current animation
// frame of the tile at (col mod layer width, row mod layer height); the
// reflection pass draws the tile's copy with every alpha 0. The layer's
// scale, angle, mask, parallax and scrolling play no part.
#pragma once

namespace kestal {

class RuntimeMap;

// The driver has the 3D blit and the camera readings the pass relies on.
bool CanRenderProjective();

void DrawProjectiveTiles(RuntimeMap& map, int layer, bool reflection);

}  // namespace kestal
