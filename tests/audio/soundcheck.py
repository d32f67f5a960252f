"""Runs small games on the real engine with OpenAL writing its mix to a WAV
file, and measures that file: where sound is, its frequency and level."""
import array
import math
import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import games  # noqa: E402
import kestal  # noqa: E402

# put(key, value) records a result line; wait(ms) keeps the game busy while sound plays.
PRELUDE = games.PRELUDE + r"""
function put(key, value) { __lines.push(key + " " + value); }
function wait(ms) { var t = GetTime(); while (GetTime() - t < ms) {} }
"""


class Base(games.Base):
    """A temporary base directory with one game, "sound", whose mix OpenAL
    writes to mix.wav."""

    def __init__(self):
        super().__init__()
        self.game = self.game_dir("sound")
        self.sounds = os.path.join(self.game, "sounds")
        os.makedirs(self.sounds)
        self.output = os.path.join(self.dir, "mix.wav")

    def sound(self, name):
        return os.path.join(self.sounds, name)

    def script(self, body):
        """Writes the game, keeping its sounds: game() runs `body`."""
        kestal.write_tree(self.game, {
            "game.kgm": kestal.kgm(name="sound", script="main.js"),
            "scripts/main.js": PRELUDE + "function game() {\n" + body + "\n}\n"})

    def env(self, drivers="wave", **extra):
        conf = os.path.join(self.dir, "alsoft.conf")
        with open(conf, "w") as f:
            f.write("[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                    "hrtf = false\n[wave]\nfile = %s\n" % self.output)
        return super().env(ALSOFT_DRIVERS=drivers, ALSOFT_CONF=conf, **extra)

    def pack(self):
        """Packs the game into sound.kpk; returns the arguments that run it."""
        packed = kestal.run_tool("packer", "create", self.game, os.path.join(self.dir, "sound.kpk"))
        assert packed.returncode == 0, packed.stderr
        shutil.rmtree(self.game)
        self.game = os.path.join(self.dir, "packages", "sound.kpk")
        return ["-package", "sound.kpk"]

    def play(self, drivers="wave", timeout=60, args=("-game", "sound")):
        """Runs the game to its end; returns the engine's output text."""
        return self.run(list(args), timeout=timeout, env=self.env(drivers))[1]

    def play_until(self, text, drivers="wave", timeout=20, args=("-game", "sound")):
        """Runs until the output shows text (a script error waits on its error
        screen). Returns (output, still running a moment after text appeared)."""
        return self.watch(list(args), text, quiet=0.2, timeout=timeout, env=self.env(drivers))

    def results(self):
        lines = self.result("", root=self.game)
        assert lines is not None, "the game wrote no result"
        return {key: value for key, _, value in (line.partition(" ") for line in lines)}

    def mix(self):
        return read_wav(self.output)


def read_wav(path):
    """The left and right channels of a 16-bit stereo WAV file. Everything
    after the data chunk's header counts, since a writer stopped early may
    leave the chunk size unset."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not a WAV file"
    at = 12
    channels = bits = rate = None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if kind == b"fmt ":
            _, channels, rate, _, _, bits = struct.unpack("<HHIIHH", data[at + 8:at + 24])
        if kind == b"data":
            payload = data[at + 8:]
            break
        at += 8 + size + (size & 1)
    assert channels == 2 and bits == 16 and rate == 44100, (channels, bits, rate)
    samples = array.array("h")
    samples.frombytes(payload[:len(payload) // 4 * 4])
    return Mix(samples[0::2], samples[1::2], rate)


class Mix:
    def __init__(self, left, right, rate):
        self.left, self.right, self.rate = left, right, rate

    def segments(self, threshold=200, gap_ms=40):
        """(start, end) in seconds of each stretch of sound, either channel;
        silences shorter than gap_ms do not split a stretch."""
        gap = int(self.rate * gap_ms / 1000)
        result, start, last = [], None, None
        for i in range(len(self.left)):
            if abs(self.left[i]) > threshold or abs(self.right[i]) > threshold:
                if start is None:
                    start = i
                elif i - last > gap:
                    result.append((start, last))
                    start = i
                last = i
        if start is not None:
            result.append((start, last))
        return [(a / self.rate, b / self.rate) for a, b in result]

    def window(self, channel, start, end):
        samples = self.left if channel == "left" else self.right
        return samples[int(start * self.rate):int(end * self.rate)]

    def frequency(self, start, end, channel="left"):
        """Rising zero crossings per second."""
        w = self.window(channel, start, end)
        rises = sum(1 for a, b in zip(w, w[1:]) if a < 0 <= b)
        return rises / (end - start)

    def pitch(self, start, end, low=100, high=2000, channel="left"):
        """Fundamental frequency of a tone with overtones: the lag of the
        strongest autocorrelation, refined between neighbouring lags."""
        w = self.window(channel, start, end)
        def corr(lag):
            return sum(a * b for a, b in zip(w, w[lag:]))
        lags = range(int(self.rate / high), int(self.rate / low) + 1)
        scores = {lag: corr(lag) for lag in lags}
        best = max(scores, key=scores.get)
        a, b, c = scores.get(best - 1, 0), scores[best], scores.get(best + 1, 0)
        shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c else 0
        return self.rate / (best + shift)

    def rms(self, start, end, channel="left"):
        w = self.window(channel, start, end)
        return math.sqrt(sum(x * x for x in w) / max(len(w), 1))

    def peak(self, start, end, channel="left"):
        return max((abs(x) for x in self.window(channel, start, end)), default=0)


def sox_tone(path, seconds, frequency=440):
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", "-b", "16", path, "synth",
                    str(seconds), "sine", str(frequency), "vol", "0.5"], check=True)
