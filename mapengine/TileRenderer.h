// Drawing one layer's tiles through the video driver.
//
// The layer's scroll position is the camera (with the layer's clamping
// offsets) moved back by the automatic scrolling (time x scrolling speed)
// and forward by the parallax share ((camera - half screen) x (factor - 1)),
// each product truncated. A position left of or above the layer wraps round
// by whole layers, so views wrap. The visible window is screen / tile + 2
// tiles each way, cut to the layer's size unless the map repeats or the
// layer has parallax; each cell shows its tile's current animation frame.
//
// A mask of opaque white draws plainly, a mask with alpha 0 draws nothing,
// any other mask draws every tile masked. Unscaled, unrotated tiles are plain
// blits; scaled ones are stretched onto their cell; rotated ones are placed
// round the screen centre and turned about their own centres (the constant
// 3.14 stands for pi there, and the sub-tile scroll is not applied). Tiles
// whose pixels all have alpha 0 are skipped: they would change nothing.
#pragma once

namespace kestal {

struct Viewpoint;
class RuntimeMap;
struct LayerView;

void DrawLayerTiles(const RuntimeMap& map, int layer, const Viewpoint& camera,
                    const LayerView& view, int screen_width, int screen_height);

}  // namespace kestal
