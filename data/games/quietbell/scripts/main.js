// The Quiet Bell: a short game of Kestal. Mossford's bell has lost its
// clapper; Wren borrows a lantern, finds the clapper in the jackdaw's cave
// and brings it back before dusk.
//
// The title screen starts a game or continues a saved one; the game itself
// runs in the map engine until the player quits to the title or the bell
// rings again.

RequireScript("plan.js");  // written by the build from the maps' plans
RequireScript("controls.js");
RequireScript("sound.js");
RequireScript("ui.js");
RequireScript("state.js");
RequireScript("people.js");
RequireScript("talk.js");
RequireScript("world.js");
RequireScript("menus.js");

function SetUpMapEngine() {
  CreateWren();
  StopTalk();  // until the talk key is seen up: Space, or joystick button 0
  SetTalkDistance(8);
  BindKey(KEY_ESCAPE, "Pause()", "");
  BindJoystickButton(0, 1, "Pause()", "");
  SetUpdateScript("Tick()");
}

// The map engine's update script, once a logical frame.
function Tick() {
  TrackPace();
  ReleaseTalk();
}

function Play(place) {
  StopTitleMusic();
  SetUpMapEngine();
  Game.ended = false;
  GoTo(place.map, place.x, place.y, place.direction);
  DestroyPerson("wren");
  if (Game.ended) TheEnd();
}

function game() {
  for (var place = TitleMenu(); place; place = TitleMenu()) Play(place);
}
