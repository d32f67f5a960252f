// Readers print their failure messages to standard output; a fuzz run would
// spend most of its time writing them, so they go to /dev/null unless
// KESTAL_FUZZ_VERBOSE is set. libFuzzer itself reports on standard error.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace kestal::fuzz {

inline void QuietOutput() {
  if (!std::getenv("KESTAL_FUZZ_VERBOSE")) std::freopen("/dev/null", "w", stdout);
}

}  // namespace kestal::fuzz

#define KESTAL_FUZZ_QUIET                                      \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {         \
    kestal::fuzz::QuietOutput();                               \
    return 0;                                                  \
  }
