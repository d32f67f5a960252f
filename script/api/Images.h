// Script objects for driver images and software surfaces, shared by every
// binding that hands one to a script (fonts, spritesets, animations).
#pragma once

#include <memory>

#include <jsapi.h>

#include "platform/DriverInterface.h"

namespace kestal {

class Image32;

// An image object with width and height; when owns is set the object
// destroys the driver image when it is collected. Null on failure, and then
// the image still belongs to the caller.
JSObject* WrapImage(JSContext* cx, IMAGE image, bool owns);

// A surface object owning image; null (and the image freed) on failure.
JSObject* WrapSurface(JSContext* cx, std::unique_ptr<Image32> image);

// Clips a screen grab rectangle (GrabImage, GrabSurface) to the screen: a
// negative x or y moves the start to 0 and shortens the side, a side beyond
// the right or bottom edge is cut. The result may be empty.
void ClipGrabRectangle(int& x, int& y, int& w, int& h);

}  // namespace kestal
