"""Imported first by the whole-program benchmarks: puts tests/lib on the path
and, when the command line names a build directory, points the helpers there
(its base/ directory and tools), before they read those settings."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "lib"))
if len(sys.argv) > 1:
    os.environ["KESTAL_BUILD"] = os.path.abspath(sys.argv[1])
    os.environ["KESTAL_BASE"] = os.path.join(os.path.abspath(sys.argv[1]), "base")
