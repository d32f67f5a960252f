// kestal_gl's 3D entry points; the model they follow is drivers/kestal_gl/
// Scene.h's.
#include "drivers/kestal_gl/Driver.h"
#include "platform/DriverExports.h"

using kestal::gl::TheDriver;

extern "C" {

// Each array holds four corners. Until the driver is attached, or with any null pointer, the call
// is ignored.
void Transform3DBlitImage(IMAGE image, double* x, double* y, double* z) {
  if (TheDriver().attached && image && x && y && z)
    TheDriver().Depth().Quad(image->texture, x, y, z);
}

void Triangle3DBlitImage(IMAGE image, int* u, int* v, double* x, double* y, double* z) {
  if (TheDriver().attached && image && u && v && x && y && z)
    TheDriver().Depth().Triangle(image->texture, u, v, x, y, z);
}

// The attached check is needed because SetMode draws the queue and clears the depth buffer, which
// takes a GL context.
void SwitchProjectiveMode(int mode) {
  if (TheDriver().attached) TheDriver().Depth().SetMode(mode);
}

// The camera calls have no attached check: they only store numbers and rebuild the matrix, without
// touching GL.
void Set3DCameraPositionDr(double x, double y, double z) { TheDriver().scene.SetPosition(x, y, z); }

void Set3DCameraAnglesDr(double x, double y, double z) { TheDriver().scene.SetAngles(x, y, z); }

double Get3DCameraXDr() { return TheDriver().scene.camera().x; }
double Get3DCameraYDr() { return TheDriver().scene.camera().y; }
double Get3DCameraZDr() { return TheDriver().scene.camera().z; }
double Get3DCameraAngleXDr() { return TheDriver().scene.camera().angle_x; }
double Get3DCameraAngleYDr() { return TheDriver().scene.camera().angle_y; }
double Get3DCameraAngleZDr() { return TheDriver().scene.camera().angle_z; }

}  // extern "C"
