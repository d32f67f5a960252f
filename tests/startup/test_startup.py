"""Start-up of the real engine: command line texts, engine.ini, driver loading."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import kestal  # noqa: E402


class CommandLine(unittest.TestCase):
    def test_version_and_help(self):
        with kestal.TempBase() as base:
            kestal.make_base(base)
            version = kestal.run_engine(base, "-version")
            self.assertEqual(version.returncode, 0, version.stderr)
            self.assertRegex(version.stdout,
                             r"\Akestal engine v1\.11 \[[A-Z][a-z]{2} [ 123]\d \d{4}\]\n\Z")
            help_ = kestal.run_engine(base, "-help", "-version")
            self.assertEqual(help_.returncode, 0)
            self.assertEqual(help_.stdout,
                             'engine.exe -benchmark\n'
                             'engine.exe -game "game_folder"\n'
                             'engine.exe -game "game_folder" -parameters="..."\n'
                             'engine.exe -package "game_package.kpk"\n'
                             'engine.exe -version\n'
                             'engine.exe -help\n')

    def test_options_match_case_sensitively_and_parsing_stops_at_version(self):
        with kestal.TempBase() as base:
            kestal.make_base(base)
            out = kestal.run_engine(base, "-Version", "-version", "-help")
            self.assertEqual(out.stdout.count("kestal engine"), 1)
            self.assertNotIn("engine.exe", out.stdout)

    def test_missing_package_is_fatal(self):
        with kestal.TempBase() as base:
            kestal.make_base(base)
            for args in (["-package", "nothing.kpk"], ["GAME.KPK"]):
                out = kestal.run_engine(base, *args)
                self.assertEqual(out.returncode, 1)
                self.assertIn("Could not open package '%s'" % args[-1], out.stderr)


def no_services_env(base):
    """The environment of a machine without a display server and whose sound
    cannot open on any machine: OpenAL Soft on ALSA, with a configuration
    that names no sound device. Nothing names a video driver either, so SDL
    looks for one as it would there."""
    env = {k: v for k, v in kestal.headless_env(base).items()
           if k not in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                        "XDG_RUNTIME_DIR", "ALSOFT_LOGLEVEL")}
    kestal.write_tree(base, {"alsa.conf": ""})
    env.update(ALSOFT_DRIVERS="alsa", ALSA_CONFIG_PATH=os.path.join(base, "alsa.conf"))
    return env


class QuietStart(unittest.TestCase):
    def test_one_line_says_why_sound_is_off(self):
        default = r"\ASound is off: (no sound card was found|the sound device could not be opened)\n\Z"
        cases = [
            ("the system's device", "", True, default),
            ("a device by name", "[Audio]\nDriver=nosuch\n", False,
             r"\ASound is off: the sound device 'nosuch' could not be opened\n\Z"),
            ("silence chosen", "[Audio]\nPreference=2\n", True, r"\A\Z"),
        ]
        for name, ini, no_services, stderr in cases:
            with self.subTest(name), kestal.TempBase() as base:
                kestal.make_base(base, games={"g": kestal.game("function game() { Exit(); }")},
                                 engine_ini=ini)
                env = no_services_env(base) if no_services else kestal.headless_env(base)
                out = kestal.run_engine(base, "-game", "g", env=env)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertRegex(out.stderr, stderr)

    def test_version_and_help_print_only_themselves(self):
        with kestal.TempBase() as base:
            kestal.make_base(base)
            env = no_services_env(base)
            for option, lines in (("-version", 1), ("-help", 6)):
                out = kestal.run_engine(base, option, env=env)
                self.assertEqual(out.stderr, "", option)
                self.assertEqual(len(out.stdout.splitlines()), lines, option)


class EngineIni(unittest.TestCase):
    def test_first_start_writes_the_complete_file(self):
        with kestal.TempBase() as base:
            kestal.make_base(base)
            kestal.run_engine(base, "-version")
            with open(os.path.join(base, "engine.ini")) as f:
                text = f.read()
            sections = re.findall(r"^\[(.*)\]$", text, re.M)
            self.assertEqual(sections, ["Audio", "Input player 0", "Input player 1",
                                        "Input player 2", "Input player 3", "Network", "Video",
                                        "VideoCapture"])
            self.assertIn("[Input player 1]\nJoypadInputAllowed=1\nKEY_DOWN=KEY_S\nKEY_LEFT=KEY_A\n"
                          "KEY_RIGHT=KEY_F\nKEY_UP=KEY_W\nKeyboardInputAllowed=1\n\n", text)
            self.assertIn("[Video]\nDriver=standard32.so\n\n", text)
            self.assertTrue(text.endswith("[VideoCapture]\nFrameRate=1\nMode=0\nTimer=1000\n\n"))

    def test_bad_values_are_rewritten(self):
        with kestal.TempBase() as base:
            kestal.make_base(base, engine_ini=(
                "[VideoCapture]\nMode=7\nTimer=0\nFrameRate=-5\n[Extra]\nx=1\n"
                "[Input player 0]\nKEY_UP=" + "K" * 30 + "\nKeyboardInputAllowed=yes\n"))
            kestal.run_engine(base, "-version")
            with open(os.path.join(base, "engine.ini")) as f:
                text = f.read()
            self.assertIn("[VideoCapture]\nFrameRate=1\nMode=0\nTimer=1000\n", text)
            self.assertIn("KEY_UP=KEY_UP\nKeyboardInputAllowed=0\n", text)
            self.assertNotIn("Extra", text)

    def test_empty_driver_runs_the_configuration_program(self):
        with kestal.TempBase() as base:
            kestal.make_base(base, engine_ini="[Video]\nDriver=\n")
            out = kestal.run_engine(base, "-version")
            self.assertIn("Kestal configuration not found.\nKestal will now run config.exe", out.stderr)
            self.assertIn("Could not run config.exe", out.stderr)
            self.assertEqual(out.returncode, 0)
            os.symlink(os.path.join(kestal.BASE, "config"), os.path.join(base, "config"))
            with open(os.path.join(base, "engine.ini"), "w") as f:
                f.write("[Video]\nDriver=\n")
            out = kestal.run_engine(base, "-version")
            self.assertIn("kestal engine v1.11", out.stdout)
            with open(os.path.join(base, "engine.ini")) as f:
                self.assertIn("[Video]\nDriver=standard32.so\n", f.read())


class DriverLoading(unittest.TestCase):
    def run_with_driver(self, name, hidden=(), configured=None):
        with kestal.TempBase() as base:
            kestal.make_base(base, engine_ini="[Video]\nDriver=%s\n" % (configured or name))
            kestal.build_driver(os.path.join(base, "system", "video", name), hidden=hidden)
            return kestal.run_engine(base, "-version")

    def test_driver_lacking_an_entry_point_is_refused(self):
        out = self.run_with_driver("broken.so", hidden=["DrawGradientRectangle"])
        self.assertEqual(out.stdout, "Couldn't get all entry points\n")
        self.assertIn("Error: Could not initialize video subsystem", out.stderr)
        self.assertEqual(out.returncode, 0)

    def test_driver_without_optional_entry_points_loads(self):
        out = self.run_with_driver("plain.so", hidden=["ToggleFullScreen", "CloseVideoDriver"])
        self.assertIn("kestal engine v1.11", out.stdout)

    def test_missing_driver_file(self):
        with kestal.TempBase() as base:
            kestal.make_base(base, engine_ini="[Video]\nDriver=none.so\n")
            out = kestal.run_engine(base, "-version")
            self.assertEqual(out.stdout, "LoadLibrary() failed: 'system/video/none.so'\n")
            self.assertIn("Error: Could not initialize video subsystem", out.stderr)

    def test_three_d_entry_points_are_required_only_by_exact_name(self):
        out = self.run_with_driver("kestal_gl.so", hidden=["SwitchProjectiveMode"])
        self.assertEqual(out.stdout, "Couldn't get all entry points for 3d functions\n")
        out = self.run_with_driver("Kestal_GL.so", hidden=["SwitchProjectiveMode"])
        self.assertIn("kestal engine v1.11", out.stdout)
        out = self.run_with_driver("kestal_gl.so", hidden=["SwitchProjectiveMode"],
                                   configured="kestal_gl.dll")
        self.assertEqual(out.stdout, "Couldn't get all entry points for 3d functions\n")

    def test_dll_names_load_the_shared_object(self):
        out = self.run_with_driver("mine.so", configured="mine.dll")
        self.assertIn("kestal engine v1.11", out.stdout)


if __name__ == "__main__":
    unittest.main()
