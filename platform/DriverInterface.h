// The video driver plug-in contract: every entry point a driver exports, listed
// once. The driver is a shared library in system/video/ exporting these names
// with C linkage; the engine looks them up with dlsym and calls them directly.
// Every driver includes platform/DriverExports.h, which declares the same
// lists, so a definition that drifts from them does not compile.
// drivers/null/ is the smallest complete driver.
//
// Colours travel as RGBA by value; pixel arrays are width * height RGBA rows
// from the top. IMAGE is an opaque handle owned by the driver. The window
// handle given to InitVideoDriver is the engine's SDL_Window*.
#pragma once

#include "graphics/Color.h"

typedef struct KestalDriverImage* IMAGE;
using kestal::RGBA;

// A driver that needs more of the window than the platform makes (an OpenGL
// window) exports these; the loader calls them in this order once the
// library is loaded, and DetachWindow when it unloads it:
// - RequestWindowFlags: the SDL window flags the driver needs; it may set
//   the attributes SDL reads when it makes such a window (SDL_GL_SetAttribute).
//   The platform gives the main window those flags, making it anew if it
//   lacks one (platform/Window.h).
// - AttachWindow: the main window, with those flags; the driver sets up what
//   lasts as long as it is loaded (a GL context). False refuses the driver,
//   the reason written to standard error.
// - DetachWindow: undoes AttachWindow, after the last CloseVideoDriver.
#define KESTAL_DRIVER_WINDOW(X)              \
  X(unsigned, RequestWindowFlags, ())        \
  X(bool, AttachWindow, (void* window))      \
  X(void, DetachWindow, ())

// Looked up only when called; a driver may lack them.
#define KESTAL_DRIVER_OPTIONAL(X)                                   \
  X(bool, InitVideoDriver, (void* window, int width, int height))   \
  X(void, CloseVideoDriver, ())                                     \
  X(bool, ToggleFullScreen, ())

// Every driver must export all of these or it is refused.
#define KESTAL_DRIVER_REQUIRED(X)                                                  \
  X(void, FlipScreen, ())                                                          \
  X(void, SetClippingRectangle, (int x, int y, int w, int h))                      \
  X(void, GetClippingRectangle, (int* x, int* y, int* w, int* h))                  \
  X(IMAGE, CreateImage, (int w, int h, const RGBA* pixels))                        \
  X(IMAGE, GrabImage, (int x, int y, int w, int h))                                \
  X(void, DestroyImage, (IMAGE image))                                             \
  X(void, BlitImage, (IMAGE image, int x, int y))                                  \
  X(void, BlitImageMask, (IMAGE image, int x, int y, RGBA mask))                   \
  X(void, TransformBlitImage, (IMAGE image, int* x, int* y))                       \
  X(void, TransformBlitImageMask, (IMAGE image, int* x, int* y, RGBA mask))        \
  X(int, GetImageWidth, (IMAGE image))                                             \
  X(int, GetImageHeight, (IMAGE image))                                            \
  X(RGBA*, LockImage, (IMAGE image))                                               \
  X(void, UnlockImage, (IMAGE image, int flag))                                    \
  X(void, DirectBlit, (int x, int y, int w, int h, const RGBA* pixels))            \
  X(void, DirectTransformBlit, (int* x, int* y, int w, int h, const RGBA* pixels)) \
  X(void, DirectGrab, (int x, int y, int w, int h, RGBA* pixels))                  \
  X(void, DrawPoint, (int x, int y, RGBA color))                                   \
  X(void, DrawLine, (int* x, int* y, RGBA color))                                  \
  X(void, DrawGradientLine, (int* x, int* y, RGBA* colors))                        \
  X(void, DrawTriangle, (int* x, int* y, RGBA color))                              \
  X(void, DrawGradientTriangle, (int* x, int* y, RGBA* colors))                    \
  X(void, DrawRectangle, (int x, int y, int w, int h, RGBA color))                 \
  X(void, DrawGradientRectangle, (int x, int y, int w, int h, RGBA* colors))

// Required only of the driver named exactly kestal_gl.so; used when present.
#define KESTAL_DRIVER_3D(X)                                                           \
  X(void, Transform3DBlitImage, (IMAGE image, double* x, double* y, double* z))       \
  X(void, Triangle3DBlitImage,                                                        \
    (IMAGE image, int* a, int* b, double* c, double* d, double* e))                   \
  X(void, SwitchProjectiveMode, (int mode))                                           \
  X(void, Set3DCameraPositionDr, (double x, double y, double z))                      \
  X(void, Set3DCameraAnglesDr, (double x, double y, double z))                        \
  X(double, Get3DCameraXDr, ())                                                       \
  X(double, Get3DCameraYDr, ())                                                       \
  X(double, Get3DCameraZDr, ())                                                       \
  X(double, Get3DCameraAngleXDr, ())                                                  \
  X(double, Get3DCameraAngleYDr, ())                                                  \
  X(double, Get3DCameraAngleZDr, ())
