"""Games that open maps written by tests/lib/maps.py, on the real engine."""
import concurrent.futures
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import games  # noqa: E402
import kestal  # noqa: E402
import maps  # noqa: E402


def js(text):
    """A script string literal holding text."""
    return json.dumps(text)


def standard_map(**extra):
    """Three 10 x 10 layers of 16-pixel tiles (4 tiles), one zone on layer 0."""
    layers = [maps.Layer(10, 10, [(x + y) % 4 for y in range(10) for x in range(10)], name="L%d" % i)
              for i in range(3)]
    options = dict(zones=[maps.zone(0, 0, 32, 32, 0, 1, "")])
    options.update(extra)
    return maps.map_file(layers, **options)


def assert_messages(test, cases, files, base_files=None):
    """Runs each case (a script for game(), the text it must print) as a game
    of its own with `files` (and `base_files` in the base directory), eight at
    a time, and fails with every case whose text did not come."""
    with games.Base() as base:
        kestal.write_tree(base.dir, base_files or {})
        for i, (script, _) in enumerate(cases):
            base.add_game("g%d" % i, "function game() {\n%s\n}\n" % script, files=files,
                          prelude=False)

        def run(i):
            return base.run_until(["-game", "g%d" % i], cases[i][1], timeout=30)

        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            outputs = list(pool.map(run, range(len(cases))))
    failures = ["%s\n  wanted %r\n  got %r" % (cases[i][0], cases[i][1], out[-400:])
                for i, out in enumerate(outputs) if cases[i][1] not in out]
    print("%d message cases" % len(cases))
    test.assertEqual(failures, [], "\n".join(failures))


def use_null_driver(base):
    """The video driver that shows nothing, so timings are the engine's own."""
    base.engine_ini("[Video]\nDriver=null.so\n")
