// function_reference: writes the script function reference from the binding
// tables (script/api/Reference.h), so it always says what the engine defines.
//
//   function_reference out.md   the reference in Markdown (docs/functions.md)
//   function_reference --names  one line per function, method, accessor and
//                               constant: its name and declared count (or
//                               value), for tests that compare a live engine
#include <cstdio>
#include <string>

#include "script/api/Reference.h"

using namespace kestal;

namespace {

// Walks the binding tables and prints them either as a Markdown document or as a plain list of
// names. main picks the mode; WriteReference prints the contents list and passes each group to
// WriteGroup, which goes on to WriteClass and the table writers, with the constants last.
// WriteAllNames reads the same tables separately and prints to standard output. Nothing is stored
// between calls, so the output order is simply the order of the tables.
std::string Anchor(const std::string& title) {
  std::string anchor;
  for (char ch : title) {
    if (ch >= 'A' && ch <= 'Z')
      anchor += char(ch - 'A' + 'a');
    else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-')
      anchor += ch;
    else if (ch == ' ')
      anchor += '-';
  }
  // "Window styles" becomes "window-styles". Characters other than ASCII letters, digits, hyphens
  // and spaces are dropped, and the result has to match the anchor that the Markdown renderer
  // gives the heading.
  return anchor;
}

// Null and empty text both give the placeholder. The result is a temporary string, so its c_str()
// may be used only within the same full expression, as the fprintf calls do.
std::string Text(const char* text) { return text && *text ? text : "(no description)"; }

// A table of functions or methods; prefix is "" or "object.".
void WriteNatives(FILE* out, const char* heading, const std::string& prefix, NativeTable table) {
  std::fprintf(out, "| %s | count | what it does |\n|---|---|---|\n", heading);
  for (const NativeSpec& s : table)
    std::fprintf(out, "| `%s%s(%s)` | %u | %s |\n", prefix.c_str(), s.name,
                 s.arguments ? s.arguments : "", s.count, Text(s.summary).c_str());
  std::fprintf(out, "\n");
}

// Accessors come in (getter, setter) pairs: one row per property.
void WriteAccessors(FILE* out, NativeTable table) {
  std::fprintf(out, "| property | reading | writing |\n|---|---|---|\n");
  // Writing the test as i + 1 < size keeps an empty table out of the loop, where an unsigned size
  // - 1 would wrap round. Four entries give rows for i = 0 and 2; a last entry without a partner
  // is not read.
  for (unsigned i = 0; i + 1 < table.size; i += 2)
    std::fprintf(out, "| `%s` | %s | %s |\n", table.items[i].name,
                 Text(table.items[i].summary).c_str(), Text(table.items[i + 1].summary).c_str());
  std::fprintf(out, "\n");
}

void WriteClass(FILE* out, const ClassReference& cls) {
  // The heading takes its name from the JSClass itself. The format adds the full stop, so
  // summaries are written without one.
  std::fprintf(out, "### `%s` objects\n\n%s.\n\n", cls.cls->name, Text(cls.summary).c_str());
  // Empty tables are skipped here, which avoids a header with no rows under it.
  if (cls.methods.size) WriteNatives(out, "method", std::string(cls.cls->name) + ".", cls.methods);
  if (cls.accessors.size) WriteAccessors(out, cls.accessors);
}

void WriteGroup(FILE* out, const GroupReference& group) {
  std::fprintf(out, "## %s\n\n%s.\n\n", group.title, Text(group.summary).c_str());
  WriteNatives(out, "function", "", group.functions);
  for (const ClassReference& cls : group.classes) WriteClass(out, cls);
}

// Key codes have no lines of their own: four name-value pairs a row.
void WriteCodes(FILE* out, ConstTable<ScriptConstant> codes) {
  std::fprintf(out,
               "| constant | value | constant | value | constant | value | constant | value |\n"
               "|---|---|---|---|---|---|---|---|\n");
  // The inner loop always fills four pairs, so short rows keep the table's eight columns. With six
  // codes, the second row prints codes 4 and 5 and then two blank pairs.
  for (unsigned i = 0; i < codes.size; i += 4) {
    for (unsigned k = i; k < i + 4; ++k) {
      if (k < codes.size)
        std::fprintf(out, "| `%s` | %d ", codes.items[k].name, codes.items[k].value);
      else
        std::fprintf(out, "| | ");
    }
    std::fprintf(out, "|\n");
  }
  std::fprintf(out, "\n");
}

void WriteConstants(FILE* out) {
  std::fprintf(out, "## Constants\n\nRead-only integer properties of the global object.\n\n");
  for (const ConstantGroup& group : kConstantGroups) {
    std::fprintf(out, "### %s\n\n%s.\n\n", group.title, Text(group.summary).c_str());
    // The first constant decides the layout for its whole group: a null summary selects the
    // compact table, and summaries later in that group are then not printed. An empty string is
    // not null, so it keeps the ordinary table.
    if (group.constants.size && !group.constants.items[0].summary) {
      WriteCodes(out, group.constants);
      continue;
    }
    std::fprintf(out, "| constant | value | meaning |\n|---|---|---|\n");
    for (const ScriptConstant& c : group.constants)
      std::fprintf(out, "| `%s` | %d | %s |\n", c.name, c.value, Text(c.summary).c_str());
    std::fprintf(out, "\n");
  }
}

void WriteReference(FILE* out) {
  std::fprintf(out,
               "# Function reference\n\n"
               "<!-- Written by function_reference from the binding tables in script/api/; "
               "change those, not this file. -->\n\n"
               "Every global function, object method and constant that a game's scripts get "
               "from the engine. The count is a function's declared argument count, its "
               "`length`; arguments in brackets may be left out. Positions and sizes are "
               "pixels, colours are `color` objects, angles are radians (the 3D camera's are its "
               "driver's). How the pieces fit "
               "together is in the [game maker's guide](guide.md).\n\n");
  for (const GroupReference* group : kGroupReferences)
    std::fprintf(out, "- [%s](#%s)\n", group->title, Anchor(group->title).c_str());
  // This link is fixed text and must follow the "## Constants" heading that WriteConstants prints.
  std::fprintf(out, "- [Constants](#constants)\n\n");
  for (const GroupReference* group : kGroupReferences) WriteGroup(out, *group);
  WriteConstants(out);
}

// A step of 2 visits only the getter of each accessor pair, so a property is listed once, with its
// getter's count.
void WriteNames(NativeTable table, const std::string& prefix, unsigned step) {
  for (unsigned i = 0; i < table.size; i += step)
    std::printf("%s%s %u\n", prefix.c_str(), table.items[i].name, table.items[i].count);
}

// Members carry their class name, as in "windowstyle.drawWindow 4", while functions and constants
// stand bare.
void WriteAllNames() {
  for (const GroupReference* group : kGroupReferences) {
    WriteNames(group->functions, "", 1);
    for (const ClassReference& cls : group->classes) {
      WriteNames(cls.methods, std::string(cls.cls->name) + ".", 1);
      WriteNames(cls.accessors, std::string(cls.cls->name) + ".", 2);
    }
  }
  for (const ConstantGroup& group : kConstantGroups)
    for (const ScriptConstant& c : group.constants) std::printf("%s %d\n", c.name, c.value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--names") {
    WriteAllNames();
    return 0;
  }
  // The count is tested first, so argv[1] exists when it is read. Refusing a leading hyphen keeps
  // a mistyped option from becoming an output file.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: function_reference out.md | --names\n");
    return 2;
  }
  FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::fprintf(stderr, "function_reference: cannot write %s\n", argv[1]);
    return 1;
  }
  WriteReference(out);
  // fclose writes out what is still buffered, so a failure at that point, such as a full disk,
  // ends in exit code 1.
  return std::fclose(out) == 0 ? 0 : 1;
}
