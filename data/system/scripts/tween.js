// Tweens and fades. A tween runs a number from one value to another over a
// number of frames, shaped by an easing; Fade.out and Fade.in cover the
// screen with a colour and take it away again, a frame at a time, over the
// backdrop of screen.js. Inside the map engine, SetColorMask fades the map
// without stopping it.

RequireSystemScript("screen.js");

var Easing = {
  linear: (t) => t,
  easeIn: (t) => t * t,
  easeOut: (t) => t * (2 - t),
  easeInOut: (t) => (t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t)),
};

var Tween = class {
  constructor(from, to, frames, easing = Easing.linear) {
    Object.assign(this, {from, to, frames: Math.max(0, frames), easing, frame: 0});
  }

  get value() {
    const t = this.frames === 0 ? 1 : this.frame / this.frames;
    return this.from + (this.to - this.from) * this.easing(t);
  }

  get done() {
    return this.frame >= this.frames;
  }

  // One frame on; returns the new value.
  step() {
    if (!this.done) this.frame++;
    return this.value;
  }
};

var Fade = {
  // Covers the screen with the colour over frames; draw (or the backdrop)
  // paints what is under it each frame. The last frame shown is covered.
  out(frames, color = CreateColor(0, 0, 0), draw = null) {
    this.run(new Tween(0, color.alpha, frames), color, draw);
  },

  in(frames, color = CreateColor(0, 0, 0), draw = null) {
    this.run(new Tween(color.alpha, 0, frames), color, draw);
  },

  run(tween, color, draw) {
    do {
      tween.step();
      if (draw) draw();
      else Screen.drawBackdrop();
      ApplyColorMask(CreateColor(color.red, color.green, color.blue, Math.round(tween.value)));
      Screen.frame();
    } while (!tween.done);
  },
};
