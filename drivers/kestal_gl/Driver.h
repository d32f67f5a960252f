// kestal_gl: the OpenGL video driver. One Driver holds everything that
// lives in the GL context: the programs, the screen, the pages of small
// images and the queues of 2D and 3D drawing. The 2D queue (Batch) and the 3D queue (Scene) never
// hold work at the same time, so drawing keeps the order of the calls: each entry point that queues
// to one flushes the other, and anything that reads the screen, changes a texture or shows the
// frame flushes both.
#pragma once

#include "drivers/kestal_gl/Atlas.h"
#include "drivers/kestal_gl/Batch.h"
#include "drivers/kestal_gl/Images.h"
#include "drivers/kestal_gl/Painter.h"
#include "drivers/kestal_gl/Scene.h"
#include "drivers/kestal_gl/Screen.h"
#include "drivers/kestal_gl/Shaders.h"

namespace kestal::gl {

struct Driver {
  bool attached = false;  // a context exists; nothing touches GL without one
  Programs programs;
  Throttle throttle;
  Screen screen;
  Batch batch;
  Scene scene;
  Atlas atlas;

  // The painter for 2D drawing, after the 3D queue has been drawn.
  Painter Flat() {
    scene.Flush();
    return Painter(batch, screen.clip());
  }
  // The 3D queue, after the 2D queue has been drawn.
  Scene& Depth() {
    batch.Flush();
    return scene;
  }
  void FlushAll() {
    batch.Flush();
    scene.Flush();
  }
  // Tells both queues where the screen is drawn, after it has been opened
  // or shown.
  void Aim() {
    batch.SetScreen(screen.width(), screen.height(), screen.flipped());
    scene.SetScreen(screen.width(), screen.height(), screen.flipped());
  }
  // Before `texture` changes or goes away.
  void Forget(GLuint texture) {
    if (batch.Uses(texture) || scene.Uses(texture)) FlushAll();
  }
};

Driver& TheDriver();

}  // namespace kestal::gl
