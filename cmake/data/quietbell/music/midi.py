"""Writes the theme, "The Quiet Bell", as a Standard MIDI File (format 1): a
waltz in D for flute, harp, strings, cello and a tubular bell that strikes at
the start of each half, about a minute long, ending where it can loop."""
import struct

TICKS = 480  # per quarter note
BAR = 3 * TICKS
NOTE = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9,
        "A#": 10, "B": 11}


def pitch(name):
    """'F#4' -> 66."""
    return 12 * (int(name[-1]) + 1) + NOTE[name[:-1]]


CHORDS = {"D": ("D3", "F#3", "A3"), "G": ("G2", "B2", "D3"), "Bm": ("B2", "D3", "F#3"),
          "A": ("A2", "C#3", "E3"), "Em": ("E2", "G2", "B2")}
PROGRESSION = ["D", "G", "Bm", "A", "D", "G", "A", "D",
               "Bm", "G", "D", "A", "Bm", "G", "A", "D"]
# the melody: (note, beats) for each bar
MELODY = [
    [("A4", 2), ("F#4", 1)], [("G4", 1.5), ("A4", 0.5), ("B4", 1)], [("A4", 2), ("F#4", 1)],
    [("E4", 3)], [("F#4", 1), ("A4", 1), ("D5", 1)], [("B4", 2), ("A4", 1)],
    [("G4", 1), ("F#4", 1), ("E4", 1)], [("D4", 3)],
    [("F#4", 1), ("B4", 1), ("C#5", 1)], [("D5", 2), ("B4", 1)],
    [("A4", 1.5), ("G4", 0.5), ("F#4", 1)], [("E4", 2), ("A4", 1)],
    [("B4", 1), ("A4", 1), ("F#4", 1)], [("G4", 1), ("B4", 1), ("D5", 1)],
    [("C#5", 2), ("E5", 1)], [("D5", 3)],
]


def var_len(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track(events):
    """events: (tick, status bytes); returns an MTrk chunk."""
    data, now = b"", 0
    for tick, message in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        data += var_len(tick - now) + message
        now = tick
    data += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def note(events, channel, start, length, key, velocity):
    events.append((start, bytes([0x90 | channel, key, velocity])))
    events.append((start + length, bytes([0x80 | channel, key, 0])))


def parts(repeats=2):
    tempo = [(0, b"\xff\x51\x03" + (60000000 // 88).to_bytes(3, "big")),
             (0, b"\xff\x58\x04\x03\x02\x18\x08"),
             (0, b"\xff\x03\x0eThe Quiet Bell")]
    flute, harp, strings, cello, bell = [], [], [], [], []
    for channel, program, events in ((0, 73, flute), (1, 46, harp), (2, 48, strings),
                                     (3, 42, cello), (4, 14, bell)):
        events.append((0, bytes([0xC0 | channel, program])))
        events.append((0, bytes([0xB0 | channel, 7, (100, 90, 60, 85, 70)[channel]])))
    for r in range(repeats):
        for bar, chord in enumerate(PROGRESSION):
            start = (r * len(PROGRESSION) + bar) * BAR
            at = start
            for name, beats in MELODY[bar]:
                length = int(beats * TICKS)
                key = pitch(name) + (12 if r == 1 and bar >= 8 else 0)
                note(flute, 0, at, length - 20, key, 88 if beats >= 1 else 72)
                at += length
            root, third, fifth = (pitch(n) for n in CHORDS[chord])
            for k, key in enumerate((root, fifth, third + 12, fifth + 12, third + 12, fifth)):
                note(harp, 1, start + k * TICKS // 2, TICKS, key, 64 if k == 0 else 50)
            for key in (root + 12, third + 12, fifth + 12):
                note(strings, 2, start, BAR - 10, key, 44)
            note(cello, 3, start, 2 * TICKS, root - 12, 70)
            note(cello, 3, start + 2 * TICKS, TICKS - 10, fifth - 12, 58)
            if bar in (0, 8):
                note(bell, 4, start, 2 * BAR, pitch("D5"), 72)
    return [tempo, flute, harp, strings, cello, bell]


def song():
    tracks = parts()
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    return header + b"".join(track(t) for t in tracks)
