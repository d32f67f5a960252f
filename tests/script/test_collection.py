"""Script code runs as usual while a collection of a large heap goes on in
slices: a long regular expression, run over and over while a few hundred
thousand objects stay alive and garbage keeps coming, always completes.
Slices that interrupted the script too close together made SpiderMonkey give
up such a match with "too much recursion".
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from games import Base, Checker  # noqa: E402

MATCHES_DURING_COLLECTIONS = r"""
function game() {
  var kept = [];
  for (var k = 0; k < 300000; k++) kept.push({k: k, s: "y" + k});
  var text = "";
  for (var k = 0; k < 20000; k++) text += "ab";
  var junk = [], matches = 0, failure = "none", start = GetTime();
  while (GetTime() - start < 3000) {
    for (var i = 0; i < 200; i++) junk.push({a: i, b: "x" + i});
    if (junk.length > 200000) junk = [];
    try {
      /^(a|b)*c$/.test(text);
    } catch (e) {
      failure = String(e);
      break;
    }
    matches++;
  }
  same(failure, "none", "every match completes (" + matches + " made)");
  finish();
}
"""


def main():
    checker = Checker()
    with Base() as base:
        base.add_game("matches", MATCHES_DURING_COLLECTIONS)
        out, alive = base.watch(["-game", "matches"], "Script error in", quiet=0.5, timeout=120)
        checker.check(not alive, "matches: error\n%s" % out[-800:])
        checker.lines(base.result("matches"), 1, "matches")
    checker.exit()


if __name__ == "__main__":
    main()
