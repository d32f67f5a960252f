"""Writes the village tune, "Market Morning", as a four-channel tracker module
(the "M.K." layout libopenmpt plays): a pulse-wave lead, a triangle bass,
plucked chords and a small drum kit, all synthesised here. Four patterns of
four bars at 125 beats a minute, looping."""
import math
import random
import struct

RATE = 8363  # what a sample plays at on C-2 (period 428)


def _signed(values):
    return bytes((int(max(-127, min(127, v))) & 0xFF) for v in values)


def cycle(shape, length=32):
    """One period of a waveform: 32 samples play C-4 at period 428 as C-2."""
    out = []
    for i in range(length):
        t = i / length
        if shape == "pulse":
            v = 70 if t < 0.3 else -70
        elif shape == "triangle":
            v = 110 * (4 * t - 1 if t < 0.5 else 3 - 4 * t)
        else:  # soft saw
            v = 80 * (2 * t - 1) * (1 - 0.3 * math.cos(2 * math.pi * t))
        out.append(v)
    return _signed(out)


def kick():
    n = 1600
    phase, out = 0.0, []
    for i in range(n):
        f = 40 + 110 * math.exp(-i / 220)
        phase += 2 * math.pi * f / RATE
        out.append(120 * math.sin(phase) * math.exp(-i / 700))
    return _signed(out)


def noise(n, decay, colour=0.0, seed=3):
    rng = random.Random(seed)
    last, out = 0.0, []
    for i in range(n):
        v = rng.uniform(-1, 1)
        last = colour * last + (1 - colour) * v
        out.append(110 * last * math.exp(-i / decay))
    return _signed(out)


# (name, data, loop start, loop length) in bytes; no loop is length 2
SAMPLES = [
    ("lead", cycle("pulse"), 0, 32),
    ("bass", cycle("triangle"), 0, 32),
    ("pluck", cycle("saw"), 0, 32),
    ("kick", kick(), 0, 2),
    ("hat", noise(500, 90), 0, 2),
    ("snare", noise(1400, 320, 0.3), 0, 2),
]

NOTES = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9,
         "A#": 10, "B": 11}


def period(name):
    """Amiga period of a note named like 'C-2' or 'F#3' (octaves 1 to 3)."""
    key = NOTES[name[:-1].rstrip("-")] + 12 * (int(name[-1]) - 1)
    return int(round(856 / 2 ** (key / 12.0)))


def cell(note=None, sample=0, effect=0, param=0):
    p = period(note) if note else 0
    return bytes([(sample & 0xF0) | (p >> 8), p & 0xFF, ((sample & 0x0F) << 4) | effect, param])


CHORDS = {"C": ("C", "E", "G"), "F": ("F", "A", "C"), "G": ("G", "B", "D"),
          "Am": ("A", "C", "E"), "Dm": ("D", "F", "A"), "Em": ("E", "G", "B")}
PROGRESSIONS = [["C", "F", "G", "C"], ["C", "F", "G", "C"], ["Am", "F", "Dm", "G"],
                ["C", "Am", "G", "C"]]
# lead line per pattern: one (note or None, rows) list per bar; octave 2/3
LEADS = [
    [[("E-2", 4), ("G-2", 4), ("C-3", 6), ("G-2", 2)], [("A-2", 4), ("C-3", 4), ("A-2", 4), ("F-2", 4)],
     [("G-2", 6), ("B-2", 2), ("D-3", 4), ("B-2", 4)], [("C-3", 12), (None, 4)]],
    [[("E-2", 4), ("G-2", 4), ("C-3", 4), ("E-3", 4)], [("F-3", 6), ("E-3", 2), ("D-3", 4), ("C-3", 4)],
     [("B-2", 4), ("D-3", 4), ("G-2", 4), ("B-2", 4)], [("C-3", 8), ("G-2", 4), ("E-2", 4)]],
    [[("A-2", 4), ("C-3", 4), ("E-3", 8)], [("F-3", 4), ("E-3", 4), ("C-3", 8)],
     [("D-3", 4), ("F-3", 4), ("A-2", 8)], [("B-2", 4), ("D-3", 4), ("G-3", 8)]],
    [[("E-3", 4), ("D-3", 4), ("C-3", 4), ("G-2", 4)], [("A-2", 4), ("C-3", 4), ("E-3", 8)],
     [("D-3", 4), ("B-2", 4), ("G-2", 4), ("B-2", 4)], [("C-3", 12), (None, 4)]],
]
LEAD, BASS, PLUCK, KICK, HAT, SNARE = 1, 2, 3, 4, 5, 6


def pattern(index):
    rows = [[cell() for _ in range(4)] for _ in range(64)]
    for bar in range(4):
        base = bar * 16
        at = base
        for name, length in LEADS[index][bar]:
            if name:
                rows[at][0] = cell(name, LEAD, 0xC, 40)
                if length > 3:
                    rows[at + 2][0] = cell(None, 0, 0xA, 0x02)
            at += length
        root, third, fifth = CHORDS[PROGRESSIONS[index][bar]]
        for k, (row, name) in enumerate(((0, root + "-1"), (6, fifth + "-1"), (8, root + "-1"),
                                         (12, fifth + "-1"))):
            rows[base + row][1] = cell(name, BASS, 0xC, 48 if k % 2 == 0 else 36)
        for k in range(8):
            name = (root, third, fifth, third)[k % 4] + "-2"
            rows[base + 2 * k][2] = cell(name, PLUCK, 0xC, 22 if k % 2 else 30)
            rows[base + 2 * k + 1][2] = cell(None, 0, 0xA, 0x08)
        for row in range(0, 16, 2):
            kind = KICK if row in (0, 8) else SNARE if row in (4, 12) else HAT
            rows[base + row][3] = cell("C-2", kind, 0xC, {KICK: 56, SNARE: 34, HAT: 18}[kind])
    return b"".join(b"".join(r) for r in rows)


def module():
    header = b"Market Morning".ljust(20, b"\0")
    data = b""
    for i in range(31):
        if i < len(SAMPLES):
            name, body, start, length = SAMPLES[i]
            header += name.encode().ljust(22, b"\0")
            header += struct.pack(">HBBHH", len(body) // 2, 0, 64, start // 2, length // 2)
            data += body
        else:
            header += b"\0" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    order = [0, 1, 2, 3]
    header += bytes([len(order), 127]) + bytes(order + [0] * (128 - len(order))) + b"M.K."
    return header + b"".join(pattern(i) for i in range(4)) + data
