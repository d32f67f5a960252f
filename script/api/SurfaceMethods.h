// Surface methods defined outside Surfaces.cpp and listed in its method
// table, with the receiver check they share.
#pragma once

#include "script/Args.h"

namespace kestal {

class Image32;

// The receiver surface's image after the receiver and count checks, or null
// after reporting.
Image32* SurfaceSelf(Call& c, unsigned count);

// Recolouring (SurfaceColors.cpp).
void ksSurfaceApplyColorFX(Call& c);
void ksSurfaceApplyColorFX4(Call& c);
void ksSurfaceApplyLookup(Call& c);

}  // namespace kestal
