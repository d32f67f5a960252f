/*
 * Separates the recording and replay options from the rest of the command line, then starts at
 * most one of the two; a replay wins when both files are given. StartPlayback gathers the options
 * first and then fills one Setup with the path, driver name and random seed. Replay tells a
 * recording from an input script by the file's contents, not its name.
 */
#include "engine/Playback.h"

#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/Directory.h"
#include "formats/Recording.h"
#include "platform/InputScript.h"
#include "platform/Outside.h"
#include "platform/Random.h"
#include "platform/VideoDriver.h"
#include "platform/Window.h"

namespace kestal {
namespace {

bool NamesGame(const std::vector<std::string>& arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "-game" || a == "-package" || a == "-benchmark") return true;
    // The ending counts for the first argument alone, as in the shell. The size test keeps the
    // pointer from landing before the string's start.
    if (i == 1 && a.size() >= 4 && strcasecmp(a.c_str() + a.size() - 4, ".kpk") == 0) return true;
  }
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) FatalError("Could not read '" + path + "'");
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Replay(const outside::Setup& setup, std::vector<std::string>& arguments) {
  const std::string bytes = ReadFile(setup.path);
  std::string error;
  if (LooksLikeRecording(bytes)) {
    if (!outside::StartReplay(setup, bytes, error)) FatalError(error);
    if (!NamesGame(arguments)) {
      // Keeps the program name and replaces every other argument with the recorded ones.
      arguments.resize(1);
      for (const std::string& a : outside::RecordedArguments()) arguments.push_back(a);
    }
    return;
  }
  InputScript script;
  if (!ParseInputScript(bytes, script, error)) FatalError("Input script '" + setup.path + "', " + error);
  if (!outside::StartScript(setup, script, error)) FatalError(error);
}

}  // namespace

std::vector<std::string> StartPlayback(const std::vector<std::string>& given) {
  std::vector<std::string> arguments;
  std::string record, replay;
  long until = 0;
  for (size_t i = 0; i < given.size(); ++i) {
    // An option standing last has no value, so it falls through to the returned arguments.
    const bool has_value = i + 1 < given.size();
    if (given[i] == "-record" && has_value) {
      record = given[++i];
    } else if (given[i] == "-replay" && has_value) {
      replay = given[++i];
    } else if (given[i] == "--until" && has_value) {
      char* end = nullptr;
      until = std::strtol(given[++i].c_str(), &end, 10);
      // "12x" leaves end at the x and an empty value parses as 0, so both are refused.
      if (*end || until <= 0) FatalError("--until needs a frame number above 0");
    } else {
      arguments.push_back(given[i]);
    }
  }
  // Pictures are written beside the file later, from the game's directory.
  for (std::string* path : {&record, &replay})
    if (!path->empty() && (*path)[0] != '/') *path = GetCurrentDirectoryPath() + "/" + *path;
  outside::Setup setup;
  setup.until = until;
  setup.driver = VideoDriverName();
  setup.seed = RandomSeed();
  if (!replay.empty()) {
    setup.path = replay;
    Replay(setup, arguments);
  } else if (!record.empty()) {
    setup.path = record;
    // The program name stays out, because a replay appends these arguments behind its own; the
    // test covers an empty list, where begin() + 1 would be out of range.
    setup.arguments.assign(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    std::string error;
    if (!outside::StartRecording(setup, error)) FatalError(error);
  }
  return arguments;
}

}  // namespace kestal
