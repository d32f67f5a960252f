// A test video driver with every 3D entry point, which writes each 3D call
// with its arguments as one line to the file named by KESTAL_DRIVER_LOG:
//   SwitchProjectiveMode <mode>
//   Set3DCameraPositionDr <x> <y> <z>, Set3DCameraAnglesDr <x> <y> <z>
//   Get3DCameraXDr (and the other five getters, each by its name)
//   Transform3DBlitImage <image> <x0..x3> <y0..y3> <z0..z3>
//   Triangle3DBlitImage <image> <a0..a2> <b0..b2> <c0..c2> <d0..d2> <e0..e2>
// where <image> is the image's first pixel "r,g,b,a" and its size "wxh",
// doubles printed in full.
// The getters return what the setters stored. Images live in memory and the
// clip rectangle is kept; the entry points not defined here come from the
// stub driver it is built with (tests/lib/stub_driver.cc) and do nothing, so
// 2D drawing shows nothing. Tests compile the two and install them as
// system/video/kestal_gl.so, the name held to the 3D entry points, or under
// another name with some entry points hidden.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "drivers/MemoryImage.h"
#include "platform/DriverExports.h"

namespace {

using kestal::driver::NewImage;

struct State {
  int clip[4] = {0, 0, 0, 0};
  double position[3] = {0, 0, 0}, angles[3] = {0, 0, 0};
};
State g;

__attribute__((format(printf, 1, 2))) void Log(const char* format, ...) {
  static FILE* file = [] {
    const char* path = std::getenv("KESTAL_DRIVER_LOG");
    return path ? std::fopen(path, "a") : nullptr;
  }();
  if (!file) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fputc('\n', file);
  std::fflush(file);
}

struct ImageName {
  char text[64];
  explicit ImageName(IMAGE image) {
    if (!image || image->pixels.empty()) {
      std::snprintf(text, sizeof text, "none");
      return;
    }
    const RGBA p = image->pixels[0];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d %dx%d", p.red, p.green, p.blue, p.alpha,
                  image->width, image->height);
  }
};

}  // namespace

extern "C" {

bool InitVideoDriver(void*, int width, int height) {
  g.clip[0] = g.clip[1] = 0, g.clip[2] = width, g.clip[3] = height;
  return width > 0 && height > 0;
}

void SetClippingRectangle(int x, int y, int w, int h) {
  g.clip[0] = x, g.clip[1] = y, g.clip[2] = w, g.clip[3] = h;
}
void GetClippingRectangle(int* x, int* y, int* w, int* h) {
  *x = g.clip[0], *y = g.clip[1], *w = g.clip[2], *h = g.clip[3];
}

IMAGE CreateImage(int w, int h, const RGBA* pixels) { return NewImage(w, h, pixels); }
IMAGE GrabImage(int, int, int w, int h) { return w > 0 && h > 0 ? NewImage(w, h) : nullptr; }
void DestroyImage(IMAGE image) { delete image; }
int GetImageWidth(IMAGE image) { return image ? image->width : 0; }
int GetImageHeight(IMAGE image) { return image ? image->height : 0; }
RGBA* LockImage(IMAGE image) {
  return image && !image->pixels.empty() ? image->pixels.data() : nullptr;
}
void DirectGrab(int, int, int w, int h, RGBA* pixels) {
  for (long i = 0; pixels && i < long(w) * h; ++i) pixels[i] = kestal::kTransparentBlack;
}


void SwitchProjectiveMode(int mode) { Log("SwitchProjectiveMode %d", mode); }

void Set3DCameraPositionDr(double x, double y, double z) {
  g.position[0] = x, g.position[1] = y, g.position[2] = z;
  Log("Set3DCameraPositionDr %.17g %.17g %.17g", x, y, z);
}
void Set3DCameraAnglesDr(double x, double y, double z) {
  g.angles[0] = x, g.angles[1] = y, g.angles[2] = z;
  Log("Set3DCameraAnglesDr %.17g %.17g %.17g", x, y, z);
}

#define KESTAL_GETTER(name, value) \
  double name() {                  \
    Log(#name);                    \
    return value;                  \
  }
KESTAL_GETTER(Get3DCameraXDr, g.position[0])
KESTAL_GETTER(Get3DCameraYDr, g.position[1])
KESTAL_GETTER(Get3DCameraZDr, g.position[2])
KESTAL_GETTER(Get3DCameraAngleXDr, g.angles[0])
KESTAL_GETTER(Get3DCameraAngleYDr, g.angles[1])
KESTAL_GETTER(Get3DCameraAngleZDr, g.angles[2])
#undef KESTAL_GETTER

void Transform3DBlitImage(IMAGE image, double* x, double* y, double* z) {
  Log("Transform3DBlitImage %s %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g "
      "%.17g",
      ImageName(image).text, x[0], x[1], x[2], x[3], y[0], y[1], y[2], y[3], z[0], z[1], z[2],
      z[3]);
}

void Triangle3DBlitImage(IMAGE image, int* a, int* b, double* c, double* d, double* e) {
  Log("Triangle3DBlitImage %s %d %d %d %d %d %d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g "
      "%.17g",
      ImageName(image).text, a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], d[0], d[1], d[2],
      e[0], e[1], e[2]);
}

}  // extern "C"
