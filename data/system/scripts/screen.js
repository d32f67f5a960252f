// The frame of a toolkit screen (a dialogue box, a menu, a fade): what is
// drawn behind it, and one frame shown. Needs input.js.
//
// Behind a screen: the map, while the map engine runs (a screen opened from
// a map script stands over the frozen world); otherwise Screen.backdrop, a
// function the game sets to draw its title or other backdrop, or black.

RequireSystemScript("input.js");

var Screen = {
  backdrop: null,

  drawBackdrop() {
    if (IsMapEngineRunning()) RenderMap();
    else if (this.backdrop) this.backdrop();
  },

  // Shows the frame, then reads the input for the next one.
  frame() {
    FlipScreen();
    Input.update();
  },
};
