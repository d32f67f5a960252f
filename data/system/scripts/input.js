// Input edges: keys and joystick buttons read once a frame, so that a game's
// screens can ask what went down or up in this frame, what is held, and what
// repeats while held. Needs nothing else of the toolkit; screen.js calls
// Input.update() after every FlipScreen.
//
// An action is a name for several keys and buttons of joystick 0 (and for the
// directions, the stick); the six below are defined from the start, and a
// game redefines or adds its own with Input.define. Every query takes an
// action's name or a single KEY_* code. A key asked about for the first time
// starts being watched: what is held then is not a press.
//
// Input.settle() makes everything held now count as held from before (a
// screen that opens calls it, so a key still down from the last one is not
// a press there). Input.consume(name) uses up the current press: the action
// reads as up until it is let go, and Input.onConsume(key) is told of each
// of its keys, so that the map engine can be told too.
//
// Top-level names are var, so that EvaluateSystemScript may load the file
// again.

var Input = {
  actions: {
    up: {keys: [KEY_UP], axis: ["y", -1]},
    down: {keys: [KEY_DOWN], axis: ["y", 1]},
    left: {keys: [KEY_LEFT], axis: ["x", -1]},
    right: {keys: [KEY_RIGHT], axis: ["x", 1]},
    confirm: {keys: [KEY_SPACE, KEY_ENTER], buttons: [0]},
    back: {keys: [KEY_ESCAPE], buttons: [1]},
  },
  repeatDelay: 24,     // frames held before a held action repeats
  repeatInterval: 6,   // frames between repeats
  onConsume: (key) => {},
  states: {},          // by action name or key code: {now, before, frames, used}

  // keys: KEY_* codes; buttons: joystick 0's; axis: ["x" or "y", -1 or 1].
  define(name, {keys = [], buttons = [], axis = null} = {}) {
    this.actions[name] = {keys, buttons, axis};
    delete this.states[name];
  },

  down(name) {
    const action = typeof name === "number" ? {keys: [name]} : this.actions[name];
    if (!action) throw new Error(`Input: no action named '${name}'`);
    if (action.keys.some((key) => IsKeyPressed(key))) return true;
    if (GetNumJoysticks() === 0) return false;
    if ((action.buttons || []).some((button) => IsJoystickButtonPressed(0, button))) return true;
    if (!action.axis) return false;
    const [axis, sign] = action.axis;
    return sign * (axis === "x" ? GetJoystickX(0) : GetJoystickY(0)) > 0.5;
  },

  state(name) {
    let state = this.states[name];
    if (!state) {
      const now = this.down(name);
      state = this.states[name] = {now, before: now, frames: 0, used: false};
    }
    return state;
  },

  // Once a frame: the new state of everything watched.
  update() {
    IsAnyKeyPressed();  // the window's events, even while nothing is watched
    for (const name of Object.keys(this.states)) {
      const state = this.states[name];
      state.before = state.now;
      state.now = this.down(isNaN(name) ? name : Number(name));
      state.frames = state.now ? state.frames + 1 : 0;
      if (!state.now) state.used = false;
    }
  },

  settle() {
    this.update();
    for (const state of Object.values(this.states)) state.before = state.now;
  },

  held(name) {
    const state = this.state(name);
    return state.now && !state.used;
  },

  pressed(name) {
    const state = this.state(name);
    return state.now && !state.before && !state.used;
  },

  released(name) {
    const state = this.state(name);
    return !state.now && state.before;
  },

  // Pressed, or held past the delay, once every interval frames.
  repeated(name) {
    if (this.pressed(name)) return true;
    const state = this.state(name), held = state.frames - 1 - this.repeatDelay;
    return this.held(name) && held >= 0 && held % this.repeatInterval === 0;
  },

  consume(name) {
    this.state(name).used = true;
    const keys = typeof name === "number" ? [name] : this.actions[name].keys;
    for (const key of keys) this.onConsume(key);
  },
};
