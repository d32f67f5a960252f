"""The Quiet Bell recorded (-record) and replayed (-replay), headless: its main
path (tests/quietbell/mainpath.py) replays frame for frame under null.so and
standard32.so; a run recorded while its frames came late, so that the map
engine skipped drawing some, replays with the same skips on an idle machine;
and a change to one of its scripts stops the replay at the first frame that
shows it."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import games  # noqa: E402
import kestal  # noqa: E402
import mainpath  # noqa: E402

AUDIO = "[Audio]\nPreference=2\n"

# Every drawing of the map takes 25 ms: at 60 frames a second the map engine
# falls behind and skips drawing frames. F6 notes how many logical frames ran
# and how many were drawn.
LATE = r"""
EvaluateScript("watcher.js");
var Updated = 0, Drawn = 0;
var render = SetRenderScript, update = SetUpdateScript, watchedSetUp = SetUpMapEngine;
SetRenderScript = function(script) {
  render(script + "; Drawn++; var t = GetTime(); while (GetTime() - t < 25) {}");
};
SetUpdateScript = function(script) { update(script + "; Updated++"); };
SetUpMapEngine = function() {
  watchedSetUp();
  BindKey(KEY_F6, "Note('frames ' + Updated + ' drawn ' + Drawn)", "");
};
"""


def replay(test, base, driver, rec):
    kestal.write_tree(base.dir, {"engine.ini": AUDIO + "[Video]\nDriver=%s\n" % driver})
    code, out = base.run(["-replay", rec], timeout=120)
    test.assertEqual(code, 0, out)
    found = re.search(r"Replay matched the recording: (\d+) frames, (\d+) file writes", out)
    test.assertTrue(found, out)
    return int(found.group(1)), int(found.group(2))


def record(test, base, events):
    path = os.path.join(base.dir, "events.txt")
    with open(path, "w") as f:
        f.write(events.text())
    rec = os.path.join(base.dir, "play.krec")
    code, out = base.run(["-game", "quietbell", "-record", rec],
                         env=base.env(KESTAL_INPUT_FILE=path), timeout=300)
    test.assertEqual(code, 0, out)
    test.assertNotIn("error", out.lower(), out)
    return rec


class Recorded(unittest.TestCase):
    def test_main_path_replays_under_both_drivers(self):
        with games.Base() as base:
            kestal.use_input_driver(base.dir, AUDIO)
            root = mainpath.watched_game(base.dir)
            rec = record(self, base, mainpath.main_path())
            self.assertEqual([l.split(" ")[-1] for l in mainpath.seen(root)][-1], "Quit",
                             "the recorded run went the whole main path")
            counts = {d: replay(self, base, d, rec) for d in ("null.so", "standard32.so")}
            self.assertEqual(counts["null.so"], counts["standard32.so"])
            frames, writes = counts["null.so"]
            self.assertGreater(frames, 2000)
            self.assertGreater(writes, 10)

            # Speakers' names in grey: the title and the house's first box
            # are alike, the first box with a speaker is not: Wren's, which
            # the first Space (after the title's Return) opens in the next frame.
            opening = mainpath.Events()
            opening.press("Return")
            wren = opening.flip + 1
            ui = os.path.join(root, "scripts", "ui.js")
            with open(ui) as f:
                text = f.read()
            with open(ui, "w") as f:
                f.write(text.replace("DrawText(BOX_X, y, speaker, Ui.gold)",
                                     "DrawText(BOX_X, y, speaker, Ui.grey)"))
            code, out = base.run(["-replay", rec], timeout=120)
            self.assertEqual(code, 3, out)
            self.assertIn("the files of the game 'quietbell' differ", out)
            found = re.search(r"Replay differs from the recording at frame (\d+): "
                              r"the game drew something else", out)
            self.assertTrue(found, out)
            frame = int(found.group(1))
            self.assertEqual(frame, wren, out)
            pictures = [kestal.rgba_pixels(os.path.join(base.dir, "play-frame-%d.png" % n))
                        for n in (frame - 1, frame)]
            self.assertNotEqual(pictures[0], pictures[1])

    def test_late_frames_replay_with_their_skips(self):
        with games.Base() as base:
            kestal.use_input_driver(base.dir, AUDIO)
            root = mainpath.watched_game(base.dir)
            with open(os.path.join(root, "scripts", "late.js"), "w") as f:
                f.write(LATE)
            kgm = os.path.join(root, "game.kgm")
            with open(kgm) as f:
                text = f.read()
            with open(kgm, "w") as f:
                f.write(text.replace("script=watcher.js", "script=late.js"))
            events = mainpath.Events()
            events.lines.remove("1 key down F1")  # paced, as a player plays
            events.press("Return")
            events.press("Space")
            events.press("Space")
            events.press("F6", 3)
            events.hold("Up", 40)  # no box open: only the map engine draws
            events.press("F6", 3)
            events.quit()
            rec = record(self, base, events)
            noted = [line for line in mainpath.seen(root) if " frames " in line]
            self.assertEqual(len(noted), 2, mainpath.seen(root))
            (u0, d0), (u1, d1) = [map(int, re.search(r"frames (\d+) drawn (\d+)", line).groups())
                                  for line in noted]
            self.assertGreater(u1 - u0, d1 - d0, "the map engine skipped no frame")
            replay(self, base, "null.so", rec)


if __name__ == "__main__":
    unittest.main()
