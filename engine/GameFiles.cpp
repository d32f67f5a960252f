/*
 * Reads, lists and writes a game's own files below its directory. SaveFileTable keeps one shared,
 * counted ConfigFile per open save name; changes stay in memory until Flush or the last Close
 * writes them. Listings and existence checks therefore consult the table as well as the disk.
 * While outside is active, save and raw file reads take a separate route, so they can be recorded
 * and replayed.
 */
#include "engine/GameFiles.h"

#include <algorithm>
#include <cstring>

#include "engine/IEngine.h"
#include "files/AtomicWrite.h"
#include "files/ConfigFile.h"
#include "files/Directory.h"
#include "files/File.h"
#include "files/LogFile.h"
#include "files/WholeFile.h"
#include "engine/WatchedFiles.h"
#include "platform/Outside.h"

namespace kestal {
namespace {

std::string SavePath(const std::string& name) { return std::string(kSaveDirectory) + "/" + name; }

// The files a game writes are outside input when it reads them back: a
// recording keeps what it read, a replay reads that.
void LoadSaveFile(ConfigFile& config, const std::string& path, IFileSystem& fs) {
  if (!outside::Active()) {
    config.Load(path, &fs);
    return;
  }
  std::unique_ptr<IFile> file = OpenReadFile(fs, path);
  if (file) config.Load(*file);
}

}  // namespace

SaveFileTable::SaveFileTable() = default;
SaveFileTable::~SaveFileTable() = default;

// The table owns the ConfigFile and callers get a plain pointer. Two opens of one name give a
// count of 2: the first Close lowers it to 1 and writes nothing, the second writes and frees.
ConfigFile* SaveFileTable::Open(const std::string& name, IFileSystem& fs) {
  auto found = files_.find(name);
  if (found != files_.end()) {
    ++found->second.references;
    return found->second.config.get();
  }
  MakeDirectory(kSaveDirectory);
  Entry entry;
  entry.config = std::make_unique<ConfigFile>();
  LoadSaveFile(*entry.config, SavePath(name), fs);  // a missing file opens empty
  entry.references = 1;
  // Taken before the entry is moved into the map; moving the unique_ptr leaves the ConfigFile at
  // the same address.
  ConfigFile* config = entry.config.get();
  files_.emplace(name, std::move(entry));
  return config;
}

// Only compares addresses, so a pointer that is not in the table is never followed; Flush and
// Close then return true and do nothing.
std::map<std::string, SaveFileTable::Entry>::iterator SaveFileTable::Find(ConfigFile* file) {
  return std::find_if(files_.begin(), files_.end(),
                      [file](const auto& item) { return item.second.config.get() == file; });
}

bool SaveFileTable::Flush(ConfigFile* file) {
  auto found = Find(file);
  return found == files_.end() || SaveConfigAtomically(*file, SavePath(found->first));
}

bool SaveFileTable::Close(ConfigFile* file) {
  auto found = Find(file);
  if (found == files_.end() || --found->second.references > 0) return true;
  // The write comes before the erase, which destroys both the config and the name used here. The
  // entry goes even if the write fails, so the caller can't retry with this pointer.
  const bool written = SaveConfigAtomically(*file, SavePath(found->first));
  files_.erase(found);
  return written;
}

void SaveFileTable::AppendOpenNames(std::vector<std::string>& names) const {
  for (const auto& item : files_)
    if (std::find(names.begin(), names.end(), item.first) == names.end())
      names.push_back(item.first);
}

bool ReadGameScript(IFileSystem& fs, const std::string& name, std::string& text) {
  const ResourcePath path("scripts/", name);
  if (!path.Valid()) return false;
  std::unique_ptr<IFile> file = fs.Open(path.Path(), kFileRead);
  if (!file || !ReadWholeFile(*file, text)) return false;
  // Cuts the text at its first zero byte: five bytes "ab", zero, "cd" become "ab".
  text.resize(std::strlen(text.c_str()));
  return true;
}

void ListGameFiles(const std::string& directory, const SaveFileTable& saves,
                   std::vector<std::string>& names) {
  // Relative to the game's directory even with a leading '/': "/common/x"
  // lists the game's common/x, never the host's /common/x.
  const size_t start = directory.find_first_not_of('/');
  // Entering changes the current directory that ListFiles reads, so each successful entry must
  // reach LeaveDirectory. An empty name or one of slashes alone lists nothing.
  if (start == std::string::npos || !EnterDirectory(directory.substr(start))) return;
  for (std::string& name : ListFiles("*"))
    if (!IsAtomicTempName(name)) names.push_back(std::move(name));
  LeaveDirectory();
  if (directory == kSaveDirectory) saves.AppendOpenNames(names);
}

bool GameFileExists(IFileSystem& fs, const SaveFileTable& saves, const std::string& directory,
                    const std::string& name) {
  // A newly opened save file exists for the game even before it is first written.
  if (directory == kSaveDirectory && saves.IsOpen(name)) return true;
  // Relative to the game's directory even with a leading '/', as listings are.
  const size_t start = directory.find_first_not_of('/');
  if (start == std::string::npos) return false;
  return fs.Open(directory.substr(start) + "/" + name, kFileRead) != nullptr;
}

std::unique_ptr<IFile> OpenGameRawFile(IFileSystem& fs, const std::string& name,
                                       bool writeable) {
  const std::string path = "other/" + name;
  if (writeable && outside::WritesFiles()) MakeDirectory("other");
  if (!outside::Active()) return fs.Open(path, writeable ? kFileWrite : kFileRead);
  return writeable ? OpenWatchedFile(fs, path) : OpenReadFile(fs, path);
}

LogFile* OpenGameLog(const std::string& name) {
  MakeDirectory("logs");
  // The unique_ptr frees the log if opening fails; on success the caller owns it until
  // CloseGameLog.
  auto log = std::make_unique<LogFile>();
  if (!log->Open(ToHostPath("logs/" + name))) return nullptr;
  return log.release();
}

void CloseGameLog(LogFile* log) { delete log; }

}  // namespace kestal
