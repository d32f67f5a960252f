// Test helpers for the file formats: the byte builder, the scratch directory,
// and capture of standard output for the readers' messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/lib/Bytes.h"
#include "tests/lib/ScratchDir.h"

namespace kestal::test {

inline void CaptureOutput() {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
}
inline std::string CapturedOutput() {
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace kestal::test
