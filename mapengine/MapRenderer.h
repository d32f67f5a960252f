// One layer of a map render: on a reflective layer first the mirrored
// persons (the tiles' own reflection pass draws images whose alpha is 0
// everywhere, which leaves the screen as it was, so it is not drawn), then
// the layer's tiles when the layer is visible, then its persons, whether the
// layer is visible or not.
//
// The projective variant (PRenderMap) makes the same passes through the
// driver's 3D blit, where a visible reflective layer sends its transparent
// tiles to the driver first.
#pragma once

namespace kestal {

struct Viewpoint;
class PersonRenderer;
class RuntimeMap;

void DrawLayer(const RuntimeMap& map, int layer, const Viewpoint& camera,
               const PersonRenderer& persons, int screen_width, int screen_height);
void DrawLayerProjective(RuntimeMap& map, int layer, const PersonRenderer& persons);

}  // namespace kestal
