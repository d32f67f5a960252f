ProbeString("\u00ff\u0100\ud800"); ProbeString({toString: function () { return "o"; }});
ProbeString(Symbol("s")); ProbePath("../a/b.png"); ProbePath("/common/x"); ProbePath("\\x");
ProbePath(""); ProbePath("a/../../b"); ProbeString("a".repeat(1000));
