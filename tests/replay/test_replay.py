"""Recorded runs replayed (-record, -replay) and plain-text input scripts,
with the real engine on real game directories, headless.

A small game moves a square by the arrow keys at a paced 60 frames a second,
reads the clock, Math.random and Date, lists its save files and writes a save
file when Escape is pressed. Its recording replays frame for frame under
standard32.so and null.so; a recording made while frames were being skipped
replays with the same skips; a change to its script stops the replay at the
first frame that differs and names it; damaged recordings are refused before
anything runs. Plain-text input scripts pass, fail and time out with their
exit codes."""
import os
import re
import socket
import struct
import sys
import threading
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import games  # noqa: E402
import kestal  # noqa: E402

GAME = r"""
function game() {
  SetFrameRate(60);
  var x = 10, late = %d, stamp = Date.now(), luck = Math.random(), listed = GetFileList().length;
  while (true) {
    while (AreKeysLeft())
      if (GetKey() == KEY_ESCAPE) {
        var f = OpenFile("run.sav");
        f.write("x", x); f.write("luck", luck); f.write("stamp", stamp); f.write("listed", listed);
        f.write("time", GetTime() %% 100000);
        f.close();
        return;
      }
    if (IsKeyPressed(KEY_RIGHT)) x += 2;
    if (late) { var t = GetTime(); while (GetTime() - t < late) {} }
    Rectangle(x, 100, 20, 20, CreateColor(255, 255, 255));
    FlipScreen();
  }
}
"""

EVENTS = "5 key down Right;30 key up Right;40 key down Escape;42 key up Escape"


def driver(base, name):
    kestal.write_tree(base.dir, {"engine.ini": "[Video]\nDriver=%s\n" % name})


def save(root, name="run.sav"):
    with open(os.path.join(root, "save", name)) as f:
        return f.read()


class Recorded(unittest.TestCase):
    def record(self, base, late=0):
        root = base.add_game("g", GAME % late, prelude=False)
        kestal.use_input_driver(base.dir)
        rec = os.path.join(base.dir, "play.krec")
        code, out = base.run(["-game", "g", "-record", rec], env=base.env(KESTAL_INPUT_EVENTS=EVENTS))
        self.assertEqual(code, 0, out)
        return root, rec

    def test_replays_under_both_drivers(self):
        with games.Base() as base:
            root, rec = self.record(base)
            written = save(root)
            os.remove(os.path.join(root, "save", "run.sav"))
            for name in ("input.so", "standard32.so", "null.so"):
                driver(base, name)
                code, out = base.run(["-replay", rec])
                self.assertEqual(code, 0, out)
                self.assertRegex(out, r"Replay matched the recording: \d+ frames, 1 file writes", out)
            self.assertFalse(os.path.exists(os.path.join(root, "save", "run.sav")),
                             "a replay checks the writes, it does not make them")
            self.assertIn("x=60", written)

    def test_late_frames_are_skipped_alike(self):
        with games.Base() as base:
            root, rec = self.record(base, late=25)  # each frame takes longer than 1/60 s
            driver(base, "null.so")
            code, out = base.run(["-replay", rec])
            self.assertEqual(code, 0, out)
            frames = int(re.search(r"matched the recording: (\d+) frames", out).group(1))
            self.assertGreaterEqual(frames, 40)

    def test_a_changed_script_stops_at_its_first_frame(self):
        with games.Base() as base:
            root, rec = self.record(base)
            main = os.path.join(root, "scripts", "main.js")
            with open(main) as f:
                text = f.read()
            with open(main, "w") as f:
                f.write(text.replace("x += 2", "x += 3"))
            code, out = base.run(["-replay", rec])
            self.assertEqual(code, 3, out)
            self.assertIn("the files of the game 'g' differ", out)
            # Right comes after the 5th flip: the 6th frame is the first drawn otherwise.
            self.assertIn("Replay differs from the recording at frame 6: the game drew something else",
                          out)
            for frame in (5, 6):
                picture = os.path.join(base.dir, "play-frame-%d.png" % frame)
                self.assertEqual(kestal.picture_size(picture), (320, 240))
            self.assertNotEqual(kestal.rgba_pixels(os.path.join(base.dir, "play-frame-5.png")),
                                kestal.rgba_pixels(os.path.join(base.dir, "play-frame-6.png")))

    def test_until_hands_the_run_over(self):
        with games.Base() as base:
            root, rec = self.record(base)
            # input.so's events come live once the replay has handed over.
            code, out = base.run(["-replay", rec, "--until", "20"],
                                 env=base.env(KESTAL_INPUT_EVENTS="25 key down Escape"))
            self.assertEqual(code, 0, out)
            self.assertIn("Replay stopped at frame 20", out)
            self.assertTrue(os.path.exists(os.path.join(base.dir, "play-frame-20.png")))


# Connects to a peer, takes what it sends, answers and saves what came: the
# replay has no peer, so what it saves comes from the recording.
NET_GAME = r"""
function game() {
  var name = GetLocalName(), s = OpenAddress("127.0.0.1", %d), got = "";
  for (var f = 0; f < 3000 && got.length < 5; f++) {
    if (s.isConnected() && s.getPendingReadSize() > 0) got += CreateStringFromByteArray(s.read(3));
    FlipScreen();
  }
  s.write(CreateByteArrayFromString("thanks"));
  Rectangle(got.length * 10, 0, 10, 10, CreateColor(255, 255, 255));
  FlipScreen();
  var file = OpenFile("net.sav");
  file.write("got", got); file.write("name", name);
  file.close();
  s.close();
}
"""


class Network(unittest.TestCase):
    def test_socket_data_replays_without_the_peer(self):
        server = socket.socket()
        server.bind(("127.0.0.1", 0))
        server.listen(1)
        server.settimeout(30)
        answer = []

        def peer():
            conn, _ = server.accept()
            conn.sendall(b"hello")
            conn.settimeout(30)
            answer.append(conn.recv(6))
            conn.close()
        thread = threading.Thread(target=peer)
        thread.start()
        with games.Base() as base:
            root = base.add_game("g", NET_GAME % server.getsockname()[1], prelude=False)
            rec = os.path.join(base.dir, "play.krec")
            code, out = base.run(["-game", "g", "-record", rec])
            thread.join(30)
            server.close()  # nobody to talk to from now on
            self.assertEqual(code, 0, out)
            self.assertEqual(answer, [b"thanks"])
            self.assertIn("got=hello", save(root, "net.sav"))
            os.remove(os.path.join(root, "save", "net.sav"))
            driver(base, "null.so")
            code, out = base.run(["-replay", rec])
            self.assertEqual(code, 0, out)
            self.assertRegex(out, r"Replay matched the recording: \d+ frames, 1 file writes")


def chunk(kind, raw, stored=None):
    import subprocess
    packed = subprocess.run(["zstd", "-q", "-c"], input=raw, capture_output=True, check=True).stdout
    stored = packed if stored is None else stored
    return kind + struct.pack("<III", len(stored), len(raw), zlib.crc32(raw)) + stored


def meta(pairs):
    def varint(n):
        out = b""
        while n >= 0x80:
            out += bytes([n & 0x7F | 0x80])
            n >>= 7
        return out + bytes([n])
    body = varint(len(pairs))
    for k, v in pairs:
        body += varint(len(k)) + k + varint(len(v)) + v
    return body


HEADER = b"KREC" + struct.pack("<HHII", 1, 0, 16, 0)
GOOD_META = chunk(b"META", meta([(b"seed", b"1"), (b"driver", b"null.so"), (b"joysticks", b"\x00")]))


class Hostile(unittest.TestCase):
    """Damaged recordings are refused with a message before any game runs."""

    CASES = {
        "another file": b"PNG\x00" * 8,
        "cut header": HEADER[:10],
        "later version": b"KREC" + struct.pack("<HHII", 9, 0, 16, 0) + GOOD_META,
        "header past the end": b"KREC" + struct.pack("<HHII", 1, 0, 4000, 0),
        "no meta": HEADER,
        "runs first": HEADER + chunk(b"RUNS", b"\x01\x02") + GOOD_META,
        "two metas": HEADER + GOOD_META + GOOD_META,
        "huge chunk": HEADER + b"META" + struct.pack("<III", 1 << 31, 1 << 31, 0),
        "cut chunk": HEADER + GOOD_META[:-3],
        "wrong checksum": HEADER + GOOD_META[:12] + b"\x00\x00\x00\x00" + GOOD_META[16:],
        "sizes disagree": HEADER + chunk(b"META", meta([]), stored=chunk(b"x", b"abcdef")[16:])[:16]
                          + chunk(b"x", b"abcdef")[16:],
        "damaged events": HEADER + GOOD_META + chunk(b"RUNS", b"\x04\xff\xff\xff\xff\x0f"),
        "unknown event item": HEADER + GOOD_META + chunk(b"RUNS", b"\x63"),
        "empty run of pumps": HEADER + GOOD_META + chunk(b"RUNS", b"\x03\x00"),
        "listing past its end": HEADER + GOOD_META + chunk(b"RUNS", b"\x09\x05\x03abc"),
    }

    def test_refused(self):
        with games.Base() as base:
            root = base.add_game("g", "function game() { Abort('ran'); }", prelude=False)
            for name, data in self.CASES.items():
                with self.subTest(name):
                    rec = os.path.join(base.dir, "bad.krec")
                    with open(rec, "wb") as f:
                        f.write(data)
                    code, out = base.run(["-game", "g", "-replay", rec], timeout=20)
                    if name == "another file":
                        # Not a recording: read as an input script, which it is not either.
                        self.assertIn("Input script", out)
                    else:
                        self.assertIn("Cannot replay", out)
                    self.assertEqual(code, 1, out)
                    self.assertNotIn("ran", out)


SCRIPT_GAME = r"""
function game() {
  SetFrameRate(60);
  SetRandomSeed(7);
  var a = Math.random(); SetRandomSeed(7);
  if (Math.random() !== a) EndTest(false, "the seed does not repeat");
  var frames = 0, pressed = 0;
  while (true) {
    if (frames == 30) SetTestMarker("title");
    while (AreKeysLeft()) { var k = GetKey(); if (k == KEY_ENTER) pressed++; if (k == KEY_Q) EndTest(pressed == 2, "Enter came " + pressed + " times"); }
    if (GetJoystickX(0) > 0.5) EndTest(false, "the stick moved too early");
    FlipScreen(); frames++;
  }
}
"""


class InputScripts(unittest.TestCase):
    CASES = [
        ("passes", "wait title\n0 key down KEY_ENTER\n1 key up KEY_ENTER\n3 key down Return\n"
                   "4 key up Return\n6 key down Q\n", 0, "Test passed: Enter came 2 times"),
        ("fails", "wait title\n0 key down Return\n2 key down Q\n", 2, "Test failed: Enter came 1 times"),
        ("marker never comes", "wait ending 40\n", 2,
         "Test failed: the game did not set the marker 'ending' within 40 frames"),
        ("joystick", "joysticks 1 4\n5 axis 0 0 32767\n", 2, "Test failed: the stick moved too early"),
        ("mistyped", "wait title\n0 key sideways Return\n", 1, "line 2: cannot read '0 key sideways Return'"),
        ("unknown key", "0 key down KEY_NOPE\n", 1, "line 1: cannot read"),
    ]

    def test_scripts(self):
        with games.Base() as base:
            base.add_game("g", SCRIPT_GAME, prelude=False)
            for name, script, code, text in self.CASES:
                with self.subTest(name):
                    path = os.path.join(base.dir, "walk.txt")
                    with open(path, "w") as f:
                        f.write(script)
                    got, out = base.run(["-game", "g", "-replay", path], timeout=30)
                    self.assertEqual(got, code, out)
                    self.assertIn(text, out)

    def test_script_error_fails_the_test(self):
        with games.Base() as base:
            base.add_game("g", "function game() { FlipScreen(); nothing(); }", prelude=False)
            path = os.path.join(base.dir, "walk.txt")
            with open(path, "w") as f:
                f.write("# nothing to press\n")
            code, out = base.run(["-game", "g", "-replay", path], timeout=30)
            self.assertEqual(code, 2, out)
            self.assertIn("Test failed: Script error", out)


if __name__ == "__main__":
    unittest.main()
