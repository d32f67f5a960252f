"""The system directory: every missing or unreadable system resource ends the
engine with its own message before the command line is looked at, and a
complete one (as the build makes it) lets `engine -version` run."""
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import kestal  # noqa: E402

INI = {"Font": "system.rfn", "WindowStyle": "system.rws", "Arrow": "arrow.png",
       "UpArrow": "up_arrow.png", "DownArrow": "down_arrow.png"}


def write_ini(base, **changes):
    """Rewrites system.ini with the built values changed; None drops a key."""
    keys = dict(INI, **changes)
    with open(os.path.join(base, "system", "system.ini"), "w") as f:
        f.write("".join(f"{k}={v}\n" for k, v in sorted(keys.items()) if v is not None))


def remove(base, path):
    full = os.path.join(base, path)
    shutil.rmtree(full) if os.path.isdir(full) else os.remove(full)


def truncate(base, path, size):
    with open(os.path.join(base, path), "r+b") as f:
        f.truncate(size)


class SystemResources(unittest.TestCase):
    def run_version(self, prepare):
        with kestal.TempBase() as base:
            kestal.make_base(base)
            prepare(base)
            return kestal.run_engine(base, "-version", timeout=30)

    def test_each_missing_resource_is_fatal_with_its_message(self):
        # (Without a system directory the video driver, which lives in it,
        # cannot load, so start-up stops before the system resources.)
        cases = [
            ("no scripts directory", lambda b: remove(b, "system/scripts"),
             "System scripts directory not found"),
            ("no system.ini", lambda b: remove(b, "system/system.ini"),
             "Unable to open system.ini"),
            ("no Font key", lambda b: write_ini(b, Font=None),
             "Error: Could not load system font: 'unknown'"),
            ("font named in other letter case", lambda b: write_ini(b, Font="System.rfn"),
             "Error: Could not load system font: 'System.rfn'"),
            ("truncated font", lambda b: truncate(b, "system/system.rfn", 300),
             "Error: Could not load system font: 'system.rfn'"),
            ("window style missing", lambda b: remove(b, "system/system.rws"),
             "Error: Could not load system window style: 'system.rws'"),
            ("window style not one", lambda b: write_ini(b, WindowStyle="arrow.png"),
             "Error: Could not load system window style: 'arrow.png'"),
            ("arrow missing", lambda b: write_ini(b, Arrow="none.png"),
             "Error: Could not load system arrow: 'none.png'"),
            ("up arrow undecodable", lambda b: write_ini(b, UpArrow="system.ini"),
             "Error: Could not load system up arrow: 'system.ini'"),
            ("down arrow missing", lambda b: remove(b, "system/down_arrow.png"),
             "Error: Could not load system down arrow: 'down_arrow.png'"),
        ]
        for name, prepare, message in cases:
            with self.subTest(name):
                result = self.run_version(prepare)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(message, result.stderr)
                self.assertNotIn("kestal engine", result.stdout)

    def test_bad_font_header_prints_its_reason_first(self):
        def bad_version(base):
            with open(os.path.join(base, "system", "system.rfn"), "r+b") as f:
                f.seek(4)
                f.write(bytes([9, 0]))
        result = self.run_version(bad_version)
        self.assertEqual(result.returncode, 1)
        self.assertIn("Invalid version in font header... [9]\n", result.stdout)
        self.assertIn("Error: Could not load system font: 'system.rfn'", result.stderr)

    def test_built_system_directory_is_complete(self):
        result = self.run_version(lambda base: None)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertRegex(result.stdout, r"^kestal engine v1\.11 \[[A-Z][a-z]{2} [ \d]\d \d{4}\]\n$")


if __name__ == "__main__":
    unittest.main()
