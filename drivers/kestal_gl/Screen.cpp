/*
 * Holds the frame being drawn and brings it to the window. Drawing goes to an off-screen frame
 * buffer, or straight into the window's back buffer when that has the right size and enough alpha
 * and depth bits; direct_ records which. The two differ in row order: the frame buffer keeps
 * screen row 0 at GL row 0, the window at GL's highest row, so reading, copying and presenting all
 * depend on direct_. Open makes the choice and Present makes it again after a swap when the frame
 * did not go straight out. Read and CopyTo expect the frame to be bound, as Bind leaves it.
 */
#include "drivers/kestal_gl/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "drivers/kestal_gl/Context.h"

namespace kestal::gl {
namespace {

// Whether the window's own buffer can hold the screen: 8 bits of alpha and
// 24 of depth that the window system does not show.
bool WindowCanHold() {
  if (!WindowAlphaHidden()) return false;
  GLint alpha = 0, depth = 0;
  // The queries ask about the bound frame buffer, so the window's is bound here and stays bound;
  // Open calls Bind afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
  // A failed query leaves its size at 0, which counts as too small. Its error is taken off here so
  // that it does not turn up at a later check.
  while (glGetError() != GL_NO_ERROR) {
  }
  return alpha >= 8 && depth >= 24;
}

// Turns the rows [first, first + count) of a w-wide block of pixels, n wide
// from column `left`, upside down.
void TurnRows(RGBA* pixels, int w, int left, int n, int first, int count) {
  // The middle row of an odd count stays where it is: of 5 rows, 0 swaps with 4 and 1 with 3.
  for (int i = 0; i < count / 2; ++i) {
    RGBA* top = pixels + size_t(first + i) * size_t(w) + size_t(left);
    RGBA* bottom = pixels + size_t(first + count - 1 - i) * size_t(w) + size_t(left);
    std::swap_ranges(top, top + n, bottom);
  }
}

}  // namespace

bool Screen::Open(SDL_Window* window, int width, int height, const driver::Settings& settings) {
  // An earlier screen is released first, so a failure below leaves no screen at all rather than
  // the old one.
  Close();
  if (!window || width <= 0 || height <= 0) return false;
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
    // window_ is not set yet, so this frees the GL objects without touching the window's
    // full-screen state.
    Close();
    return false;
  }
  window_ = window;
  settings_ = settings;
  // The canvas has no pixels; it serves for the clip rectangle.
  clip_ = PixelCanvas(nullptr, width, height);
  fullscreen_ = driver::SizeWindow(window, width, height, settings);
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  SDL_ShowWindow(window);
  mouse_.Start(window, width, height);
  window_can_hold_ = WindowCanHold();
  // The order matters: Place works out the placement that WindowShowsScreen compares, and Bind
  // follows the direct_ it yields.
  Place();
  direct_ = WindowShowsScreen();
  Bind();
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

// True only if the picture fills the drawable pixel for pixel, with no scaling and no borders,
// since a plain swap can provide neither.
bool Screen::WindowShowsScreen() const {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return window_can_hold_ && dw == width() && dh == height() && in_drawable_.x == 0 &&
         in_drawable_.y == 0 && in_drawable_.width == width() && in_drawable_.height == height();
}

void Screen::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : fbo_); }

// Each object is checked before it goes, so this also works on a screen that is closed already or
// was only partly opened.
void Screen::Close() {
  mouse_.Stop();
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
  window_can_hold_ = direct_ = false;
  clip_ = PixelCanvas();
}

void Screen::SetClip(int x, int y, int w, int h) { clip_.SetClip(x, y, w, h); }

void Screen::Read(int x, int y, int w, int h, RGBA* out) const {
  if (w <= 0 || h <= 0) return;
  // Pixels of the request that lie off the screen keep this value.
  std::fill(out, out + size_t(w) * size_t(h), kTransparentBlack);
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + w, width());
  const int64_t y1 = std::min<int64_t>(int64_t(y) + h, height());
  if (x0 >= x1 || y0 >= y1) return;
  // These settings make GL write the visible part at its place in the w-wide block. With x = -2
  // and w = 10, two pixels are skipped in each row and at most eight are read.
  glPixelStorei(GL_PACK_ROW_LENGTH, w);
  glPixelStorei(GL_PACK_SKIP_PIXELS, int(x0 - x));
  glPixelStorei(GL_PACK_SKIP_ROWS, int(y0 - y));
  // In the window the block starts at the GL row of its lowest screen row: at height 480, rows 10
  // to 29 start at 450. They arrive bottom row first, which TurnRows then undoes.
  glReadPixels(int(x0), int(direct_ ? height() - y1 : y0), int(x1 - x0), int(y1 - y0), GL_RGBA,
               GL_UNSIGNED_BYTE, out);
  // Pack settings are global to the context, so they go back to their defaults for other reads.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  if (direct_) TurnRows(out, w, int(x0 - x), int(x1 - x0), int(y0 - y), int(y1 - y0));
}

// Texels whose pixels would lie off the screen are not written.
void Screen::CopyTo(const Texture& image, int x, int y) const {
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + image.width, width());
  const int64_t y1 = std::min<int64_t>(int64_t(y) + image.height, height());
  if (x0 >= x1 || y0 >= y1) return;
  glBindTexture(GL_TEXTURE_2D, image.id);
  if (!direct_) {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, image.x + int(x0 - x), image.y + int(y0 - y), int(x0),
                        int(y0), int(x1 - x0), int(y1 - y0));
    return;
  }
  // glCopyTexSubImage2D cannot reverse rows, so a bottom-up frame is copied one row at a time. At
  // height 480, screen row 0 is GL row 479.
  for (int64_t row = y0; row < y1; ++row)
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, image.x + int(x0 - x), image.y + int(row - y), int(x0),
                        height() - 1 - int(row), int(x1 - x0), 1);
}

void Screen::Present() {
  if (!fbo_) return;
  // The window may have been resized since the last frame, so the placement is worked out afresh.
  Place();
  if (direct_ && WindowShowsScreen()) {
    SDL_GL_SwapWindow(window_);
    return;
  }
  if (direct_) {  // the window changed: the frame moves to the frame buffer
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // The window is still bound for reading from Bind. The reversed target rows turn its bottom-up
    // picture into the frame buffer's order.
    glBlitFramebuffer(0, 0, width(), height(), 0, height(), width(), 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  const driver::Placement& p = in_drawable_;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only a window wider or taller than the picture has borders to blacken.
  if (p.x > 0 || p.y > 0 || p.width < dw || p.height < dh) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Screen row 0 goes to the top of the window, which is GL's highest row.
  const int top = dh - p.y;
  // The target's rows run downward to turn the picture over. In a drawable 600 high, with p.y = 60
  // and a picture 480 high, row 0 starts at 540 and the picture ends at 60.
  glBlitFramebuffer(0, 0, width(), height(), p.x, top, p.x + p.width, top - p.height,
                    GL_COLOR_BUFFER_BIT, settings_.filter ? GL_LINEAR : GL_NEAREST);
  SDL_GL_SwapWindow(window_);
  // The target changes only between frames, since a switch midway would split a frame across two
  // buffers. The row order may change with it, so FlipScreen flushes before this call and aims
  // again after it.
  direct_ = WindowShowsScreen();
  Bind();
}

// A refused switch leaves the screen usable, so it is not a failure that
// should end the game.
bool Screen::ToggleFullScreen() {
  if (!window_) return true;
  fullscreen_ = driver::SwitchFullScreen(window_, fullscreen_, "kestal_gl");
  // Updates the mouse mapping at once; where the frame is drawn stays as it is until Present.
  Place();
  return true;
}

// Window size and drawable size can differ on high-density displays: an 800 x 600 window may have
// 1600 x 1200 pixels. The mouse is placed by the former and the picture by the latter. A size of 0
// is raised to 1 before fitting.
void Screen::Place() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  mouse_.Place(driver::Fit(width(), height(), std::max(ww, 1), std::max(wh, 1)));
  in_drawable_ = driver::Fit(width(), height(), std::max(dw, 1), std::max(dh, 1));
}

}  // namespace kestal::gl
