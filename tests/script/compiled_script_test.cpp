// Compiled scripts as the map engine runs them through GameEngine: repeated
// execution, should-exit, error texts, and the stop flag that Execute keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <js/GCAPI.h>

#include "engine/GameEngine.h"
#include "files/DefaultFileSystem.h"
#include "script/ScriptHost.h"

namespace kestal {
namespace {

class CompiledScripts : public ::testing::Test {
 protected:
  GamesList games;
  GameEngine engine{DiskFileSystem(), nullptr, games, "", ""};
  ScriptHost host{engine};

  void SetUp() override { ASSERT_TRUE(host.Evaluate("var runs = 0;", "setup")) << host.GetError(); }

  bool Run(const char* text, bool& should_exit, std::string& error) {
    CompiledScript* script = host.Compile(text);
    EXPECT_NE(script, nullptr) << host.GetError();
    if (!script) return false;
    bool ok = script->Execute(should_exit);
    error = host.GetError();
    script->Release();
    return ok;
  }
};

TEST_F(CompiledScripts, RunAgainAndAgainInTheGlobalObject) {
  CompiledScript* script = host.Compile("++runs;");
  ASSERT_NE(script, nullptr);
  bool should_exit = true;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(script->Execute(should_exit));
    EXPECT_FALSE(should_exit);
    EXPECT_FALSE(script->IsRunning());
  }
  script->Release();
  ASSERT_TRUE(host.Evaluate("if (runs != 3) Abort('runs: ' + runs + '\\n');", nullptr))
      << host.GetError();
}

TEST_F(CompiledScripts, ExitAsksToLeaveWithoutAnError) {
  bool should_exit = false;
  std::string error = "unset";
  EXPECT_TRUE(Run("Exit();", should_exit, error));
  EXPECT_TRUE(should_exit);
  EXPECT_EQ(error, "");
}

TEST_F(CompiledScripts, AnUncaughtThrowReportsWithoutAFileName) {
  bool should_exit = false;
  std::string error;
  EXPECT_FALSE(Run("\nthrow new Error('boom');", should_exit, error));
  EXPECT_TRUE(should_exit);
  EXPECT_EQ(error, "Script error in '(no filename)', line: 2\n\nError: boom\n");
}

// Execute does not clear the stop flag: after one script stopped, the next
// fails at its first native, and having reported nothing it gets the
// placeholder text. A new top-level evaluation starts clean again.
TEST_F(CompiledScripts, AStoppedRunFailsTheNextScriptUntilTheNextEvaluation) {
  bool should_exit = false;
  std::string error;
  ASSERT_TRUE(Run("Exit();", should_exit, error));
  CompiledScript* next = host.Compile("GetTime(); ++runs;");
  ASSERT_NE(next, nullptr);
  // Compile clears the stop flag, so stop again after compiling.
  CompiledScript* stop = host.Compile("Exit();");
  ASSERT_TRUE(stop->Execute(should_exit));
  EXPECT_FALSE(next->Execute(should_exit));
  EXPECT_EQ(host.GetError(), "Unspecified Error");
  stop->Release();
  next->Release();
  EXPECT_TRUE(host.Evaluate("if (runs != 0) Abort('ran after the stop\\n');", nullptr))
      << host.GetError();
}

// What the engine says it runs stands below the texts of errors reported
// while it runs, innermost last, for thrown errors and natives' alike.
TEST_F(CompiledScripts, TheErrorContextFollowsTheTextWhileItLasts) {
  bool should_exit = false;
  std::string error;
  {
    ScriptHost::ErrorContext map(host, "In map town.rmp");
    ScriptHost::ErrorContext person(host, "Person 'Olga', talk script");
    EXPECT_FALSE(Run("TalkOlgaa();", should_exit, error));
    EXPECT_EQ(error,
              "Script error in '(no filename)', line: 1\n\n"
              "ReferenceError: TalkOlgaa is not defined\nIn map town.rmp\n"
              "Person 'Olga', talk script\n");
    EXPECT_FALSE(Run("Line(0);", should_exit, error));
    EXPECT_EQ(error,
              "Script error in '(no filename)', line: 1\n\n"
              "Line called with less than 5 parameters\nIn map town.rmp\n"
              "Person 'Olga', talk script\n");
  }
  EXPECT_FALSE(Run("TalkOlgaa();", should_exit, error));
  EXPECT_EQ(error, "Script error in '(no filename)', line: 1\n\nReferenceError: TalkOlgaa is not defined\n");
}

TEST_F(CompiledScripts, ACompileErrorShowsTheSourceLine) {
  EXPECT_EQ(host.Compile("var = 3;"), nullptr);
  const std::string text = host.GetError();
  EXPECT_EQ(text.rfind("Script error in '(no filename)', line: 1\n\nSyntaxError: ", 0), 0u) << text;
  EXPECT_NE(text.find("\nvar = 3;\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace kestal

namespace kestal {
namespace {

// The periodic callback starts a collection on its 1025th call, not its
// 1024th, or on the first call 205 ms after the last collection ended (a
// loop that spends its time in natives sees few callbacks). A collection
// runs in slices, one a callback, and the count starts when it ends.
class BranchCallback : public ::testing::Test {
 protected:
  GamesList games;
  GameEngine engine{DiskFileSystem(), nullptr, games, "", ""};
  ScriptHost host{engine};
  JSContext* cx = host.Context();

  uint32_t Collections() { return JS_GetGCParameter(cx, JSGC_MAJOR_GC_NUMBER); }
  bool Collecting() { return JS::IsIncrementalGCInProgress(cx); }
  // Calls the callback until the collection under way ends; how many calls.
  int Finish() {
    int calls = 0;
    for (; Collecting(); ++calls) host.BranchCallback();
    return calls;
  }
};

TEST_F(BranchCallback, StartsACollectionOnEvery1025thCallOrAfter205Ms) {
  ASSERT_NE(cx, nullptr);
  // Start right after a collection made by the callback.
  while (host.BranchCount() != 0 || Collections() == 0 || Collecting()) host.BranchCallback();
  const uint32_t before = Collections();
  for (int i = 0; i < 1024; ++i) host.BranchCallback();
  EXPECT_FALSE(Collecting());
  EXPECT_EQ(Collections(), before);
  host.BranchCallback();
  EXPECT_TRUE(Collecting() || Collections() == before + 1);
  Finish();
  EXPECT_EQ(Collections(), before + 1);
  EXPECT_EQ(host.BranchCount(), 0);

  for (int i = 0; i < 10; ++i) host.BranchCallback();
  std::this_thread::sleep_for(std::chrono::milliseconds(210));
  EXPECT_EQ(Collections(), before + 1);
  host.BranchCallback();
  EXPECT_TRUE(Collecting() || Collections() == before + 2);
  Finish();
  EXPECT_EQ(Collections(), before + 2);
  EXPECT_EQ(host.BranchCount(), 0);
}

// With three million objects alive, one slice cannot mark them all: the
// collection spans callbacks. Once dropped, they are collected.
TEST_F(BranchCallback, ALargeHeapIsCollectedInSlices) {
  ASSERT_NE(cx, nullptr);
  ASSERT_TRUE(host.Evaluate("var kept = [];"
                            "for (var i = 0; i < 3000000; i++) kept.push({n: i});",
                            "setup"))
      << host.GetError();
  Finish();
  const uint32_t alive = JS_GetGCParameter(cx, JSGC_BYTES);
  auto collect = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(210));
    host.BranchCallback();
    return 1 + Finish();
  };
  EXPECT_GT(collect(), 1);
  EXPECT_EQ(host.BranchCount(), 0);
  ASSERT_TRUE(host.Evaluate("kept = null;", "drop")) << host.GetError();
  collect();
  EXPECT_LT(JS_GetGCParameter(cx, JSGC_BYTES), alive / 4);
}

}  // namespace
}  // namespace kestal
