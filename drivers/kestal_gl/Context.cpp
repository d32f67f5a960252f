#include "drivers/kestal_gl/Context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

namespace kestal::gl {
namespace {

SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;

bool Refuse(const char* what, const char* why) {
  // Printed before closing, since `why` may point at text that SDL or the context holds.
  std::fprintf(stderr, "kestal_gl: %s: %s\n", what, why);
  CloseContext();
  return false;
}

}  // namespace

// X11 (whose default visuals have no alpha) and no display at all.
bool WindowAlphaHidden() {
  const char* video = SDL_GetCurrentVideoDriver();
  return video && (std::strcmp(video, "x11") == 0 || std::strcmp(video, "offscreen") == 0);
}

unsigned PrepareWindowFlags() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Where the window system hides alpha, the window's buffer gets alpha and
  // depth, so that the screen can be drawn straight into it; elsewhere the
  // screen is drawn into a frame buffer of the driver's own and the window
  // needs neither.
  const bool hidden = WindowAlphaHidden();
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, hidden ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, hidden ? 8 : 0);
  return SDL_WINDOW_OPENGL;
}

bool OpenContext(SDL_Window* window) {
  CloseContext();
  if (!window) return Refuse("no window", "the engine gave none");
  if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
    return Refuse("no OpenGL window", "the window lacks SDL_WINDOW_OPENGL");
  g_context = SDL_GL_CreateContext(window);
  if (!g_context) return Refuse("no OpenGL 3.3 core context", SDL_GetError());
  // Set once a context exists, so that ContextWindow stays null without one.
  g_window = window;
  if (SDL_GL_MakeCurrent(window, g_context) != 0)
    return Refuse("the OpenGL context cannot be made current", SDL_GetError());
  // epoxy_gl_version gives ten times the major version plus the minor, 33 for 3.3, and needs a
  // current context to ask.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    const GLubyte* version = glGetString(GL_VERSION);
    return Refuse("OpenGL 3.3 is needed, the context has",
                  version ? reinterpret_cast<const char*>(version) : "none");
  }
  return true;
}

void CloseContext() {
  if (g_context) SDL_GL_DeleteContext(g_context);
  g_context = nullptr;
  g_window = nullptr;
}

SDL_Window* ContextWindow() { return g_window; }

}  // namespace kestal::gl
