// The lines of the function reference, read from the binding tables: every
// function, method, accessor, class, group and constant has its description,
// one line each, and the arguments a function lists agree with its declared
// count. (test_function_reference.py checks the tables against a live engine.)
#include "script/api/Reference.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kestal {
namespace {

// Bindings whose declared count is not the number of their arguments, as the
// engine defines them: name -> the count their arguments would give.
const std::map<std::string, unsigned> kOddCounts = {
    {"surface.applyLookup", 8},     // declares 7, needs the 8 tables and rectangle
    {"image.transform3DBlit", 12},  // declares 11, needs 12 coordinates
    {"font.save", 1},               // declares 0, needs the file name
    {"log.write", 1},               // declares 2, needs the text only
    {"map.save", 1},                // declares 0, needs the file name
    {"map.appendLayer", 3},         // declares 1, needs width, height and tile
};

struct Entry {
  std::string name;
  const NativeSpec* spec;
};

std::vector<Entry> AllEntries() {
  std::vector<Entry> all;
  auto add = [&](const std::string& prefix, NativeTable table) {
    for (const NativeSpec& spec : table) all.push_back({prefix + spec.name, &spec});
  };
  for (const GroupReference* group : kGroupReferences) {
    add("", group->functions);
    for (const ClassReference& cls : group->classes) {
      add(std::string(cls.cls->name) + ".", cls.methods);
      add(std::string(cls.cls->name) + ".", cls.accessors);
    }
  }
  return all;
}

// What is wrong with a description: "" when it is a line as the reference
// wants it (a capital first, no full stop, no line break).
std::string Problem(const char* text) {
  if (!text || !*text) return "no description";
  const std::string s = text;
  if (s.find('\n') != std::string::npos) return "more than one line";
  if (s[0] < 'A' || s[0] > 'Z') return "does not start with a capital";
  if (s.back() == '.') return "ends with a full stop";
  return "";
}

// (required, optional) arguments of a list such as "x, y[, z]".
std::pair<unsigned, unsigned> Arguments(const std::string& list) {
  unsigned required = 0, optional = 0;
  bool in_brackets = false, in_name = false;
  for (char ch : list) {
    if (ch == '[') in_brackets = true;
    const bool name_char = ch != ',' && ch != ' ' && ch != '[' && ch != ']';
    if (name_char && !in_name) ++(in_brackets ? optional : required);
    in_name = name_char;
  }
  return {required, optional};
}

TEST(FunctionReference, EveryBindingHasItsLine) {
  for (const Entry& e : AllEntries()) {
    EXPECT_EQ(Problem(e.spec->summary), "") << e.name;
    EXPECT_NE(e.spec->arguments, nullptr) << e.name;
  }
}

TEST(FunctionReference, EveryGroupClassAndConstantIsDescribed) {
  for (const GroupReference* group : kGroupReferences) {
    EXPECT_EQ(Problem(group->title), "") << group->title;
    EXPECT_EQ(Problem(group->summary), "") << group->title;
    for (const ClassReference& cls : group->classes)
      EXPECT_EQ(Problem(cls.summary), "") << cls.cls->name;
  }
  for (const ConstantGroup& group : kConstantGroups) {
    EXPECT_EQ(Problem(group.summary), "") << group.title;
    // Either each constant has its own line, or none has (the key codes).
    const bool own = group.constants.items[0].summary != nullptr;
    for (const ScriptConstant& c : group.constants) {
      if (own)
        EXPECT_EQ(Problem(c.summary), "") << c.name;
      else
        EXPECT_EQ(c.summary, nullptr) << c.name;
    }
  }
}

TEST(FunctionReference, ArgumentsAgreeWithTheDeclaredCount) {
  for (const Entry& e : AllEntries()) {
    if (!e.spec->arguments) continue;
    auto [required, optional] = Arguments(e.spec->arguments);
    auto odd = kOddCounts.find(e.name);
    if (odd != kOddCounts.end()) {
      EXPECT_EQ(required + optional, odd->second) << e.name;
      EXPECT_NE(e.spec->count, odd->second) << e.name << " is no longer odd";
      continue;
    }
    // A setter takes its value; everything else declares what it lists,
    // with or without the optional arguments.
    EXPECT_TRUE(e.spec->count == required || e.spec->count == required + optional)
        << e.name << " declares " << e.spec->count << " but lists " << e.spec->arguments;
  }
}

}  // namespace
}  // namespace kestal
