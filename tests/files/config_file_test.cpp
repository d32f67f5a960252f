/*
 * Ini text goes in through Load or the Write calls, is queried by section and key, and comes back
 * out through Save or SaveToString for an exact byte comparison. Reads and writes work on the same
 * in-memory store, so a read with a default can change what a later Save emits. Expected files
 * hold sections and keys in sorted order, with a blank line after each section.
 */
#include "files/ConfigFile.h"

#include "TempDir.h"

using kestal::ConfigFile;

class ConfigFileTest : public TempDirTest {};

TEST_F(ConfigFileTest, KeysBeforeAnySectionGoToTheUnnamedSection) {
  WriteFile("a.ini", "a=1\n[s]\nb=2\n");
  ConfigFile file("a.ini");
  EXPECT_EQ(file.ReadString("", "a", "x"), "1");
  EXPECT_EQ(file.ReadString("s", "b", "x"), "2");
  ASSERT_TRUE(file.Save("b.ini"));
  EXPECT_EQ(ReadFile("b.ini"), "a=1\n\n[s]\nb=2\n\n");
  EXPECT_EQ(file.SaveToString(), ReadFile("b.ini"));
}

TEST_F(ConfigFileTest, NothingIsTrimmedAroundTheEqualsSign) {
  WriteFile("a.ini", " key = value \n");
  ConfigFile file("a.ini");
  // Leading blanks are skipped; the key keeps its trailing blank, the value both.
  EXPECT_EQ(file.GetKeyName(-1, 0), "key ");
  EXPECT_EQ(file.ReadString("", "key ", ""), " value ");
}

// Plain byte comparison puts capitals before small letters: "Zeta" (0x5A) precedes "alpha" (0x61),
// and the key "k" follows "Preference". A name that is a prefix of another, as "Video" is of
// "VideoCapture", comes first.
TEST_F(ConfigFileTest, SectionsAndKeysSaveInByteOrder) {
  ConfigFile file;
  for (const char* s : {"alpha", "VideoCapture", "Video", "Zeta", "Network", "Input player 0", "Audio"})
    file.WriteString(s, "k", "v");
  file.WriteString("Audio", "Preference", "0");
  file.WriteString("Audio", "Driver", "winmm");
  ASSERT_TRUE(file.Save("o.ini"));
  EXPECT_EQ(ReadFile("o.ini"),
            "[Audio]\nDriver=winmm\nPreference=0\nk=v\n\n[Input player 0]\nk=v\n\n"
            "[Network]\nk=v\n\n[Video]\nk=v\n\n[VideoCapture]\nk=v\n\n[Zeta]\nk=v\n\n"
            "[alpha]\nk=v\n\n");
}

// The reads are what add y, z and the whole section [t]; no Write call is made. The bool default
// is stored as 1.
TEST_F(ConfigFileTest, ReadingAnAbsentKeyStoresItsDefault) {
  WriteFile("a.ini", "[s]\nx=1\n");
  ConfigFile file("a.ini");
  EXPECT_EQ(file.ReadInt("s", "y", 7), 7);
  EXPECT_DOUBLE_EQ(file.ReadDouble("s", "z", 0.1), 0.1);
  EXPECT_TRUE(file.ReadBool("t", "b", true));
  ASSERT_TRUE(file.Save("a.ini"));
  EXPECT_EQ(ReadFile("a.ini"), "[s]\nx=1\ny=7\nz=0.1\n\n[t]\nb=1\n\n");
}

// The key is present in each case, so the default 99 must not appear even when nothing parses:
// "true" and "" give 0. For "1e3" the integer stops at the e and gives 1, while the double takes
// the exponent.
TEST_F(ConfigFileTest, NumbersParseAsDecimalPrefixes) {
  struct Case { const char* value; int as_int; bool as_bool; double as_double; };
  const Case cases[] = {
      {"true", 0, false, 0.0}, {"2", 2, true, 2.0},     {"  -12abc", -12, true, -12.0},
      {"yes", 0, false, 0.0},  {"+5", 5, true, 5.0},    {"3.75", 3, true, 3.75},
      {"", 0, false, 0.0},     {"1e3", 1, true, 1000.0},
  };
  for (const Case& c : cases) {
    ConfigFile file;
    file.WriteString("s", "k", c.value);
    EXPECT_EQ(file.ReadInt("s", "k", 99), c.as_int) << c.value;
    EXPECT_EQ(file.ReadBool("s", "k", true), c.as_bool) << c.value;
    EXPECT_DOUBLE_EQ(file.ReadDouble("s", "k", 99), c.as_double) << c.value;
  }
}

TEST_F(ConfigFileTest, DoublesUseSixSignificantDigits) {
  ConfigFile file;
  const std::pair<double, const char*> cases[] = {
      {0.1, "0.1"}, {100000, "100000"}, {1000000, "1e+06"}, {0.0001, "0.0001"},
      {0.00001, "1e-05"}, {3.14159265, "3.14159"}, {2.5, "2.5"}};
  for (const auto& [value, text] : cases) {
    file.WriteDouble("s", "k", value);
    EXPECT_EQ(file.ReadString("s", "k", ""), text);
  }
}

TEST_F(ConfigFileTest, CarriageReturnsAndOddLinesAreDropped) {
  WriteFile("crlf.ini", "[s]\r\na=1\r\n; note\r\n\r\nb=x=y\r\n[t] trailing\r\nc=3\r\n[s]\r\na=2");
  WriteFile("lf.ini", "[s]\na=1\n; note\n\nb=x=y\n[t] trailing\nc=3\n[s]\na=2");
  ConfigFile crlf("crlf.ini"), lf("lf.ini");
  EXPECT_EQ(crlf.Sections(), lf.Sections());
  // The second [s] continues the first, so b survives while a changes from 1 to 2. That leaves a,
  // b and c, hence the count of 3.
  EXPECT_EQ(crlf.ReadString("s", "a", ""), "2");  // later duplicates replace, headers merge
  EXPECT_EQ(crlf.ReadString("s", "b", ""), "x=y");
  EXPECT_EQ(crlf.ReadString("t", "c", ""), "3");
  EXPECT_EQ(crlf.CountKeys(-1), 3);
}

TEST_F(ConfigFileTest, KeysEnumerateOverAllSectionsOnly) {
  WriteFile("a.ini", "z=0\n[b]\ny=1\nx=2\n[a]\nw=3\n");
  ConfigFile file("a.ini");
  // Index -1 numbers keys through the sections in name order: unnamed (z), a (w), b (x, y). One
  // past the end gives an empty name.
  ASSERT_EQ(file.CountKeys(-1), 4);
  EXPECT_EQ(file.GetKeyName(-1, 0), "z");
  EXPECT_EQ(file.GetKeyName(-1, 1), "w");
  EXPECT_EQ(file.GetKeyName(-1, 2), "x");
  EXPECT_EQ(file.GetKeyName(-1, 3), "y");
  EXPECT_EQ(file.GetKeyName(-1, 4), "");
  EXPECT_EQ(file.CountKeys(0), 0);
  EXPECT_EQ(file.GetKeyName(0, 0), "");
}

TEST_F(ConfigFileTest, MissingFileLoadsEmptyAndUnwritableSaveFails) {
  ConfigFile file;
  file.WriteString("s", "k", "v");
  // A failed load also discards what the object held before: section s is gone afterwards.
  EXPECT_FALSE(file.Load("missing.ini"));
  EXPECT_TRUE(file.Sections().empty());
  EXPECT_FALSE(file.Save("no/such/dir/x.ini"));
}
