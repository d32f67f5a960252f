// A temporary directory that the test enters and removes afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchDir.h"

// Runs each test with a fresh scratch directory as the process's working directory, so relative
// paths resolve there; TearDown steps back out before scratch_'s destructor deletes it.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }
  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  kestal::test::ScratchDir scratch_;
  // Must stay declared after scratch_, because members initialise in declaration order and root_
  // copies its path.
  std::filesystem::path root_{scratch_.path()}, previous_;
};
