/*
 * Appends to a text log through one stdio handle, and file_ is non-null exactly while the log is
 * open. Messages and block marks share one routine that stamps and flushes them, and the stack of
 * open blocks sets their indentation.
 */
#include "files/LogFile.h"

#include <cerrno>
#include <ctime>

#include "files/Confinement.h"
#include "files/Descriptors.h"
#include "files/UserDirectories.h"

namespace kestal {

std::string LogTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
  return text;
}

bool LogFile::Open(const std::string& path) {
  Close();
  if (!IsConfined(path)) return false;
  const std::string host = PathForWriting(path);
  file_ = std::fopen(host.c_str(), "a");
  // errno must be read right after the failed fopen, before another call can overwrite it.
  if (!file_ && RelieveDescriptorShortage(errno)) file_ = std::fopen(host.c_str(), "a");
  if (!file_) return false;
  std::fprintf(file_, "Log opened: %s\n", LogTimeText().c_str());
  std::fflush(file_);
  return true;
}

void LogFile::Line(const std::string& text) {
  std::fprintf(file_, "%s -- %s\n", LogTimeText().c_str(), text.c_str());
  std::fflush(file_);
}

static std::string Indent(size_t depth) { return std::string(depth * 2, ' '); }

bool LogFile::Write(const std::string& message) {
  if (!file_) return false;
  Line(Indent(blocks_.size()) + message);
  return true;
}

void LogFile::BeginBlock(const std::string& name) {
  blocks_.push_back(name);
  if (file_) Line(Indent(blocks_.size() - 1) + "+" + name);
}

void LogFile::EndBlock() {
  if (!file_ || blocks_.empty()) return;
  // The name is popped after its line is written, so both marks of a block share one indent: a
  // second nested block has its + and - behind 2 blanks and its messages behind 4.
  Line(Indent(blocks_.size() - 1) + "-" + blocks_.back());
  blocks_.pop_back();
}

bool LogFile::Close() {
  if (!file_) return false;
  std::fprintf(file_, "Log closed: %s\n", LogTimeText().c_str());
  std::fclose(file_);
  file_ = nullptr;
  return true;
}

}  // namespace kestal
