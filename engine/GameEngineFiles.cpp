// GameEngine's file operations: game script texts, save files, raw files,
// logs and listings, forwarded to engine/GameFiles.
#include "engine/GameEngine.h"
#include "files/Directory.h"
#include "files/File.h"
#include "files/LogFile.h"
#include "platform/Outside.h"

namespace kestal {

bool GameEngine::GetScriptText(const std::string& name, std::string& text) {
  return ReadGameScript(fs_, name, text);
}

std::string GameEngine::DescribeSearch(const std::string& kind_directory, const std::string& name,
                                       bool prefixes) {
  return kestal::DescribeSearch(fs_, kind_directory, name, prefixes);
}

LogFile* GameEngine::OpenLog(const std::string& name) { return OpenGameLog(name); }

void GameEngine::CloseLog(LogFile* log) { CloseGameLog(log); }

// Listings are outside input: a replay gets the recorded ones.
void GameEngine::GetFileList(const std::string& directory, std::vector<std::string>& names) {
  if (!outside::Active()) return ListGameFiles(directory, save_files_, names);
  const std::vector<std::string> found = outside::Listing([&] {
    std::vector<std::string> live;
    ListGameFiles(directory, save_files_, live);
    return live;
  });
  names.insert(names.end(), found.begin(), found.end());
}

bool GameEngine::FileExists(const std::string& directory, const std::string& name) {
  return GameFileExists(fs_, save_files_, directory, name);
}

ConfigFile* GameEngine::OpenFile(const std::string& filename) {
  return save_files_.Open(filename, fs_);
}

bool GameEngine::FlushFile(ConfigFile* file) { return save_files_.Flush(file); }

bool GameEngine::CloseFile(ConfigFile* file) { return save_files_.Close(file); }

std::unique_ptr<IFile> GameEngine::OpenRawFile(const std::string& filename, bool writeable) {
  return OpenGameRawFile(fs_, filename, writeable);
}

}  // namespace kestal
