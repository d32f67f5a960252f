"""A map's music heard through OpenAL's wave writer: a sound named by the map
plays (repeating) for as long as the map is open, a playlist's first entry
does the same, and a MIDI song plays from a packaged game. How long the map
was open is what the game's clock says (on a busy machine its 90 frames take
longer than their 1.5 s): the music lasts at least from the map's first
update to its close and at most from the MapEngine call to its return."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "audio"))
from mapgames import maps  # noqa: E402
import soundcheck  # noqa: E402
from test_sound_output import ONE_NOTE_MIDI  # noqa: E402

# The map stays open for 90 frames (1.5 s at best), then the game waits half
# a second.
BODY = """
  SetUpdateScript("if (++frames == 1) first = GetTime(); if (frames == 90) ExitMapEngine();");
  var called = GetTime();
  MapEngine("m.rmp", 60);
  var closed = GetTime();
  put("open", (closed - first) + " " + (closed - called));
  wait(500);
  finish();"""


class Music(unittest.TestCase):
    def play_map(self, music, files, pack=False):
        with soundcheck.Base() as base:
            for name, data in files.items():
                with open(base.sound(name), "wb") as f:
                    f.write(data)
            base.script("frames = 0;" + BODY)
            maps_dir = os.path.join(base.game, "maps")
            os.makedirs(maps_dir)
            with open(os.path.join(maps_dir, "m.rmp"), "wb") as f:
                f.write(maps.map_file([maps.Layer(2, 2)], music=music))
            out = base.play(args=base.pack()) if pack else base.play()
            results = base.results()
            self.assertIn("open", results, out)
            shortest, longest = (int(ms) / 1000 for ms in results["open"].split())
            return base.mix(), (shortest, longest)

    def test_sound_plays_while_the_map_is_open(self):
        for music in ["tone.wav", "list.m3u"]:
            with self.subTest(music=music), soundcheck.Base() as tone:
                soundcheck.sox_tone(tone.sound("tone.wav"), 1.0)
                with open(tone.sound("tone.wav"), "rb") as f:
                    wav = f.read()
                mix, (shortest, longest) = self.play_map(
                    music, {"tone.wav": wav, "list.m3u": b"#EXTM3U\r\ntone.wav\r\n"})
                (start, end), = mix.segments()
                # One second of tone, repeated, until the map closes.
                self.assertGreater(end - start, shortest - 0.12, (shortest, longest))
                self.assertLess(end - start, longest + 0.12, (shortest, longest))
                self.assertAlmostEqual(mix.frequency(start + 0.05, start + 0.95), 440, delta=3)
                self.assertAlmostEqual(mix.frequency(start + 1.05, end - 0.05), 440, delta=5)

    def test_midi_music_plays_from_a_package(self):
        mix, (shortest, longest) = self.play_map("note.mid", {"note.mid": ONE_NOTE_MIDI}, pack=True)
        segments = mix.segments(threshold=100)
        start, end = segments[0][0], segments[-1][1]
        self.assertAlmostEqual(mix.pitch(start + 0.05, start + 0.15, low=300), 440, delta=5)
        # The half-second song repeats until the map closes, and its last note
        # fades out.
        self.assertGreater(end - start, shortest - 0.3, (segments, shortest))
        self.assertLess(end - start, longest + 0.3, (segments, longest))


if __name__ == "__main__":
    unittest.main()
