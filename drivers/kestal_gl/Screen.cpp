/*
 * Keeps the game's picture in an off-screen frame buffer and shows it scaled in the window. Open
 * builds the buffer, shows the window and starts the mouse watch; Close ends the watch and frees
 * the buffer. Drawing, Read and CopyTo rely on that buffer being bound, so Present binds it again
 * after showing the frame. Place computes the picture's position twice, in window units for the
 * mouse and in drawable pixels for drawing, because the two differ on high-density displays.
 */
#include "drivers/kestal_gl/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace kestal::gl {
namespace {

// The largest whole multiple of the screen that fits the area, centred; an
// area smaller than the screen gets the screen shrunk to fit.
Placement Fit(int sw, int sh, int aw, int ah) {
  Placement p;
  // Whole division picks the tighter side: 640 x 480 in 1920 x 1080 gives min(3, 2) = 2, so 1280 x
  // 960 at (320, 60). A result of 0 means the screen must shrink.
  const int k = std::min(aw / sw, ah / sh);
  if (k >= 1) {
    p.width = sw * k;
    p.height = sh * k;
  } else if (int64_t(aw) * sh <= int64_t(ah) * sw) {
    // Width is the tighter side: 640 x 480 in 320 x 400 becomes 320 x 240. The minimum of 1 keeps
    // the sizes usable as divisors in MapMouse.
    p.width = aw;
    p.height = std::max(1, int(int64_t(sh) * aw / sw));
  } else {
    p.height = ah;
    p.width = std::max(1, int(int64_t(sw) * ah / sh));
  }
  p.x = (aw - p.width) / 2;
  p.y = (ah - p.height) / 2;
  return p;
}

// A window coordinate to a screen coordinate along one axis.
int ToScreen(int v, int offset, int shown, int size) {
  const int64_t d = int64_t(v - offset) * size;
  // Rounds down for negative distances too, so points left of or above the picture stay outside
  // it. At double size, one pixel to the left gives -1, where plain division would give 0.
  return int(d >= 0 ? d / shown : (d - shown + 1) / shown);
}

}  // namespace

bool Screen::Open(SDL_Window* window, int width, int height, const standard32::Settings& settings) {
  Close();
  if (!window || width <= 0 || height <= 0) return false;
  // Checked before anything is created, so this failure has nothing to free.
  GLint most = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);
  if (width > most || height > most) {
    std::fprintf(stderr, "kestal_gl: a %dx%d screen is larger than OpenGL allows (%d)\n", width,
                 height, most);
    return false;
  }
  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "kestal_gl: no %dx%d frame buffer\n", width, height);
    // window_ is still null here, so Close only deletes the GL objects and leaves the window and
    // the watch alone.
    Close();
    return false;
  }
  window_ = window;
  settings_ = settings;
  // width() and height() read this canvas, so it must be set before Place.
  clip_ = PixelCanvas(nullptr, width, height);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  SDL_SetWindowSize(window, width * settings.scale, height * settings.scale);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  // A refused switch leaves the flag false, so it tells the window's real state and the game goes
  // on in a window.
  fullscreen_ =
      settings.fullscreen && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  SDL_ShowWindow(window);
  // Comes before the watch is added, since MapMouse needs the placement. The watch keeps this
  // pointer, so the object must not move until Close.
  Place();
  SDL_AddEventWatch(&Screen::MapMouse, this);
  return true;
}

void Screen::Close() {
  // A non-null window_ means Open finished and the watch exists; removal needs the same function
  // and pointer.
  if (window_) SDL_DelEventWatch(&Screen::MapMouse, this);
  if (window_ && fullscreen_) SDL_SetWindowFullscreen(window_, 0);
  if (fbo_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo_);
  }
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (colour_) glDeleteTextures(1, &colour_);
  fbo_ = depth_ = colour_ = 0;
  window_ = nullptr;
  fullscreen_ = false;
  clip_ = PixelCanvas();
}

void Screen::SetClip(int x, int y, int w, int h) { clip_.SetClip(x, y, w, h); }

void Screen::Read(int x, int y, int w, int h, RGBA* out) const {
  if (w <= 0 || h <= 0) return;
  // Filled first, so pixels outside the screen are already right and only the overlap is read.
  std::fill(out, out + size_t(w) * size_t(h), kTransparentBlack);
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  // The sums are 64-bit because x + w may exceed an int.
  const int64_t x1 = std::min<int64_t>(int64_t(x) + w, width());
  const int64_t y1 = std::min<int64_t>(int64_t(y) + h, height());
  if (x0 >= x1 || y0 >= y1) return;
  // GL writes straight into the overlap's place in out. With x = -3 and w = 10, three pixels of
  // each row are skipped and screen columns 0 to 6 land in columns 3 to 9.
  glPixelStorei(GL_PACK_ROW_LENGTH, w);
  glPixelStorei(GL_PACK_SKIP_PIXELS, int(x0 - x));
  glPixelStorei(GL_PACK_SKIP_ROWS, int(y0 - y));
  glReadPixels(int(x0), int(y0), int(x1 - x0), int(y1 - y0), GL_RGBA, GL_UNSIGNED_BYTE, out);
  // Pack settings belong to the context and would shift every later read if left.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
}

void Screen::CopyTo(const Texture& image, int x, int y) const {
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + image.width, width());
  const int64_t y1 = std::min<int64_t>(int64_t(y) + image.height, height());
  if (x0 >= x1 || y0 >= y1) return;
  glBindTexture(GL_TEXTURE_2D, image.id);
  // The image may be only part of its texture, so the clipped-off amount is added to its own
  // origin; texels outside the overlap keep their contents.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, image.x + int(x0 - x), image.y + int(y0 - y), int(x0),
                      int(y0), int(x1 - x0), int(y1 - y0));
}

void Screen::Present() {
  if (!fbo_) return;
  // Recomputed for each frame, so a resized window is followed without handling its events.
  Place();
  const Placement& p = in_drawable_;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // Only the draw target becomes the window; the screen's buffer stays bound as the blit's source.
  // The clear blackens the borders.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Screen row 0 goes to the top of the window, which is GL's highest row.
  const int top = dh - p.y;
  // The destination's y runs downward to turn the picture over: with 1080 rows, p.y = 60 and a
  // height of 960, it goes from 1020 to 60.
  glBlitFramebuffer(0, 0, width(), height(), p.x, top, p.x + p.width, top - p.height,
                    GL_COLOR_BUFFER_BIT, settings_.filter ? GL_LINEAR : GL_NEAREST);
  SDL_GL_SwapWindow(window_);
  // Must come before the depth clear, which would otherwise hit the window's buffer.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// A display that refuses the switch keeps the current mode; the screen stays
// usable, so that is not a failure that should end the game.
bool Screen::ToggleFullScreen() {
  if (!window_) return true;
  const Uint32 flags = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window_, flags) == 0)
    fullscreen_ = !fullscreen_;
  else
    std::printf("kestal_gl: full screen switch refused: %s\n", SDL_GetError());
  Place();
  return true;
}

void Screen::Place() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // A window reported as zero-sized counts as 1 x 1, so Fit never returns a zero size.
  in_window_ = Fit(width(), height(), std::max(ww, 1), std::max(wh, 1));
  in_drawable_ = Fit(width(), height(), std::max(dw, 1), std::max(dh, 1));
}

int Screen::MapMouse(void* screen, SDL_Event* e) {
  const Screen& s = *static_cast<const Screen*>(screen);
  const Placement& p = s.in_window_;
  const Uint32 mine = SDL_GetWindowID(s.window_);
  // Changes the event in place. Events for other windows pass unchanged.
  if (e->type == SDL_MOUSEMOTION && e->motion.windowID == mine) {
    e->motion.x = ToScreen(e->motion.x, p.x, p.width, s.width());
    e->motion.y = ToScreen(e->motion.y, p.y, p.height, s.height());
    // Movement has no origin, so it is scaled without the offset.
    e->motion.xrel = int(int64_t(e->motion.xrel) * s.width() / p.width);
    e->motion.yrel = int(int64_t(e->motion.yrel) * s.height() / p.height);
  } else if ((e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) &&
             e->button.windowID == mine) {
    e->button.x = ToScreen(e->button.x, p.x, p.width, s.width());
    e->button.y = ToScreen(e->button.y, p.y, p.height, s.height());
  }
  return 1;
}

}  // namespace kestal::gl
