// The nesting depth of script loading, seen from the host: every way out of a
// nested evaluation (success, the depth limit, a failing file) leaves the
// depth where it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/GameEngine.h"
#include "files/DefaultFileSystem.h"
#include "files/Directory.h"
#include "script/ScriptHost.h"

namespace kestal {
namespace {

namespace fs = std::filesystem;

class NestingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory;
    // anything left under the same name is cleared first.
    dir_ = fs::temp_directory_path() / ("kestal_nesting_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scripts");
    // Requires itself without end, so only the depth limit can stop it.
    Script("self.js", "RequireScript('self.js');\n");
    Script("leaf.js", "'leaf';\n");
    Script("chain.js", "EvaluateScript('leaf.js');\n");
    Script("broken.js", "1;\nnot valid script;\n");
    Script("calls_broken.js", "EvaluateScript('broken.js');\n");
    ASSERT_TRUE(EnterDirectory(dir_.string()));
  }
  void TearDown() override {
    LeaveDirectory();
    fs::remove_all(dir_);
  }
  void Script(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // script is loaded.
    std::ofstream(dir_ / "scripts" / name) << text;
  }
  fs::path dir_;
  GamesList games_;
};

TEST_F(NestingTest, DepthIsRestoredOnEveryPath) {
  struct Case {
    const char* code;
    bool ok;
    const char* error;  // part of the host's error text
  } cases[] = {
      {"EvaluateScript('chain.js');", true, ""},
      {"RequireScript('self.js');", false, "RequireScript() recursed too deeply"},
      {"EvaluateScript('calls_broken.js');", false, "Script error in 'broken.js', line: 2"},
      {"EvaluateScript('missing.js');", false,
       "EvaluateScript() failed: Could not load script 'missing.js'"},
  };
  for (const Case& c : cases) {
    // A new engine and host for each case, so no error text or record of evaluated scripts carries
    // over from the one before.
    GameEngine engine(DiskFileSystem(), nullptr, games_, "", "");
    ScriptHost host(engine);
    // A start other than zero tells restoring the depth apart from merely resetting it to 0.
    host.nesting_depth = 3;  // as if called from three levels down
    EXPECT_EQ(host.Evaluate(c.code, "main.js"), c.ok) << c.code;
    EXPECT_EQ(host.nesting_depth, 3) << c.code;
    // For the successful case the expected text is empty, which is found in any string, so there
    // the result of Evaluate is what counts.
    EXPECT_NE(host.GetError().find(c.error), std::string::npos)
        << c.code << ": " << host.GetError();
  }
}

TEST_F(NestingTest, TheLimitCountsLevelsAlreadyOpen) {
  GameEngine engine(DiskFileSystem(), nullptr, games_, "", "");
  ScriptHost host(engine);
  // leaf.js nests nothing itself, so the refusal can come only from the levels counted as open
  // beforehand.
  host.nesting_depth = 256;
  EXPECT_FALSE(host.Evaluate("EvaluateScript('leaf.js');", "main.js"));
  EXPECT_NE(host.GetError().find("EvaluateScript() recursed too deeply"), std::string::npos);
  EXPECT_EQ(host.nesting_depth, 256);
  // A script refused for depth must not be recorded as evaluated.
  EXPECT_FALSE(engine.IsScriptEvaluated("leaf.js"));
}

}  // namespace
}  // namespace kestal
