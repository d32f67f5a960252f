// Log files: line forms, block indentation, appending across runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "files/LogFile.h"

namespace kestal {
namespace {

namespace fs = std::filesystem;

// The form asctime gives, without its newline: a day below 10 is padded with a space, as in "Jun
// 3", hence the space in [ 123]. Seconds may reach 60 for a leap second.
const std::string kTime =
    R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4})";

// Binary mode keeps a stray carriage return in the line, so the patterns would reject it. A file
// that can't be opened gives an empty list.
std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each expected line is a regular expression with TIME standing for the time text.
void ExpectLines(const fs::path& path, const std::vector<std::string>& patterns) {
  std::vector<std::string> lines = Lines(path);
  // A mismatch returns from here, so the loop can't index past the shorter list.
  ASSERT_EQ(lines.size(), patterns.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string pattern = std::regex_replace(patterns[i], std::regex("TIME"), kTime);
    // regex_match must cover the whole line, so extra text at either end or wrong indentation
    // fails.
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(pattern)))
        << "line " << i << ": '" << lines[i] << "'";
  }
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() / ("kestal_log_" + std::to_string(getpid()) + ".log");
    // Open appends, so a leftover file under a reused process id would add lines to the count.
    fs::remove(path_);
  }
  void TearDown() override { fs::remove(path_); }
  fs::path path_;
};

TEST_F(LogFileTest, BlockAroundAMessage) {
  LogFile log;
  ASSERT_TRUE(log.Open(path_.string()));
  log.BeginBlock("Init");
  EXPECT_TRUE(log.Write("loaded"));
  log.EndBlock();
  log.EndBlock();  // nothing open: writes nothing
  EXPECT_TRUE(log.Close());
  EXPECT_FALSE(log.Close());
  ExpectLines(path_, {"Log opened: TIME", "TIME -- \\+Init", "TIME --   loaded",
                      "TIME -- -Init", "Log closed: TIME"});
}

TEST_F(LogFileTest, NestedBlocksIndentAndRunsAppend) {
  {
    LogFile log;
    ASSERT_TRUE(log.Open(path_.string()));
    log.BeginBlock("outer");
    log.BeginBlock("inner");
    log.Write("deep");
    log.EndBlock();
    // Each open block indents by two spaces: "deep" gets four, and "back" two once inner has
    // ended. Outer stays open, and closing the log writes no "-outer" line for it.
    log.Write("back");
  }  // destroying the log closes it
  {
    // A new log starts with no open blocks, so "second run" isn't indented.
    LogFile log;
    ASSERT_TRUE(log.Open(path_.string()));
    log.Write("second run");
  }
  ExpectLines(path_, {"Log opened: TIME", "TIME -- \\+outer", "TIME --   \\+inner",
                      "TIME --     deep", "TIME --   -inner", "TIME --   back",
                      "Log closed: TIME", "Log opened: TIME", "TIME -- second run",
                      "Log closed: TIME"});
}

TEST_F(LogFileTest, WithoutAFileNothingIsWritten) {
  LogFile log;
  EXPECT_FALSE(log.Write("x"));
  log.BeginBlock("kept");  // pushed even without a file
  log.EndBlock();
  EXPECT_FALSE(log.Open((path_.parent_path() / "no_such_dir" / "x.log").string()));
  EXPECT_FALSE(log.Close());
}

TEST(LogTimeText, MatchesTheCLibrary) {
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  char expected[32];
  // asctime_r writes 24 characters, a newline and a null; the comparisons take only the first 24.
  asctime_r(&local, expected);
  std::string text = LogTimeText();
  // Allow the clock to tick between the two reads.
  if (text != std::string(expected, 24)) {
    now = std::time(nullptr);
    localtime_r(&now, &local);
    asctime_r(&local, expected);
  }
  EXPECT_EQ(text, std::string(expected, 24));
}

}  // namespace
}  // namespace kestal
