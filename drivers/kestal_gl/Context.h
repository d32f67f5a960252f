// The driver's OpenGL context. It asks SDL for an OpenGL 3.3 core context
// before the window is made, makes that context in the engine's window when
// the driver is loaded and keeps it until the driver is unloaded, so images
// (textures) outlive changes of screen mode. 3.3 core is the least that has
// everything the driver draws with: integer shader arithmetic for the exact
// gradient and span rules, instanced drawing, and dual-source blending for
// the blend rules that weigh colour and alpha apart. Functions are loaded by
// libepoxy.
#pragma once

struct SDL_Window;

namespace kestal::gl {

// Sets SDL's GL attributes; returns the window flags the driver needs.
unsigned PrepareWindowFlags();
// Whether the window system leaves the alpha of the window's buffer unseen.
bool WindowAlphaHidden();

// Makes the context current in `window`; false with the reason on standard
// error when the machine has no usable OpenGL 3.3.
bool OpenContext(SDL_Window* window);
void CloseContext();

SDL_Window* ContextWindow();  // null without a context

}  // namespace kestal::gl
