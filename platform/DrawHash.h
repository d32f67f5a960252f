// A hash of what a run asks the video driver to draw: every drawing call
// with its arguments, images by their contents. It is the same under every
// driver, null.so included, so a replay compares frames whichever driver it
// runs under; a hash of the back buffer (what the driver made of the calls)
// is compared only under the driver that recorded it.
#pragma once

#include <cstdint>

namespace kestal {

// Puts the hashing in front of the loaded driver's entry points.
void StartDrawHash();
uint32_t DrawHash();  // of every call so far

}  // namespace kestal
