// The keys and joystick buttons that the game's own screens (title, boxes,
// menus) read. Each action is down while any of its keys or buttons is, and
// pressed once, in the frame it goes down. A screen settles the controls when
// it opens, so a key still held from before never counts as a press there.
//
// F1 switches frame pacing off and on, as it does in the map engine: the
// game's screens then flip as fast as they can.

var Controls = {
  keys: {up: [KEY_UP], down: [KEY_DOWN], left: [KEY_LEFT], right: [KEY_RIGHT],
         confirm: [KEY_SPACE, KEY_ENTER], back: [KEY_ESCAPE], pace: [KEY_F1]},
  buttons: {confirm: 0, back: 1},
  now: {},
  before: {},
  fast: false,
  talkHeld: false,
  talkUp: 0
};

var FRAME_RATE = 60;

function ActionDown(action) {
  var keys = Controls.keys[action];
  for (var i = 0; i < keys.length; i++)
    if (IsKeyPressed(keys[i])) return true;
  if (GetNumJoysticks() == 0) return false;
  if (action in Controls.buttons) return IsJoystickButtonPressed(0, Controls.buttons[action]);
  if (action == "up") return GetJoystickY(0) < -0.5;
  if (action == "down") return GetJoystickY(0) > 0.5;
  if (action == "left") return GetJoystickX(0) < -0.5;
  if (action == "right") return GetJoystickX(0) > 0.5;
  return false;
}

// Reads every action once; called once a frame.
function ReadControls() {
  for (var action in Controls.keys) {
    Controls.before[action] = Controls.now[action];
    Controls.now[action] = ActionDown(action);
  }
  while (AreKeysLeft()) GetKey();  // the screens read states, not typed keys
  if (Pressed("pace")) {
    Controls.fast = !Controls.fast;
    Pace();
  }
}

function Pressed(action) {
  return Controls.now[action] && !Controls.before[action];
}

function Held(action) {
  return Controls.now[action];
}

function Pace() {
  SetFrameRate(Controls.fast ? 0 : FRAME_RATE);
}

// A screen opens: what is held now is not a press, and the frame schedule
// starts afresh (it may have stood still while the map engine ran).
function SettleControls() {
  ReadControls();
  for (var action in Controls.keys) Controls.before[action] = Controls.now[action];
  Pace();
}

// A screen closes inside the map engine. A talk key still held would make the
// player talk to whoever stands in front in the next frames, so talking waits
// until it is let go (ReleaseTalk, in the update script, gives it back).
function HoldTalk() {
  if (IsMapEngineRunning() && TalkKeyDown()) StopTalk();
}

// Also when the map engine starts: it keeps the key states of its last run,
// so a talk key held when that one ended would talk at once.
function StopTalk() {
  Controls.talkHeld = true;
  Controls.talkUp = 0;
  SetTalkActivationKey(-1);
  SetTalkActivationButton(-1);
}

function TalkKeyDown() {
  return IsKeyPressed(KEY_SPACE) || (GetNumJoysticks() > 0 && IsJoystickButtonPressed(0, 0));
}

// Talking looks at the key states of the input step before the last one, so
// the key has to be up in two updates in a row before talking comes back.
function ReleaseTalk() {
  if (!Controls.talkHeld) return;
  Controls.talkUp = TalkKeyDown() ? 0 : Controls.talkUp + 1;
  if (Controls.talkUp < 2) return;
  Controls.talkHeld = false;
  SetTalkActivationKey(KEY_SPACE);
  SetTalkActivationButton(0);
}

// One frame of a game screen: shows it, then reads the controls.
function Frame() {
  FlipScreen();
  ReadControls();
}

// In the map engine's update script: F1 there switches the map engine's
// pacing, and the game's screens follow it.
function TrackPace() {
  var down = IsKeyPressed(KEY_F1);
  if (down && !Controls.now.pace) Controls.fast = !Controls.fast;
  Controls.now.pace = down;
}
