// The files a running game reads and writes besides its resources: script
// texts, save files (shared per name, written when the last user lets go),
// raw files in other/, logs in logs/ and directory listings. GameEngine
// forwards its file operations here.
//
// Save files are replaced atomically, so a killed process leaves either the
// previous save or the new one. Logs and listings go straight to the disk
// relative to the game's directory; the rest goes through the game's file
// system (for a package game that reads disk first and always writes disk).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestal {

class ConfigFile;
class IFile;
class IFileSystem;
class LogFile;

class SaveFileTable {
 public:
  SaveFileTable();
  ~SaveFileTable();  // files still open are not written

  // The save file "save/" + name, shared with every other opener of name.
  ConfigFile* Open(const std::string& name, IFileSystem& fs);
  // Both false only when a write failed: the caller reports it.
  bool Flush(ConfigFile* file);  // writes it now; unknown files are ignored
  bool Close(ConfigFile* file);  // drops one reference; the last one writes
  void AppendOpenNames(std::vector<std::string>& names) const;  // missing ones, in name order
  bool IsOpen(const std::string& name) const { return files_.count(name) > 0; }

 private:
  struct Entry {
    std::unique_ptr<ConfigFile> config;
    int references = 0;
  };
  std::map<std::string, Entry>::iterator Find(ConfigFile* file);
  std::map<std::string, Entry> files_;
};

// "scripts/" + name (with the "/common/" and "~/" prefixes), cut at its first
// zero byte.
bool ReadGameScript(IFileSystem& fs, const std::string& name, std::string& text);

// Regular files of the game's directory; for "save", open save files too.
void ListGameFiles(const std::string& directory, const SaveFileTable& saves,
                   std::vector<std::string>& names);

// Whether directory/name opens for reading through fs (for a package game, in
// the package or beside it on disk); in "save", an open save file counts.
bool GameFileExists(IFileSystem& fs, const SaveFileTable& saves, const std::string& directory,
                    const std::string& name);

// "other/" + name, for writing (other/ is created first) or reading.
std::unique_ptr<IFile> OpenGameRawFile(IFileSystem& fs, const std::string& name,
                                       bool writeable);

// "logs/" + name on disk, appended to; none when it cannot be opened.
LogFile* OpenGameLog(const std::string& name);
void CloseGameLog(LogFile* log);

}  // namespace kestal
