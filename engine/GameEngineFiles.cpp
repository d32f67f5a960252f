// GameEngine's file operations: game script texts, save files, raw files,
// logs and listings, forwarded to engine/GameFiles.
#include "engine/GameEngine.h"
#include "files/Directory.h"
#include "files/File.h"
#include "files/LogFile.h"
#include "platform/Outside.h"

namespace kestal {

// Accepts runs first and notes in refused_name_ whether the name was refused, which tells a
// refused name from a script that could not be read; both return false.
bool GameEngine::GetScriptText(const std::string& name, std::string& text) {
  return Accepts(name) && ReadGameScript(fs_, name, text);
}

std::string GameEngine::DescribeSearch(const std::string& kind_directory, const std::string& name,
                                       bool prefixes) {
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function.
  return kestal::DescribeSearch(fs_, kind_directory, name, prefixes);
}

LogFile* GameEngine::OpenLog(const std::string& name) {
  return Accepts(name) ? OpenGameLog(name) : nullptr;
}

void GameEngine::CloseLog(LogFile* log) { CloseGameLog(log); }

// Listings are outside input: a replay gets the recorded ones.
bool GameEngine::GetFileList(const std::string& directory, std::vector<std::string>& names) {
  if (!Accepts(directory)) return false;
  if (!outside::Active()) {
    ListGameFiles(directory, save_files_, names);
    return true;
  }
  // The live listing goes into a vector of its own, so names the caller already had in the list
  // stay out of a recording.
  const std::vector<std::string> found = outside::Listing([&] {
    std::vector<std::string> live;
    ListGameFiles(directory, save_files_, live);
    return live;
  });
  names.insert(names.end(), found.begin(), found.end());
  return true;
}

// The result tells whether the directory name is valid, not whether the file is there. A refused
// name returns true with exists false; a bad directory returns false and leaves refused_name_
// false.
bool GameEngine::FileExists(const std::string& directory, const std::string& name,
                            bool& exists) {
  exists = false;
  if (!Accepts(name)) return true;
  if (!IsValidPath(directory)) return false;
  exists = GameFileExists(fs_, save_files_, directory, name);
  return true;
}

// Opening a name that is already open returns the same ConfigFile, so each successful open needs
// its own CloseFile.
ConfigFile* GameEngine::OpenFile(const std::string& filename) {
  return Accepts(filename) ? save_files_.Open(filename, fs_) : nullptr;
}

bool GameEngine::FlushFile(ConfigFile* file) { return save_files_.Flush(file); }

bool GameEngine::CloseFile(ConfigFile* file) { return save_files_.Close(file); }

std::unique_ptr<IFile> GameEngine::OpenRawFile(const std::string& filename, bool writeable) {
  return Accepts(filename) ? OpenGameRawFile(fs_, filename, writeable) : nullptr;
}

}  // namespace kestal
