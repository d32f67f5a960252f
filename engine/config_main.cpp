// config: writes a valid engine.ini in the base directory (in the user's
// configuration directory when the base directory is installed).
//
//   config                      keep what engine.ini holds, fill in defaults
//   config --list-drivers       list the video drivers in system/video/
//   config --list-joysticks     list the joysticks, with their SDL GUIDs and
//                               whether the mapping database knows them
//   config Section/Key=value …  set values, e.g. Video/Driver=standard32.so
//
// Values are checked by the engine's own reading, which rewrites the file
// whole, so whatever is given here ends up normalised.
#include <cstdio>
#include <string>
#include <vector>

#include "files/ConfigFile.h"
#include "files/Directory.h"
#include "files/UserDirectories.h"
#include "platform/EngineConfig.h"
#include "platform/Input.h"

using namespace kestal;

namespace {

int ListDrivers() {
  if (!EnterDirectory("system/video")) return 1;
  for (const std::string& name : ListFiles("*.so")) std::printf("%s\n", name.c_str());
  LeaveDirectory();
  return 0;
}

int ListJoysticks() {
  if (!OpenJoysticks()) return 1;
  const std::vector<std::string> lines = DescribeJoysticks();
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  if (lines.empty()) std::printf("No joysticks are connected\n");
  CloseJoysticks();
  return 0;
}

bool SetValue(ConfigFile& file, const std::string& arg) {
  size_t slash = arg.find('/'), equals = arg.find('=');
  if (slash == std::string::npos || equals == std::string::npos || slash > equals) return false;
  file.WriteString(arg.substr(0, slash), arg.substr(slash + 1, equals - slash - 1),
                   arg.substr(equals + 1));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!EnterDirectory(GetBaseDirectory())) return 1;
  SetUpUserDirectories(GetCurrentDirectoryPath());
  if (argc == 2 && std::string(argv[1]) == "--list-drivers") return ListDrivers();
  if (argc == 2 && std::string(argv[1]) == "--list-joysticks") return ListJoysticks();

  ConfigFile file;
  ReadEngineIni(file);
  for (int i = 1; i < argc; ++i) {
    if (!SetValue(file, argv[i])) {
      std::fprintf(stderr,
                   "usage: config [--list-drivers | --list-joysticks | Section/Key=value ...]\n");
      return 2;
    }
  }
  if (file.ReadString("Video", "Driver", "").empty())
    file.WriteString("Video", "Driver", "standard32.so");
  if (!WriteEngineIni(file)) return 1;
  EngineConfig config;
  LoadEngineConfig(config);
  return 0;
}
