// kestal_gl's entry points for the window, the screen mode, presenting,
// clipping, images and grabs (drivers/kestal_gl/Driver.h says how the
// driver is put together).
#include <SDL.h>

#include <cstdio>

#include "drivers/kestal_gl/Context.h"
#include "drivers/kestal_gl/Driver.h"
#include "drivers/WindowSettings.h"
#include "platform/DriverExports.h"

namespace kestal::gl {

Driver& TheDriver() {
  static Driver driver;
  return driver;
}

namespace {

// The fixed state every draw of the driver relies on.
void SetUpState() {
  glDisable(GL_DITHER);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // The result per channel is first output + destination * (1 - second output): a second output of
  // 0.25 keeps three quarters of what was there.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC1_COLOR);
  glActiveTexture(GL_TEXTURE0);
  // RGBA rows are a multiple of four bytes long, so this alignment adds no padding between rows.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace
}  // namespace kestal::gl

using kestal::gl::TheDriver;

extern "C" {

unsigned RequestWindowFlags() { return kestal::gl::PrepareWindowFlags(); }

// Returns true at once when already attached, whatever window is given. The context comes first
// because the programs and queues need it, and `attached` is set last, so after a failure the
// driver still counts as detached.
bool AttachWindow(void* window) {
  kestal::gl::Driver& d = TheDriver();
  if (d.attached) return true;
  if (!kestal::gl::OpenContext(static_cast<SDL_Window*>(window))) return false;
  if (!kestal::gl::BuildPrograms(d.programs)) {
    kestal::gl::CloseContext();
    return false;
  }
  kestal::gl::SetUpState();
  d.batch.Open(d.programs, d.throttle);
  d.scene.Open(d.programs.depth, d.screen.clip(), d.throttle);
  d.attached = true;
  return true;
}

// Draws what is queued while the screen still exists, then deletes the GL objects while the
// context is still there; the context goes last. A second call does nothing.
void DetachWindow() {
  kestal::gl::Driver& d = TheDriver();
  if (!d.attached) return;
  d.FlushAll();
  d.screen.Close();
  d.batch.Close();
  d.scene.Close();
  d.atlas.Clear();
  d.throttle.Clear();
  kestal::gl::DeletePrograms(d.programs);
  kestal::gl::CloseContext();
  d.attached = false;
}

bool InitVideoDriver(void* window, int width, int height) {
  kestal::gl::Driver& d = TheDriver();
  if (!d.attached || window != kestal::gl::ContextWindow()) {
    std::fprintf(stderr, "kestal_gl: the screen's window is not the one the driver attached\n");
    return false;
  }
  const kestal::driver::Settings settings =
      kestal::driver::LoadSettings(kestal::driver::DriverDirectory() + "kestal_gl.ini");
  d.FlushAll();
  if (!d.screen.Open(static_cast<SDL_Window*>(window), width, height, settings)) return false;
  d.Aim();
  return true;
}

// Images outlive a change of screen mode; only the screen goes.
void CloseVideoDriver() {
  kestal::gl::Driver& d = TheDriver();
  if (!d.attached) return;
  d.FlushAll();
  d.screen.Close();
}

bool ToggleFullScreen() { return TheDriver().screen.ToggleFullScreen(); }

void FlipScreen() {
  kestal::gl::Driver& d = TheDriver();
  if (!d.attached) return;
  d.FlushAll();
  d.screen.Present();
  d.Aim();
  d.scene.ForgetDepth();
  d.throttle.Presented();
}

// 2D drawing is cut to the clip as it is queued; queued 3D drawing is drawn
// with the clip it was queued under.
void SetClippingRectangle(int x, int y, int w, int h) {
  kestal::gl::Driver& d = TheDriver();
  if (d.attached) d.scene.Flush();
  d.screen.SetClip(x, y, w, h);
}

void GetClippingRectangle(int* x, int* y, int* w, int* h) {
  TheDriver().screen.GetClip(x, y, w, h);
}

IMAGE CreateImage(int w, int h, const RGBA* pixels) {
  kestal::gl::Driver& d = TheDriver();
  return d.attached ? kestal::gl::NewImage(w, h, pixels, d.atlas) : nullptr;
}

IMAGE GrabImage(int x, int y, int w, int h) {
  kestal::gl::Driver& d = TheDriver();
  if (!d.attached || w <= 0 || h <= 0) return nullptr;
  d.FlushAll();
  IMAGE image = kestal::gl::NewImage(w, h, nullptr, d.atlas);
  if (image) {
    d.screen.CopyTo(image->texture, x, y);
    image->texture.translucent = true;  // the screen's alpha is not known here
  }
  return image;
}

void DestroyImage(IMAGE image) {
  kestal::gl::Driver& d = TheDriver();
  if (!image) return;
  if (!d.attached) {  // the context, and the texture with it, are gone
    delete image;
    return;
  }
  // Queued blits may still sample this texture, or a slot that the next image could take over, so
  // they are drawn first.
  d.Forget(image->texture.id);
  kestal::gl::DeleteImage(image, d.atlas);
}

int GetImageWidth(IMAGE image) { return image ? image->texture.width : 0; }
int GetImageHeight(IMAGE image) { return image ? image->texture.height : 0; }

// Reading needs no flush: queued drawing samples images but does not change them.
RGBA* LockImage(IMAGE image) { return TheDriver().attached ? kestal::gl::Lock(image) : nullptr; }

void UnlockImage(IMAGE image, int) {
  kestal::gl::Driver& d = TheDriver();
  if (!d.attached || !image) return;
  // Blits queued before the unlock must show the old pixels, so they are drawn before the upload.
  d.Forget(image->texture.id);
  kestal::gl::Unlock(image);
}

void DirectGrab(int x, int y, int w, int h, RGBA* pixels) {
  kestal::gl::Driver& d = TheDriver();
  if (!d.attached || !pixels) return;
  d.FlushAll();
  d.screen.Read(x, y, w, h, pixels);
}

}  // extern "C"
