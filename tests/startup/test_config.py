"""The configuration program: it leaves a valid engine.ini behind."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import kestal  # noqa: E402

CONFIG = os.path.join(kestal.BASE, "config")


def run_config(base, *args):
    return subprocess.run([CONFIG, *args], env=kestal.headless_env(base), capture_output=True,
                          text=True, timeout=30)


def read_ini(base):
    with open(os.path.join(base, "engine.ini")) as f:
        return f.read()


class Config(unittest.TestCase):
    def test_defaults_then_values_from_the_command_line(self):
        with kestal.TempBase() as base:
            kestal.make_base(base, engine_ini="[Video]\nDriver=\n[Extra]\nx=1\n")
            self.assertEqual(run_config(base).returncode, 0)
            text = read_ini(base)
            self.assertIn("[Video]\nDriver=standard32.so\n", text)
            self.assertNotIn("Extra", text)
            out = run_config(base, "Video/Driver=other.so", "VideoCapture/Mode=9", "Network/Allowed=0")
            self.assertEqual(out.returncode, 0, out.stderr)
            text = read_ini(base)
            self.assertIn("[Video]\nDriver=other.so\n", text)
            self.assertIn("Mode=0\n", text)  # normalised like the engine reads it
            self.assertIn("[Network]\nAllowed=0\n", text)

    def test_lists_drivers_and_refuses_bad_arguments(self):
        with kestal.TempBase() as base:
            kestal.make_base(base)
            out = run_config(base, "--list-drivers")
            self.assertEqual(out.returncode, 0)
            self.assertIn("standard32.so", out.stdout.split("\n"))
            out = run_config(base, "--list-joysticks")  # one line per device, or that there are none
            self.assertEqual(out.returncode, 0, out.stderr)
            self.assertRegex(out.stdout, r"\A(No joysticks are connected|0: .*\[[0-9a-f]{32}\] .*)\n")
            out = run_config(base, "Driver=x")
            self.assertEqual(out.returncode, 2)
            self.assertIn("usage", out.stderr)
            self.assertFalse(os.path.exists(os.path.join(base, "engine.ini")))


if __name__ == "__main__":
    unittest.main()
