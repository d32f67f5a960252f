// Log files: text appended below a game's logs/ directory. Every line starts
// with the local time in asctime form; named blocks nest and indent their
// contents by two blanks per open block. One file collects many runs, each
// framed by an opening and a closing line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kestal {

class LogFile {
 public:
  LogFile() = default;
  ~LogFile() { Close(); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool Open(const std::string& path);  // appends; writes the opening line
  bool Write(const std::string& message);
  void BeginBlock(const std::string& name);
  void EndBlock();
  bool Close();  // writes the closing line

 private:
  void Line(const std::string& text);

  FILE* file_ = nullptr;
  std::vector<std::string> blocks_;
};

// The local time as asctime writes it, without the line feed.
std::string LogTimeText();

}  // namespace kestal
