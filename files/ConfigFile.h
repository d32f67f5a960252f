// INI-style files: sections of key=value texts ordered by byte value. Used for
// engine.ini, system.ini, game.kgm and save files. Reading an absent key
// stores its default, so a later save writes every key that was ever read.
#pragma once

#include <map>
#include <string>

#include "files/File.h"

namespace kestal {

class ConfigFile {
 public:
  ConfigFile() = default;
  explicit ConfigFile(const std::string& filename, IFileSystem* fs = nullptr);

  bool Load(const std::string& filename, IFileSystem* fs = nullptr);
  bool Load(IFile& file);  // from its current position
  // True when the file opened for writing; a short write goes unnoticed.
  bool Save(const std::string& filename, IFileSystem* fs = nullptr) const;
  void Save(IFile& file) const;
  std::string SaveToString() const;  // the text Save writes

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def);
  int ReadInt(const std::string& section, const std::string& key, int def);
  double ReadDouble(const std::string& section, const std::string& key, double def);
  bool ReadBool(const std::string& section, const std::string& key, bool def);

  void WriteString(const std::string& section, const std::string& key,
                   const std::string& value);
  void WriteInt(const std::string& section, const std::string& key, int value);
  void WriteDouble(const std::string& section, const std::string& key, double value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

  // Keys over all sections (selector -1 only).
  int CountKeys(int section) const;
  std::string GetKeyName(int section, int index) const;

  using Section = std::map<std::string, std::string>;
  const std::map<std::string, Section>& Sections() const { return sections_; }

 private:
  std::map<std::string, Section> sections_;
};

// "%g"-style text with six significant digits, as the files store doubles.
std::string FormatDouble(double value);

}  // namespace kestal
