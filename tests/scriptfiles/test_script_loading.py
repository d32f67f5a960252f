"""EvaluateScript, RequireScript and their system forms on the real engine:
include-once lists, completion values, path prefixes, nesting limit, messages."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base, Checker  # noqa: E402

MAIN = r"""
function game(which) {
  if (which !== undefined) { errors[which](); return; }
  same(RequireScript("once.js"), "once value", "first RequireScript gives the completion value");
  same(RequireScript("once.js"), undefined, "second RequireScript gives nothing");
  same(once_count, 1, "RequireScript twice evaluates once");
  same(EvaluateScript("twice.js"), 10, "EvaluateScript gives the completion value");
  EvaluateScript("twice.js");
  same(twice_count, 2, "EvaluateScript twice evaluates twice");
  same(RequireScript("twice.js"), undefined, "RequireScript after EvaluateScript does nothing");
  same(twice_count, 2, "and evaluates nothing");
  same(EvaluateScript("/common/shared.js"), "common", "/common/ reads the shared tree");
  same(EvaluateScript("~/top.js"), "top", "~/ reads the game directory");
  same(EvaluateScript("sub\\inner.js"), "inner", "backslash separators");
  same(defined_in_nested(), 42, "nested functions become globals");
  same(RequireSystemScript("sys.js"), "system", "RequireSystemScript");
  same(RequireSystemScript("sys.js"), undefined, "RequireSystemScript once");
  EvaluateSystemScript("sys.js");
  same(sys_count, 2, "EvaluateSystemScript every time");
  same(EvaluateScript("depth.js"), 5, "nested loading from a loaded file");
  finish();
}
var errors = [
  function() { RequireScript("self.js"); },
  function() { EvaluateSystemScript("/common/shared.js"); },
  function() { EvaluateScript("missing.js"); },
  function() { RequireScript("missing.js"); },
  function() { RequireSystemScript("missing.js"); },
  function() { EvaluateScript("bad.js"); },
  function() { EvaluateScript(); },
  function() { RequireScript("../../x.js"); },
];
"""

ERRORS = [
    "RequireScript() recursed too deeply",
    "Invalid filename: '/common/shared.js'",
    "EvaluateScript() failed: Could not load script 'missing.js'",
    "RequireScript() failed: Could not load script 'missing.js'",
    "RequireSystemScript() failed: Could not load script 'missing.js'",
    "Script error in 'bad.js', line: 2",
    "EvaluateScript called with less than 1 parameters",
    "Invalid filename: '../../x.js'",
]

FILES = {
    "scripts/once.js": 'var once_count = (typeof once_count == "undefined" ? 0 : once_count) + 1;\n"once value";\n',
    "scripts/twice.js": 'var twice_count = (typeof twice_count == "undefined" ? 0 : twice_count) + 1;\n10;\n',
    "top.js": '"top";\n',
    "scripts/sub/inner.js": 'function defined_in_nested() { return 42; }\n"inner";\n',
    "scripts/self.js": 'var self_count = (typeof self_count == "undefined" ? 0 : self_count) + 1;\n'
                       'if (self_count % 64 == 0 || self_count > 250) OpenLog("self.log").write("level " + self_count);\n'
                       'RequireScript("self.js");\n',
    "scripts/bad.js": '1;\nthis is not a script;\n',
    "scripts/depth.js": 'var level = (typeof level == "undefined" ? 0 : level) + 1;\n'
                        'level < 5 ? EvaluateScript("depth.js") : level;\n',
}

checker = Checker()
with Base() as base:
    os.makedirs(os.path.join(base.dir, "common"), exist_ok=True)
    with open(os.path.join(base.dir, "common", "shared.js"), "w") as f:
        f.write('"common";\n')
    os.makedirs(os.path.join(base.dir, "system", "scripts"), exist_ok=True)
    with open(os.path.join(base.dir, "system", "scripts", "sys.js"), "w") as f:
        f.write('var sys_count = (typeof sys_count == "undefined" ? 0 : sys_count) + 1;\n"system";\n')
    root = base.add_game("loading", MAIN, files=FILES)

    code, out = base.run(["-game", "loading"])
    checker.check(code == 0, "clean exit (%d): %s" % (code, out[-400:]))
    checker.lines(base.result("loading"), 15, "script loading")

    for index, message in enumerate(ERRORS):
        out = base.run_until(["-game", "loading", "-parameters", str(index)], message)
        checker.check(message in out, "case %d reports %r; got %r" % (index, message, out[-300:]))

    # The self-requiring file ran 256 levels deep before the 257th call failed.
    with open(os.path.join(root, "logs", "self.log")) as f:
        levels = [line.split("level ")[1].strip() for line in f if "level " in line]
    checker.check(levels and levels[-1] == "256", "deepest level 256: %r" % levels[-3:])

checker.exit()
