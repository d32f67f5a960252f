// Which soundfont the MIDI device uses: the base directory's own first, the
// system's otherwise.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "platform/audio/MidiSynth.h"
#include "tests/audio/AudioFixtures.h"

namespace kestal::test {
namespace {

class Soundfonts : public testing::Test {
 protected:
  void SetUp() override { setenv("KESTAL_DIRECTORY", base_.path().c_str(), 1); }
  void TearDown() override { unsetenv("KESTAL_DIRECTORY"); }
  std::string Fonts() const { return base_.path("system/soundfonts"); }
  ScratchDir base_;
};

TEST_F(Soundfonts, TheBaseDirectorysFirstByNameWins) {
  ASSERT_TRUE(Sh("mkdir -p '" + Fonts() + "/a.sf2'"));  // a directory, not a soundfont
  for (const char* name : {"zeta.sf2", "Beta.SF3", "alpha.sf2", "0readme.txt"})
    WriteFile(Fonts() + "/" + name, "x");
  EXPECT_EQ(FindSoundfont(), Fonts() + "/Beta.SF3");
}

TEST_F(Soundfonts, WithoutOneTheSystemsIsUsed) {
  std::string found = FindSoundfont();
  EXPECT_EQ(found.rfind("/usr/share/sounds/", 0), 0u) << found;
  struct stat st;
  EXPECT_EQ(stat(found.c_str(), &st), 0) << found;
}

}  // namespace
}  // namespace kestal::test
