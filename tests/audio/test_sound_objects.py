"""The sound objects' script methods on the silent devices (preference 2):
clamping, the MIDI side's fixed answers, clones sharing their streams, and
the script errors of LoadSound and the methods."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soundcheck  # noqa: E402
from test_sound_output import ONE_NOTE_MIDI  # noqa: E402

SILENT = "[Audio]\nPreference=2\n"


class SoundObjects(unittest.TestCase):
    def test_methods(self):
        with soundcheck.Base() as base:
            base.engine_ini(SILENT)
            soundcheck.sox_tone(base.sound("tone.wav"), 1.0)
            with open(base.sound("note.mid"), "wb") as f:
                f.write(ONE_NOTE_MIDI)
            base.script("""
              var s = LoadSound("tone.wav", false);
              s.setVolume(300); put("volume-300", s.getVolume());
              s.setVolume(-5); put("volume-5", s.getVolume());
              s.setVolume(128); put("volume128", s.getVolume());
              s.setPan(-255); put("pan-255", s.getPan());
              s.setPan(77); put("pan77", s.getPan());
              s.setPitch(1.5); put("pitch", s.getPitch());
              put("seekable", s.isSeekable()); put("length", s.getLength());
              s.setPosition(22050); put("position", s.getPosition());
              var c = s.clone();
              c.play(true); put("clone-plays-original", s.isPlaying());
              put("clone-shares-volume", c.getVolume());
              s.stop(); put("stopped", c.isPlaying() + " " + c.getPosition());
              var m = LoadSound("note.mid");
              m.setVolume(10); m.setPan(100); m.setPitch(2);
              put("midi", [m.getVolume(), m.getPan(), m.getPitch(), m.isSeekable(),
                           m.getLength()].join(","));
              m.play(false); put("midi-playing", m.isPlaying());
              m.pause(); put("midi-paused", m.isPlaying() + " " + m.getPosition());
              put("play-length", s.play.length + "," + s.getVolume.length + "," +
                  LoadSound.length);
              finish();""")
            base.play(drivers="null")
            self.assertEqual(base.results(), {
                "volume-300": "255", "volume-5": "0", "volume128": "128",
                "pan-255": "-255", "pan77": "77", "pitch": "1.5",
                "seekable": "true", "length": "44100", "position": "22050",
                "clone-plays-original": "true", "clone-shares-volume": "128",
                "stopped": "false 0",
                "midi": "255,0,1,true,500", "midi-playing": "true", "midi-paused": "false 0",
                "play-length": "1,0,2",
            })

    def test_script_errors(self):
        cases = [
            ('LoadSound();', "LoadSound called with less than 1 parameters"),
            ('LoadSound("../../x.wav");', "Invalid filename: '../../x.wav'"),
            ('LoadSound("/common/tone.wav");', "Could not load sound '/common/tone.wav'"),
            ('LoadSound("tone.wav").play();', "ksSoundPlay called with less than 1 parameters"),
            ('var s = LoadSound("tone.wav"); s.setVolume.call(GetSystemFont(), 3);',
             "ksSoundSetVolume called on invalid object"),
            ('LoadSound("tone.WAV");', "Could not load sound 'tone.WAV'"),
        ]
        for script, message in cases:
            with self.subTest(script=script), soundcheck.Base() as base:
                base.engine_ini(SILENT)
                soundcheck.sox_tone(base.sound("tone.wav"), 0.2)
                os.makedirs(os.path.join(base.dir, "common"))
                soundcheck.sox_tone(os.path.join(base.dir, "common", "tone.wav"), 0.2)
                base.script(script + "\nfinish();")
                out, alive = base.play_until(message, drivers="null")
                self.assertIn(message, out)
                self.assertTrue(alive)


if __name__ == "__main__":
    unittest.main()
