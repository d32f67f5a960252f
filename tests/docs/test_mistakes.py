"""The page of common mistakes (docs/mistakes.md) against the engine: every
script marked <!-- mistake --> runs as a game's main script, and what the
engine reports after the launch lines is the text block that follows it."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
from games import Base  # noqa: E402

PAGE = os.path.join(kestal.SOURCE, "docs", "mistakes.md")
MISTAKE = re.compile(r"<!-- mistake -->\n```js\n(.*?)```\n\n```text\n(.*?)```\n", re.S)


def mistakes():
    with open(PAGE) as f:
        return MISTAKE.findall(f.read())


class Mistakes(unittest.TestCase):
    def test_the_page_shows_what_the_engine_says(self):
        cases = mistakes()
        self.assertEqual(len(cases), 5)
        with Base() as base:
            for script, report in cases:
                with self.subTest(script.splitlines()[0]):
                    base.add_game("t", script, prelude=False)
                    out = base.run_until(["-game", "t"], report.splitlines()[-1], quiet=0.3)
                    self.assertEqual(out.split('Parameters: ""\n', 1)[1], report)


if __name__ == "__main__":
    unittest.main()
