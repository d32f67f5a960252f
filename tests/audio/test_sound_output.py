"""Games played by the real engine produce the sound they ask for: OpenAL's
wave back end records the mix, and the recording is measured."""
import math
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soundcheck  # noqa: E402
from make_module import module_bytes  # noqa: E402

# One note (A4) held for 480 ticks at 120 beats per minute: 500 ms.
ONE_NOTE_MIDI = (b"MThd" + bytes([0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0]) +
                 b"MTrk" + bytes([0, 0, 0, 16]) +
                 bytes([0x00, 0xC0, 0, 0x00, 0x90, 69, 110, 0x83, 0x60, 0x80, 69, 0,
                        0x00, 0xFF, 0x2F, 0x00]))


class SoundControls(unittest.TestCase):
    def test_volume_pan_and_pitch(self):
        with soundcheck.Base() as base:
            soundcheck.sox_tone(base.sound("tone.wav"), 4.0)
            base.script("""
              var s = LoadSound("tone.wav");
              s.play(false);
              wait(600); s.setVolume(128);
              wait(600); s.setVolume(255); s.setPan(-255);
              wait(600); s.setPan(0); s.setPitch(2);
              wait(600); s.stop();
              put("volume", s.getVolume()); put("pan", s.getPan()); put("pitch", s.getPitch());
              finish();""")
            base.play()
            mix = base.mix()
            t0 = mix.segments()[0][0]
            full = (t0 + 0.15, t0 + 0.5)
            half = (t0 + 0.75, t0 + 1.1)
            panned = (t0 + 1.35, t0 + 1.7)
            fast = (t0 + 1.95, t0 + 2.3)
            self.assertAlmostEqual(mix.frequency(*full), 440, delta=3)
            self.assertAlmostEqual(mix.rms(*full, "left"), mix.rms(*full, "right"), delta=2)
            level = 20 * math.log10(mix.rms(*half) / mix.rms(*full))
            self.assertAlmostEqual(level, 20 * math.log10(128 / 255), delta=1.0)
            self.assertLessEqual(mix.peak(*panned, "right"), 1)
            self.assertAlmostEqual(mix.rms(*panned, "left") / mix.rms(*full), 1.0, delta=0.1)
            self.assertAlmostEqual(mix.frequency(*fast), 880, delta=6)
            self.assertEqual(base.results(), {"volume": "255", "pan": "0", "pitch": "2"})

    def test_stop_restarts_and_pause_continues(self):
        with soundcheck.Base() as base:
            soundcheck.sox_tone(base.sound("tone.wav"), 1.0)
            base.script("""
              var s = LoadSound("tone.wav");
              s.play(false); wait(300); s.stop(); put("stopped", s.getPosition());
              wait(300); s.play(false); wait(1300);
              s.play(false); wait(300); s.pause(); var p = s.getPosition();
              wait(300); put("paused", p > 10000 && s.getPosition() == p);
              s.play(false); wait(1000);
              put("playing", s.isPlaying());
              finish();""")
            base.play()
            lengths = [end - start for start, end in base.mix().segments()]
            self.assertEqual(len(lengths), 4, lengths)
            for got, want in zip(lengths, [0.3, 1.0, 0.3, 0.7]):
                self.assertAlmostEqual(got, want, delta=0.1, msg=lengths)
            self.assertEqual(base.results(), {"stopped": "0", "paused": "true", "playing": "false"})


class Formats(unittest.TestCase):
    def test_every_encoder_gives_the_same_length_and_modules_play(self):
        with soundcheck.Base() as base:
            wav = base.sound("tone.wav")
            soundcheck.sox_tone(wav, 1.0)
            subprocess.run(["flac", "-s", "-o", base.sound("tone.flac"), wav], check=True)
            subprocess.run(["oggenc", "-Q", "-o", base.sound("tone.ogg"), wav], check=True)
            subprocess.run(["lame", "--quiet", wav, base.sound("tone.mp3")], check=True)
            subprocess.run(["sox", wav, base.sound("tone.aiff")], check=True)
            with open(base.sound("tone.mod"), "wb") as f:
                f.write(module_bytes())
            base.script("""
              var names = ["tone.wav", "tone.aiff", "tone.flac", "tone.ogg", "tone.mp3"];
              for (var i = 0; i < names.length; ++i) {
                put(names[i], LoadSound(names[i], true).getLength() + "/" +
                    LoadSound(names[i], false).getLength());
              }
              var m = LoadSound("tone.mod");
              put("module", m.getLength());
              m.play(false); wait(2300);
              put("module-playing", m.isPlaying());
              finish();""")
            base.play()
            results = base.results()
            for name in ["tone.wav", "tone.aiff", "tone.flac", "tone.ogg", "tone.mp3"]:
                self.assertEqual(results[name], "44100/44100", name)
            self.assertAlmostEqual(int(results["module"]) / 44100, 1.92, delta=0.01)
            self.assertEqual(results["module-playing"], "false")
            segments = base.mix().segments()
            self.assertEqual(len(segments), 1, segments)
            self.assertAlmostEqual(segments[0][1] - segments[0][0], 1.92, delta=0.06)

    def test_midi_sounds_through_the_synthesiser(self):
        with soundcheck.Base() as base:
            with open(base.sound("note.mid"), "wb") as f:
                f.write(ONE_NOTE_MIDI)
            base.script("""
              var m = LoadSound("note.mid");
              put("length", m.getLength()); put("volume", m.getVolume());
              m.setVolume(10); put("after", m.getVolume());
              m.play(false); wait(2000);
              put("playing", m.isPlaying());
              finish();""")
            base.play()
            results = base.results()
            self.assertAlmostEqual(int(results["length"]), 500, delta=10)
            self.assertEqual((results["volume"], results["after"], results["playing"]),
                             ("255", "255", "false"))
            mix = base.mix()
            start, end = mix.segments(threshold=100)[0]
            # A4 from the General MIDI piano, held for the note's half second.
            self.assertGreater(end - start, 0.45)
            self.assertAlmostEqual(mix.pitch(start + 0.05, start + 0.15, low=300), 440, delta=5)


class Packages(unittest.TestCase):
    def test_package_game_streams_sounds_and_plays_midi_from_memory(self):
        with soundcheck.Base() as base:
            soundcheck.sox_tone(base.sound("tone.wav"), 1.0)
            with open(base.sound("note.mid"), "wb") as f:
                f.write(ONE_NOTE_MIDI)
            base.script("""
              var s = LoadSound("tone.wav");
              s.play(false);
              // The game goes on reading the package while the sound streams.
              var t = GetTime();
              while (GetTime() - t < 1200) LoadSound("tone.wav", false);
              put("length", s.getLength());
              var m = LoadSound("note.mid");
              put("midi", m.getLength());
              m.play(false); wait(1000);
              finish();""")
            base.play(args=base.pack())
            results = base.results()
            self.assertEqual(results["length"], "44100")
            self.assertAlmostEqual(int(results["midi"]), 500, delta=10)
            mix = base.mix()
            (start, end), (note, _) = mix.segments(threshold=100)
            self.assertAlmostEqual(end - start, 1.0, delta=0.03)
            self.assertAlmostEqual(mix.frequency(start + 0.05, end - 0.05), 440, delta=3)
            self.assertGreater(note, end)
            self.assertAlmostEqual(mix.pitch(note + 0.05, note + 0.15, low=300), 440, delta=5)


class Devices(unittest.TestCase):
    def test_no_sound_card_gives_the_silent_device(self):
        with soundcheck.Base() as base:
            soundcheck.sox_tone(base.sound("tone.wav"), 1.0)
            base.script("""
              var s = LoadSound("tone.wav");
              s.play(false); wait(200);
              put("playing", s.isPlaying()); put("moved", s.getPosition() > 4410);
              finish();""")
            base.play(drivers="no-such-backend")
            self.assertEqual(base.results(), {"playing": "true", "moved": "true"})
            self.assertFalse(os.path.exists(base.output))

    def test_audio_failures_end_start_up(self):
        cases = [("[Audio]\nPreference=3\n", "null"),
                 ("[Audio]\nPreference=1\nDriver=winmm\n", "no-such-backend")]
        for ini, drivers in cases:
            with self.subTest(ini=ini), soundcheck.Base() as base:
                base.script("finish();")
                base.engine_ini(ini)
                out = base.play(drivers=drivers)
                self.assertIn("Error: Could not initialize audio subsystem", out)
                self.assertFalse(os.path.exists(os.path.join(base.game, "other")))

    def test_unloadable_sounds_are_script_errors(self):
        cases = {"missing.wav": None, "garbage.ogg": bytes(range(256)) * 20,
                 "empty.wav": b"", "fake.mid": b"not a midi file"}
        for name, content in cases.items():
            with self.subTest(name=name), soundcheck.Base() as base:
                if content is not None:
                    with open(base.sound(name), "wb") as f:
                        f.write(content)
                base.script('LoadSound("%s"); finish();' % name)
                message = "Could not load sound '%s'" % name
                out, alive = base.play_until(message, drivers="null")
                self.assertIn(message, out)
                self.assertTrue(alive, "the engine ended instead of showing the error")


if __name__ == "__main__":
    unittest.main()
