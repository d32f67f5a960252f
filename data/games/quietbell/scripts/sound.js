// Sound effects, each loaded once and played from the start, and the title's
// music, the MIDI song.

var Sounds = {};

function Sfx(name) {
  if (!(name in Sounds)) Sounds[name] = LoadSound(name + ".wav", false);
  Sounds[name].stop();
  Sounds[name].play(false);
}

var Music = null;

function PlayTitleMusic() {
  if (!Music) Music = LoadSound("theme.mid");
  if (!Music.isPlaying()) Music.play(true);
}

function StopTitleMusic() {
  if (Music) Music.stop();
}
