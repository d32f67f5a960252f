// The 3D entry points' model: a camera, a perspective projection and a depth
// buffer. This model is part of the driver's contract with games and stays
// as it is.
//
// Units and axes: one unit is whatever the game takes it to be (the map
// engine's projective pass gives tile units). At rest the world's axes are
// the screen's: x to the right, y down, z into the screen, away from the
// viewer. A flat map lies in the plane z = 0 and a camera above it has a
// negative z; with all angles 0 it looks straight down (along +z) with the
// map's north (-y) at the top of the screen.
//
// Angles are in degrees. The camera is turned by angle Z about the z axis,
// then tilted by angle X about its own x axis, then by angle Y about its own
// y axis: its axes in the world are the columns of R = Rz(Z) Rx(X) Ry(Y) with
//   Rz(a) = [ cos a  sin a  0 ]  Rx(a) = [ 1    0      0   ]  Ry(a) = [  cos a  0  sin a ]
//           [-sin a  cos a  0 ]          [ 0  cos a -sin a ]          [    0    1    0   ]
//           [   0      0    1 ]          [ 0  sin a  cos a ]          [ -sin a  0  cos a ]
// so positive Z turns the picture clockwise on the screen, positive X tilts
// the view from straight down toward the top of the screen (the horizon at
// 90), and positive Y turns it toward the right. After a tilt, the camera
// looks along (-sin Z, -cos Z) in the map's plane, the direction the map
// engine's projective pass keeps its tiles in.
//
// Projection: a point p is seen from the camera at position c as
// q = R^T (p - c), and drawn, when q.z > 0, at screen pixel position
// (W / 2 + F q.x / q.z, H / 2 + F q.y / q.z) with F = H / 2 for a screen of
// W x H pixels: a vertical field of view of 90 degrees with square pixels.
// Depths from 0.1 to 10000 units are drawn; nearer and farther parts are cut
// off. The depth buffer (24 bits) is cleared at every FlipScreen and at
// every SwitchProjectiveMode (in effect: the clear waits for the next
// depth-tested drawing).
//
// SwitchProjectiveMode(m): m != 0 turns on the depth test, so the nearer
// surface wins whatever the order of drawing; 0, the mode at start and the
// one the engine sets for each game, draws 3D blits in the order of the
// calls. 2D drawing never tests or writes depth.
//
// Transform3DBlitImage maps the image's top-left, top-right, bottom-right
// and bottom-left corners onto the four points in that order, as the two
// triangles (0, 1, 2) and (0, 2, 3). Triangle3DBlitImage draws one triangle;
// each vertex's two integers are its texture position in image pixels, from
// (0, 0) at the image's top-left corner to (width, height) at its
// bottom-right, repeating beyond. Both sample the nearest texel with
// perspective-correct interpolation, blend by the blit rule and drop fully
// transparent texels (they leave no depth behind), and both are clipped to
// the clip rectangle.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "drivers/kestal_gl/Painter.h"
#include "drivers/kestal_gl/Stream.h"
#include "drivers/kestal_gl/Throttle.h"

namespace kestal::gl {

struct Camera {
  double x = 0, y = 0, z = 0;
  double angle_x = 0, angle_y = 0, angle_z = 0;
};

class Scene {
 public:
  // `clip` is the screen's clip rectangle, which 3D drawing is cut to;
  // every draw call is reported to `throttle`.
  void Open(GLuint program, const ClipRect& clip, Throttle& throttle);
  void Close();
  // `flipped` when GL's rows run bottom-up on the screen (Screen::flipped).
  void SetScreen(int width, int height, bool flipped);

  const Camera& camera() const { return camera_; }
  void SetPosition(double x, double y, double z);
  void SetAngles(double x, double y, double z);
  void SetMode(int mode);
  // The depth buffer is to be cleared (after a flip): it is, before the next
  // depth-tested drawing, the only drawing that reads or writes it.
  void ForgetDepth() { depth_stale_ = true; }

  void Quad(const Texture& t, const double x[4], const double y[4], const double z[4]);
  void Triangle(const Texture& t, const int u[3], const int v[3], const double x[3],
                const double y[3], const double z[3]);

  // Draws what is queued; the clip must not change while anything is.
  void Flush();
  bool empty() const { return vertices_.empty(); }
  bool Uses(GLuint texture) const { return !vertices_.empty() && texture == texture_; }

 private:
  struct Vertex {
    float clip[4];
    float texel[2];
    int32_t image[4];  // x, y, width, height in the texture
  };
  void Add(const Texture& t, double x, double y, double z, double u, double v);
  void UpdateMatrix();

  Camera camera_;
  int mode_ = 0;
  bool depth_stale_ = true;
  int width_ = 1, height_ = 1;
  bool flipped_ = false;
  double matrix_[4][4] = {};  // world to clip space
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0;
  GLuint program_ = 0;
  const ClipRect* clip_ = nullptr;
  Throttle* throttle_ = nullptr;
  Stream stream_;
};

}  // namespace kestal::gl
