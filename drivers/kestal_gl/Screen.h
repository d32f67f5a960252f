// The screen, drawn into one of two places: straight into the window's back
// buffer when the window shows the screen pixel for pixel and its buffer has
// alpha and depth the window system does not show, or else a frame buffer of
// the screen's size (RGBA colour and a depth buffer) that each flip copies
// into the window integer-scaled as kestal_gl.ini says (Scale, Fullscreen,
// Filter, VSync, the keys of standard32.ini). Drawing into the window saves
// that copy, which on a software rasteriser costs a pass over every pixel.
// In the frame buffer screen row y is GL's row y; in the window GL's rows
// run from the bottom, so there the drawing and reading turn the rows over
// (flipped()). Where the screen is drawn is chosen again after each flip,
// as the window may have changed size. The screen keeps its clip rectangle,
// and mouse events reach the engine in screen pixels.
#pragma once

#include <epoxy/gl.h>

#include "drivers/kestal_gl/Painter.h"
#include "drivers/ScreenWindow.h"
#include "drivers/WindowSettings.h"
#include "graphics/blend/PixelCanvas.h"

struct SDL_Window;

namespace kestal::gl {

class Screen {
 public:
  bool Open(SDL_Window* window, int width, int height, const driver::Settings& settings);
  void Close();
  bool open() const { return fbo_ != 0; }
  int width() const { return clip_.width; }
  int height() const { return clip_.height; }

  // The clip rectangle, kept by the software canvas's rules. 2D drawing is
  // cut to it before it is queued; 3D drawing is cut by the scissor test.
  void SetClip(int x, int y, int w, int h);
  void GetClip(int* x, int* y, int* w, int* h) const { clip_.GetClip(x, y, w, h); }
  const ClipRect& clip() const { return clip_.clip; }

  // The w x h pixels at (x, y), rows from the top; pixels outside the
  // screen are transparent black.
  void Read(int x, int y, int w, int h, RGBA* out) const;
  // The same into the texels of `image`, which are transparent black.
  void CopyTo(const Texture& image, int x, int y) const;
  // Shows the frame, then binds where the next is drawn.
  void Present();
  bool ToggleFullScreen();
  // Whether drawing goes into the window, whose rows run bottom-up.
  bool flipped() const { return direct_; }

 private:
  void Place();
  bool WindowShowsScreen() const;
  void Bind() const;

  SDL_Window* window_ = nullptr;
  PixelCanvas clip_;  // no pixels: only the size and clip rectangle
  driver::Settings settings_;
  GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
  driver::Placement in_drawable_;  // in drawable pixels, which may outnumber the window's
  driver::MouseMapping mouse_;
  bool fullscreen_ = false;
  bool window_can_hold_ = false;  // the window's buffer has hidden alpha and depth
  bool direct_ = false;           // drawing into the window's back buffer
};

}  // namespace kestal::gl
