// GameEngine: include-once lists, system script texts, compiled scripts and
// launch requests. Loaders and file operations live in GameEngine<Kind>.cpp.
#include "engine/GameEngine.h"

#include <algorithm>

#include "files/Directory.h"
#include "engine/IScriptHost.h"
#include "platform/Outside.h"

namespace kestal {
namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
  if (!Contains(names, name)) names.push_back(name);
}

}  // namespace

GameEngine::GameEngine(IFileSystem& fs, const SystemObjects* system_objects, const GamesList& games,
                       const std::string& system_scripts_directory, const std::string& parameters)
    : fs_(fs),
      system_objects_(system_objects),
      games_(games),
      system_scripts_directory_(system_scripts_directory),
      parameters_(parameters),
      confinement_({GetCurrentDirectoryPath(), GetBaseDirectory() + "/common"}) {}

GameEngine::~GameEngine() = default;

bool GameEngine::IsScriptEvaluated(const std::string& name) {
  return Contains(evaluated_scripts_, name);
}
bool GameEngine::IsSystemScriptEvaluated(const std::string& name) {
  return Contains(evaluated_system_scripts_, name);
}
void GameEngine::AddEvaluatedScript(const std::string& name) { AddOnce(evaluated_scripts_, name); }
void GameEngine::AddEvaluatedSystemScript(const std::string& name) {
  AddOnce(evaluated_system_scripts_, name);
}

bool GameEngine::Accepts(const std::string& name) {
  refused_name_ = !IsValidPath(name);
  return !refused_name_;
}

// System scripts take no "/common/" names.
bool GameEngine::GetSystemScriptText(const std::string& name, std::string& text) {
  if (!Accepts(name)) return false;
  refused_name_ = name[0] == '/';
  return !refused_name_ && kestal::GetSystemScriptText(name, text);
}

CompiledScript* GameEngine::CompileScript(const std::string& text, std::string& error) {
  if (!host_) return nullptr;
  CompiledScript* script = host_->Compile(text);
  if (!script) error = host_->GetError();
  return script;
}

// The extra reference keeps a script alive while it replaces or destroys
// itself (a hook script installing a new hook).
bool GameEngine::ExecuteScript(CompiledScript* script, std::string& error) {
  if (!script || !host_) return false;
  script->AddRef();
  const bool ok = script->Execute();
  if (!ok) error = host_->GetError();
  script->Release();
  return ok;
}

// The installed games are outside input: a replay gets the recorded list.
void GameEngine::GetGameList(std::vector<GameInfo>& games) {
  if (!outside::Active()) {
    games = games_;
    return;
  }
  const std::vector<std::string> fields = outside::Listing([this] {
    std::vector<std::string> live;
    for (const GameInfo& game : games_)
      live.insert(live.end(), {game.name, game.directory, game.author, game.description});
    return live;
  });
  games.clear();
  for (size_t i = 0; i + 4 <= fields.size(); i += 4)
    games.push_back(GameInfo{fields[i], fields[i + 1], fields[i + 2], fields[i + 3]});
}

// An absolute path, so the launch stack can enter it from any directory.
void GameEngine::ExecuteGame(const std::string& directory) {
  next_game_ = GetBaseDirectory() + "/games/" + directory;
  stop_.Request();
}

void GameEngine::RestartGame() {
  restart_ = true;
  stop_.Request();
}

}  // namespace kestal
