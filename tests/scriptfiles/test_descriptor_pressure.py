"""Running out of file descriptors, and saves that cannot be written.

Under a limit of 1024 descriptors a game drops 3000 sockets (or raw files)
without closing them: every one must still open, since the collector closes
the dropped ones when the descriptors run out, and a save written afterwards
must reach the disk. A save whose directory cannot be written (save/ is a
plain file) is reported by flush and close, and by the finalizer of a file
that was never closed, never lost quietly.
"""
import os
import socket
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base, Checker  # noqa: E402

DROPPED = r"""
function game(kind) {
  var made = 0;
  for (var i = 0; i < 3000; i++)
    if (kind == 0 ? OpenAddress("127.0.0.1", %(port)d) : OpenRawFile("data.bin")) made++;
  same(made, 3000, "opened");
  var f = OpenFile("after.sav");
  f.write("made", made);
  f.close();
  finish();
}
"""

UNWRITABLE = r"""
function game(how) {
  var f = OpenFile("lost.sav");
  f.write("key", 1);
  if (how == 0) f.flush();
  if (how == 1) f.close();
  Exit();
}
"""

MESSAGE = "Could not write file 'lost.sav'"


def main():
    checker = Checker()
    # A port nobody listens on: each connection is refused, but only after
    # its socket was made.
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    with Base() as base:
        root = base.add_game("dropped", DROPPED % {"port": port}, files={"other/data.bin": "x"})
        for kind, what in enumerate(["sockets", "raw files"]):
            # A failure stops on the error screen, which waits for a key.
            out, alive = base.watch(["-game", "dropped", "-parameters", str(kind)],
                                    "Script error in", quiet=0.5, timeout=120,
                                    limits={"nofile": 1024})
            checker.check(not alive, "%s: error\n%s" % (what, out[-600:]))
            checker.lines(base.result("dropped"), 1, what)
            saved = os.path.join(root, "save", "after.sav")
            with open(saved) if os.path.exists(saved) else open(os.devnull) as f:
                checker.check(f.read().split() == ["made=3000"], what + ": the save reached the disk")
            for done in [saved, os.path.join(root, "other", "result.txt")]:
                if os.path.exists(done):
                    os.remove(done)

        base.add_game("unwritable", UNWRITABLE, files={"save": "a plain file"})
        for how, what in enumerate(["flush", "close", "the finalizer"]):
            out = base.run_until(["-game", "unwritable", "-parameters", str(how)], MESSAGE)
            checker.check(MESSAGE in out, "%s: expected %r, got %r" % (what, MESSAGE, out[-300:]))
    checker.exit()


if __name__ == "__main__":
    main()
