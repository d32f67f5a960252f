"""The engine installed like a Linux program. `cmake --install` puts it into a
scratch prefix, which is then made read-only (and, since root writes through
that, compared file by file afterwards): games run from there, and what they
and the engine write lands below scratch XDG directories. The desktop finds
the MIME type of .kpk packages and opens one with kestal (xdg-mime,
xdg-open). The Debian package cpack makes from the same rules holds the same
tree, and is installed with apt where the test may do that."""
import glob
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import games  # noqa: E402
import kestal  # noqa: E402

# A game that writes every kind of file a game writes, and reads them back.
WRITER = games.PRELUDE + r"""
function game() {
  var log = OpenLog("run.log");
  log.write("hello");
  var progress = OpenFile("progress.sav");
  var runs = progress.read("runs", 0);
  progress.write("runs", runs + 1);
  progress.close();
  check(CreateSurface(4, 4, CreateColor(255, 0, 0)).save("drawn.png"), "a surface is saved");
  for (var i = 0; i < 12; ++i) FlipScreen();  // F12 at the second, seen at the eighth
  same(OpenFile("progress.sav").read("runs", -1), runs + 1, "the save reads back");
  check(GetFileList().indexOf("progress.sav") >= 0, "the save is listed");
  var images = GetFileList("images").sort().join();
  same(images, "drawn.png,shipped.png", "the images of both sides are listed");
  same(LoadImage("drawn.png").width, 4, "the saved picture loads");
  same(LoadImage("shipped.png").width, 1, "the shipped picture loads");
  finish();
}
"""
# The same files as a package game, which writes save files and raw files.
PACKAGED = games.PRELUDE + r"""
function game() {
  var progress = OpenFile("progress.sav");
  progress.write("runs", progress.read("runs", 0) + 1);
  progress.close();
  same(OpenFile("progress.sav").read("runs", 0) > 0, true, "the save reads back");
  same(GetFileList().join(), "progress.sav", "the save is listed");
  finish();
}
"""


def writer_game():
    """The files of the writer game, with a 1x1 picture ImageMagick makes."""
    shipped = subprocess.run(["convert", "-size", "1x1", "xc:blue", "png:-"], check=True,
                             capture_output=True).stdout
    return {"game.kgm": kestal.kgm(name="writer", script="main.js"), "scripts/main.js": WRITER,
            "images/shipped.png": shipped}


def tree(root):
    """Every entry below root with its kind, size, contents' time and mode."""
    entries = {}
    for directory, folders, files in os.walk(root):
        for name in folders + files:
            path = os.path.join(directory, name)
            st = os.lstat(path)
            entries[os.path.relpath(path, root)] = (stat.S_IFMT(st.st_mode), st.st_size,
                                                    st.st_mtime_ns, st.st_mode)
    return entries


def set_writable(root, writable):
    for directory, folders, files in os.walk(root):
        for name in [directory] + [os.path.join(directory, f) for f in files]:
            if os.path.islink(name):
                continue
            mode = os.stat(name).st_mode
            os.chmod(name, mode | stat.S_IWUSR if writable else mode & ~0o222)


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="kestal-install-")
        cls.prefix = os.path.join(cls.scratch, "prefix")
        subprocess.run(["cmake", "--install", kestal.BUILD, "--prefix", cls.prefix],
                       check=True, capture_output=True)
        cls.base = os.path.join(cls.prefix, "lib", "kestal")
        kestal.write_tree(os.path.join(cls.base, "games", "writer"), writer_game())
        shutil.copy2(kestal.INPUT_DRIVER, os.path.join(cls.base, "system", "video"))
        for update, directory in (("update-mime-database", "mime"),
                                  ("update-desktop-database", "applications")):
            subprocess.run([update, os.path.join(cls.prefix, "share", directory)], check=True,
                           capture_output=True)
        set_writable(cls.prefix, False)
        cls.before = tree(cls.prefix)

    @classmethod
    def tearDownClass(cls):
        after = tree(cls.prefix)
        set_writable(cls.prefix, True)
        shutil.rmtree(cls.scratch, ignore_errors=True)
        assert after == cls.before, "the installed tree changed: %s" % sorted(
            set(after.items()) ^ set(cls.before.items()))

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="home-", dir=self.scratch)
        self.data = os.path.join(self.home, "data", "kestal")
        self.config = os.path.join(self.home, "config", "kestal")

    def env(self, events="", **extra):
        env = {k: v for k, v in os.environ.items()
               if k not in ("KESTAL_DIRECTORY", "DISPLAY", "WAYLAND_DISPLAY") and
               not k.startswith("XDG_")}
        env.update(HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_DIRS=os.path.join(self.prefix, "share"),
                   PATH=os.path.join(self.prefix, "bin") + ":" + os.environ["PATH"],
                   SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null",
                   KESTAL_INPUT_EVENTS=events, **extra)
        return env

    def run_installed(self, *args, events="", **extra):
        return subprocess.run(args, env=self.env(events, **extra), cwd=self.home,
                              capture_output=True, text=True, timeout=60)

    def check_results(self, directory):
        with open(os.path.join(directory, "other", "result.txt")) as f:
            lines = f.read().splitlines()
        self.assertTrue(lines and all(line.startswith("ok ") for line in lines), lines)

    def test_programs_on_the_path_lead_into_the_base_directory(self):
        for name, target in (("kestal", "engine"), ("kestal-config", "config")):
            link = os.path.join(self.prefix, "bin", name)
            self.assertEqual(os.readlink(link), "../lib/kestal/" + target)
        out = self.run_installed("kestal", "-version")
        self.assertRegex(out.stdout, r"\Akestal engine v1\.11 \[")
        # The first start writes engine.ini, into the user's configuration.
        self.assertTrue(os.path.isfile(os.path.join(self.config, "engine.ini")))

    def test_a_game_writes_below_the_users_data_directory(self):
        out = self.run_installed("kestal-config", "Video/Driver=input.so")
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(os.path.join(self.config, "engine.ini")) as f:
            self.assertIn("[Video]\nDriver=input.so\n", f.read())
        for run in (1, 2):
            out = self.run_installed("kestal", "-game", "writer",
                                     events="2 key down F12; 3 key up F12")
            self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
            game = os.path.join(self.data, "games", "writer")
            self.check_results(game)
        with open(os.path.join(game, "save", "progress.sav")) as f:
            self.assertIn("runs=2", f.read())
        with open(os.path.join(game, "logs", "run.log")) as f:
            self.assertEqual(f.read().count("hello"), 2)
        self.assertEqual(kestal.picture_size(os.path.join(game, "images", "drawn.png")), (4, 4))
        shots = glob.glob(os.path.join(self.data, "screenshots", "screenshot *.png"))
        self.assertEqual(len(shots), 2)

    def test_a_game_of_the_users_own_is_listed_and_runs(self):
        mine = os.path.join(self.data, "games", "mine")
        kestal.write_tree(mine, {"game.kgm": kestal.kgm(name="mine", script="main.js"),
                                 "scripts/main.js": games.PRELUDE + r"""
function game() {
  var folders = GetGameList().map(function (g) { return g.directory; }).sort().join();
  same(folders, "mine,quietbell,writer", "the installed games and the user's");
  finish();
}
"""})
        out = self.run_installed("kestal", "-game", "mine")
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        self.check_results(mine)

    def test_the_bundled_game_starts(self):
        self.run_installed("kestal-config", "Video/Driver=input.so")
        out = self.run_installed("kestal", "-game", "quietbell", events="60 quit")
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        self.assertIn('Game: "quietbell"', out.stdout)
        self.assertNotIn("error", out.stdout.lower())

    def test_a_package_opens_by_its_mime_type(self):
        package = os.path.join(self.home, "Writer.kpk")
        source = tempfile.mkdtemp(dir=self.home)
        kestal.write_tree(source, {"game.kgm": kestal.kgm(name="packaged", script="main.js"),
                                   "scripts/main.js": PACKAGED})
        made = kestal.run_tool("packer", "create", source, package)
        self.assertEqual(made.returncode, 0, made.stderr)
        query = self.run_installed("xdg-mime", "query", "filetype", package)
        self.assertEqual(query.stdout.strip(), "application/x-kestal-package", query.stderr)
        default = self.run_installed("xdg-mime", "query", "default", "application/x-kestal-package")
        self.assertEqual(default.stdout.strip(), "kestal.desktop")
        # xdg-open runs the desktop entry's command, and needs a display to
        # think it may; none is opened (the video is offscreen).
        opened = self.run_installed("xdg-open", package, DISPLAY=":9")
        self.assertEqual(opened.returncode, 0, opened.stdout + opened.stderr)
        self.check_results(os.path.join(self.data, "packages", "Writer.kpk"))
        # From a terminal, a package in the current directory.
        out = self.run_installed("kestal", "Writer.kpk")
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)

    def test_desktop_entry_is_valid(self):
        entry = os.path.join(self.prefix, "share", "applications", "kestal.desktop")
        out = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(out.stdout + out.stderr, "")
        for size in (32, 48, 64, 128, 256):
            icon = os.path.join(self.prefix, "share", "icons", "hicolor", "%dx%d" % (size, size),
                                "apps", "kestal.png")
            self.assertEqual(kestal.picture_size(icon), (size, size))


class DebianPackage(unittest.TestCase):
    """The package cpack makes; installed with apt, run, and removed again
    where the test runs as root with apt and no kestal package installed."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="kestal-deb-")
        cls.deb = None
        if kestal.sanitized():
            return
        subprocess.run(["cpack", "-G", "DEB", "-B", cls.scratch,
                        "--config", os.path.join(kestal.BUILD, "CPackConfig.cmake")],
                       check=True, capture_output=True)
        cls.deb = glob.glob(os.path.join(cls.scratch, "kestal_*.deb"))[0]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        if not self.deb:
            self.skipTest("the Debian package is made and tested from the normal build")

    def test_package_holds_the_installed_tree(self):
        listing = subprocess.run(["dpkg-deb", "-c", self.deb], capture_output=True, text=True,
                                 check=True).stdout
        for entry in ("./usr/bin/kestal -> ../lib/kestal/engine", "./usr/lib/kestal/installed",
                      "./usr/lib/kestal/system/video/standard32.so",
                      "./usr/lib/kestal/games/quietbell/game.kgm",
                      "./usr/share/applications/kestal.desktop",
                      "./usr/share/mime/packages/kestal.xml",
                      "./usr/share/icons/hicolor/256x256/apps/kestal.png"):
            self.assertIn(entry, listing)
        self.assertNotRegex(listing, r"/(save|other|logs|screenshots)/|engine\.ini")
        depends = subprocess.run(["dpkg-deb", "-f", self.deb, "Depends"], capture_output=True,
                                 text=True, check=True).stdout
        self.assertIn("libsdl2-2.0-0", depends)
        self.assertIn("libmozjs-102-0", depends)

    def test_apt_installs_runs_and_removes_it(self):
        if os.geteuid() != 0 or not shutil.which("apt-get"):
            self.skipTest("installing the package needs root and apt-get")
        installed = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "kestal"],
                                   capture_output=True, text=True)
        if "installed" in installed.stdout:
            self.skipTest("a kestal package is installed already, and is left alone")
        apt = ["apt-get", "-o", "DPkg::Lock::Timeout=300", "-y", "-q"]
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        out = subprocess.run(apt + ["install", "--no-install-recommends", self.deb], env=env,
                             capture_output=True, text=True, timeout=600)
        try:
            self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
            home = tempfile.mkdtemp(dir=self.scratch)
            run = dict(env, HOME=home, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
            for k in ("KESTAL_DIRECTORY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "DISPLAY"):
                run.pop(k, None)
            version = subprocess.run(["/usr/bin/kestal", "-version"], env=run, cwd=home,
                                     capture_output=True, text=True, timeout=60)
            self.assertRegex(version.stdout, r"\Akestal engine v1\.11 \[")
            self.assertTrue(os.path.isfile(os.path.join(home, ".config", "kestal", "engine.ini")))
            package = os.path.join(home, "x.kpk")
            kestal.write_tree(home, {"x.kpk": b".kpk\x01\x00"})
            mime = subprocess.run(["xdg-mime", "query", "filetype", package], env=run,
                                  capture_output=True, text=True)
            self.assertEqual(mime.stdout.strip(), "application/x-kestal-package")
        finally:
            subprocess.run(apt + ["purge", "kestal"], env=env, capture_output=True, timeout=600)
        self.assertFalse(os.path.exists("/usr/lib/kestal"))


if __name__ == "__main__":
    unittest.main()
