"""Makes the game's sound effects and the cave's ambience with sox into a
directory: short WAV files for the interface and the world, and cave.ogg, a
slow drone that loops under the cave. Each is normalised to one peak level.

    python3 make_sounds.py output_directory"""
import os
import subprocess
import sys

RATE = ["-r", "22050", "-c", "1"]


def synth(seconds, *tones):
    """A sox input that synthesises tones, for mixing with -m."""
    return "|sox -n %s -p synth %s %s" % (" ".join(RATE), seconds, " ".join(tones))


def partial(seconds, freq, decay, gain):
    """One sine partial of a bell that fades out exponentially."""
    return "|sox -n %s -p synth %s sine %s fade q 0.005 %s %s vol %s" % (
        " ".join(RATE), seconds, freq, seconds, decay, gain)


# name -> sox arguments after the output options; "-m" mixes the inputs
SOUNDS = {
    "talk.wav": ["-n", "synth", "0.035", "square", "880", "vol", "0.18", "fade", "0", "0.035",
                 "0.015"],
    "cursor.wav": ["-n", "synth", "0.04", "sine", "1320", "vol", "0.35", "fade", "0", "0.04",
                   "0.03"],
    "confirm.wav": ["-n", "synth", "0.06", "square", "660", "vol", "0.2", ":", "synth", "0.12",
                    "square", "990", "vol", "0.2", "fade", "0", "0.12", "0.08"],
    "cancel.wav": ["-n", "synth", "0.06", "square", "440", "vol", "0.2", ":", "synth", "0.12",
                   "square", "294", "vol", "0.2", "fade", "0", "0.12", "0.08"],
    "door.wav": ["-n", "synth", "0.35", "sawtooth", "190-120", "vol", "0.15", "tremolo", "40",
                 "60", "lowpass", "1500", ":", "synth", "0.18", "sine", "110-40", "vol", "0.7",
                 "fade", "0", "0.18", "0.15"],
    "pickup.wav": ["-n", "synth", "0.07", "sine", "1047", ":", "synth", "0.07", "sine", "1319",
                   ":", "synth", "0.07", "sine", "1568", ":", "synth", "0.4", "sine", "2093",
                   "fade", "0", "0.4", "0.35", "vol", "0.4"],
    "save.wav": ["-m", partial(0.9, 784, 0.85, 0.35), partial(0.9, 1175, 0.7, 0.25)],
    "bell.wav": ["-m", partial(4, 147, 3.9, 0.35), partial(4, 294, 3.5, 0.3),
                 partial(4, 350, 3.0, 0.2), partial(3, 441, 2.8, 0.2), partial(2.5, 588, 2.4, 0.15),
                 partial(1.5, 742, 1.4, 0.1), partial(0.8, 1180, 0.7, 0.08)],
    "bats.wav": ["-n", "synth", "1.2", "whitenoise", "vol", "0.5", "tremolo", "28", "90",
                 "bandpass", "2200", "900", "fade", "0.1", "1.2", "0.5"],
    "drip.wav": ["-n", "synth", "0.09", "sine", "1900-700", "vol", "0.5", "fade", "0", "0.09",
                 "0.05", "pad", "0", "0.3", "echo", "0.8", "0.7", "60", "0.4", "120", "0.2"],
    "water.wav": ["-n", "synth", "2.5", "brownnoise", "vol", "0.6", "lowpass", "700", "tremolo",
                  "0.8", "70", "fade", "0.6", "2.5", "0.9"],
    "caw.wav": ["-n", "synth", "0.22", "sawtooth", "980-720", "vol", "0.25", "bandpass", "1400",
                "600", "tremolo", "35", "40", "fade", "0.01", "0.22", "0.08", "pad", "0", "0.08",
                ":", "synth", "0.2", "sawtooth", "900-680", "vol", "0.22", "bandpass", "1400",
                "600", "fade", "0.01", "0.2", "0.08"],
    "cave.ogg": ["-m", synth(24, "brownnoise", "vol", "0.5", "lowpass", "300", "tremolo",
                             "0.07", "60"),
                 synth(24, "sine", "55", "vol", "0.25", "tremolo", "0.05", "50"),
                 synth(24, "sine", "82.5", "vol", "0.12", "tremolo", "0.083", "70"),
                 "reverb", "60", "fade", "1", "24", "1"],
}


def main(out):
    os.makedirs(out, exist_ok=True)
    for name, args in SOUNDS.items():
        output = RATE + (["-b", "16"] if name.endswith(".wav") else []) + [os.path.join(out, name)]
        if args[0] == "-m":
            inputs = [a for a in args[1:] if a.startswith("|")]
            effects = [a for a in args[1:] if not a.startswith("|")]
            command = ["sox", "-m", *inputs, *output, *effects]
        else:
            command = ["sox", args[0], *output, *args[1:]]
        # every effect peaks at the same level; the ambience stays in the background
        command += ["norm", "-10" if name == "cave.ogg" else "-4"]
        subprocess.run(command, check=True)


if __name__ == "__main__":
    main(sys.argv[1])
