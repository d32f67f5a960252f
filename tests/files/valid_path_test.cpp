// The file-name rule for names that scripts pass.
#include <gtest/gtest.h>

#include "files/Directory.h"

namespace kestal {
namespace {

struct PathCase {
  const char* name;
  bool valid;
};

TEST(IsValidPath, AcceptsOneParentStepAndTheCommonTreeOnly) {
  const PathCase cases[] = {
      {"image.png", true},
      {"sub/image.png", true},
      {"../image.png", true},  // one parent step
      {"/common/image.png", true},
      {"~/scripts/x.js", true},
      {"", false},
      {"/image.png", false},  // a slash outside /common/
      {"/common/../image.png", false},
      {"../../image.png", false},  // two parent steps
      {"a/.../b", false},          // three dots in a row count twice
      {"~/../image.png", false},   // a tilde and a parent step
      {"./../image.png", false},   // second character a slash and a parent step
      {"\\image.png", false},
      {"a\\b.png", true},  // only a leading backslash is refused
  };
  for (const PathCase& c : cases) EXPECT_EQ(IsValidPath(c.name), c.valid) << '"' << c.name << '"';
}

}  // namespace
}  // namespace kestal
