/*
 * Holds an INI file as a sorted map of sections, each a sorted map of key to text. Loading splits
 * the bytes into lines and passes each pair to WriteString; saving prints the maps back. The typed
 * readers and writers all go through ReadString and WriteString, so numbers and flags exist only
 * as text in between.
 */
#include "files/ConfigFile.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "files/DefaultFileSystem.h"

namespace kestal {
namespace {

IFileSystem& Or(IFileSystem* fs) { return fs ? *fs : DiskFileSystem(); }

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// Reads the whole file and splits it into lines at line feeds, dropping every
// carriage return wherever it stands.
std::vector<std::string> ReadLines(IFile& file) {
  // Starting with one empty line lets lines.back() work at once, and lets a line continue across
  // two buffer fills.
  std::vector<std::string> lines(1);
  char buffer[4096];
  int n;
  while ((n = file.Read(buffer, sizeof buffer)) > 0) {
    for (int i = 0; i < n; ++i) {
      if (buffer[i] == '\n')
        lines.emplace_back();
      else if (buffer[i] != '\r')
        lines.back() += buffer[i];
    }
  }
  return lines;
}

void AppendKeys(std::string& text, const ConfigFile::Section& keys) {
  for (const auto& [key, value] : keys) text += key + "=" + value + "\n";
  text += "\n";
}

}  // namespace

std::string FormatDouble(double value) {
  char text[64];
  // Six digits are kept: 0.1234567 becomes "0.123457" and 1234567 becomes "1.23457e+06".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

ConfigFile::ConfigFile(const std::string& filename, IFileSystem* fs) { Load(filename, fs); }

bool ConfigFile::Load(const std::string& filename, IFileSystem* fs) {
  // Cleared before opening, so a failed load leaves the object empty rather than holding its old
  // contents.
  sections_.clear();
  std::unique_ptr<IFile> file = Or(fs).Open(filename, kFileRead);
  return file && Load(*file);
}

bool ConfigFile::Load(IFile& file) {
  sections_.clear();
  std::string section;
  for (const std::string& line : ReadLines(file)) {
    if (line.empty()) continue;
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    // A header without a closing bracket takes the rest of its line as the name.
    if (start < line.size() && line[start] == '[') {
      size_t end = line.find(']', start + 1);
      section =
          line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
      continue;
    }
    // Only blanks before the key are dropped: "  a = 1" gives the key "a " and the value " 1". The
    // first equals sign splits, so "a=b=c" gives "b=c" as the value. Lines without one are dropped
    // and will be missing from a later save; of duplicate keys the last wins.
    size_t equals = line.find('=', start);
    if (equals == std::string::npos) continue;
    WriteString(section, line.substr(start, equals - start), line.substr(equals + 1));
  }
  return true;
}

bool ConfigFile::Save(const std::string& filename, IFileSystem* fs) const {
  std::unique_ptr<IFile> file = Or(fs).Open(filename, kFileWrite);
  if (!file) return false;
  Save(*file);
  return true;
}

void ConfigFile::Save(IFile& file) const {
  const std::string text = SaveToString();
  file.Write(text.data(), int(text.size()));
}

std::string ConfigFile::SaveToString() const {
  std::string text;
  // Keys outside any section must come first, because after a header they would be read back as
  // part of that section.
  auto unnamed = sections_.find("");
  if (unnamed != sections_.end()) AppendKeys(text, unnamed->second);
  for (const auto& [name, keys] : sections_) {
    if (name.empty()) continue;
    text += "[" + name + "]\n";
    AppendKeys(text, keys);
  }
  return text;
}

std::string ConfigFile::ReadString(const std::string& section, const std::string& key,
                                   const std::string& def) {
  // try_emplace leaves an existing value alone and stores def otherwise, creating the section if
  // needed.
  return sections_[section].try_emplace(key, def).first->second;
}

int ConfigFile::ReadInt(const std::string& section, const std::string& key, int def) {
  // The default applies only to an absent key. A stored "12abc" reads as 12, and "abc" or an empty
  // text reads as 0.
  return int(std::strtol(ReadString(section, key, std::to_string(def)).c_str(), nullptr, 10));
}

double ConfigFile::ReadDouble(const std::string& section, const std::string& key, double def) {
  // An absent key's default also makes the trip through text, so it comes back rounded to six
  // digits.
  return std::strtod(ReadString(section, key, FormatDouble(def)).c_str(), nullptr);
}

bool ConfigFile::ReadBool(const std::string& section, const std::string& key, bool def) {
  // Text such as "true" is not a number and therefore reads as false.
  return ReadInt(section, key, def ? 1 : 0) != 0;
}

void ConfigFile::WriteString(const std::string& section, const std::string& key,
                             const std::string& value) {
  sections_[section][key] = value;
}

void ConfigFile::WriteInt(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void ConfigFile::WriteDouble(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, FormatDouble(value));
}

void ConfigFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

int ConfigFile::CountKeys(int section) const {
  if (section != -1) return 0;
  int count = 0;
  for (const auto& entry : sections_) count += int(entry.second.size());
  return count;
}

std::string ConfigFile::GetKeyName(int section, int index) const {
  if (section != -1 || index < 0) return "";
  for (const auto& entry : sections_) {
    if (index < int(entry.second.size())) {
      auto it = entry.second.begin();
      std::advance(it, index);
      return it->first;
    }
    // Skips a whole section: with sections of 2 and 3 keys, index 3 becomes 1, the second key of
    // the second section. Adding a key can shift later indexes.
    index -= int(entry.second.size());
  }
  return "";
}

}  // namespace kestal
