// Sound effects, each loaded once and played from the start, and the title's
// music. MIDI plays only from a game on disk: from a package the title plays
// the village's module instead (and the elder's house, whose playlist names
// the MIDI song, stays silent).

var Sounds = {};

function Sfx(name) {
  if (!(name in Sounds)) Sounds[name] = LoadSound(name + ".wav", false);
  Sounds[name].stop();
  Sounds[name].play(false);
}

function MidiOnDisk(name) {
  return GetFileList("sounds").indexOf(name) >= 0;
}

var Music = null;

function PlayTitleMusic() {
  if (!Music) Music = LoadSound(MidiOnDisk("theme.mid") ? "theme.mid" : "village.mod");
  if (!Music.isPlaying()) Music.play(true);
}

function StopTitleMusic() {
  if (Music) Music.stop();
}
