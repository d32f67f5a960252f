// The per-game service object: one per game directory or package, living for
// all restarts of that game. A run (Launch.cpp) gives it the run's script
// host and map engine; everything else survives restarts: the open save
// files, and the include-once lists until the run clears them.
//
// The loaders and saves of each resource kind live in files of their own
// (GameEngineFonts.cpp, GameEngineImages.cpp, ...), the run in Launch.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameFiles.h"
#include "engine/GamesList.h"
#include "engine/IEngine.h"
#include "engine/SystemObjects.h"
#include "files/Confinement.h"
#include "graphics/LoadedSpriteset.h"

namespace kestal {

class IFileSystem;
class ScriptHost;
struct SystemObjects;

class GameEngine : public IEngine {
 public:
  GameEngine(IFileSystem& fs, const SystemObjects* system_objects, const GamesList& games,
             const std::string& system_scripts_directory, const std::string& parameters);
  ~GameEngine() override;

  // Launch.cpp: one run of the game; returns the next-game text.
  std::string Run();
  bool RestartRequested() const { return restart_; }
  // F5: stops the running script and map engine and restarts the game.
  void RestartByHand();
  bool RestartedByHand() const { return restarted_by_hand_; }

  IFileSystem& FileSystem() { return fs_; }
  const SystemObjects* Objects() const { return system_objects_; }
  const std::string& SystemScriptsDirectory() const { return system_scripts_directory_; }
  const std::string& Parameters() const { return parameters_; }
  ScriptHost* Host() { return host_; }

  // The game's drawable copies of the system objects, made and destroyed by
  // CreateGameSystemObjects / DestroyGameSystemObjects for each run.
  GameSystemObjects system_copies;
  SpritesetCache& Spritesets() { return spritesets_; }
  SaveFileTable& SaveFiles() { return save_files_; }

  // IEngine
  bool IsScriptEvaluated(const std::string& name) override;
  bool IsSystemScriptEvaluated(const std::string& name) override;
  void AddEvaluatedScript(const std::string& name) override;
  void AddEvaluatedSystemScript(const std::string& name) override;
  bool GetScriptText(const std::string& name, std::string& text) override;
  bool GetSystemScriptText(const std::string& name, std::string& text) override;
  CompiledScript* CompileScript(const std::string& text, std::string& error) override;
  bool IsScriptBeingUsed(CompiledScript* script) override;
  bool ExecuteScript(CompiledScript* script, bool& should_exit, std::string& error) override;
  void DestroyScript(CompiledScript* script) override;
  void GetGameList(std::vector<GameInfo>& games) override;
  void ExecuteGame(const std::string& directory) override;
  void RestartGame() override;
  MapEngine* GetMapEngine() override { return map_engine_; }
  LogFile* OpenLog(const std::string& name) override;
  void CloseLog(LogFile* log) override;
  LoadedSpriteset* LoadSpriteset(const std::string& filename) override;
  void DestroySpriteset(LoadedSpriteset* spriteset) override;
  LoadedSpriteset* ShareSpriteset(LoadedSpriteset* spriteset) override;
  bool SaveSpriteset(const Spriteset& spriteset, const std::string& filename) override;
  KFONT* GetSystemFont() override { return system_copies.font.get(); }
  KFONT* LoadFont(const std::string& filename) override;
  void DestroyFont(KFONT* font) override;
  bool SaveFont(const KFONT& font, const std::string& filename) override;
  WindowStyle* GetSystemWindowStyle() override { return system_copies.window_style.get(); }
  WindowStyle* LoadWindowStyle(const std::string& filename) override;
  void DestroyWindowStyle(WindowStyle* style) override;
  std::shared_ptr<SoundStream> LoadSound(const std::string& filename, bool streaming) override;
  std::shared_ptr<MidiStream> LoadMIDI(const std::string& filename) override;
  IMAGE GetSystemArrow() override { return system_copies.arrow; }
  IMAGE GetSystemUpArrow() override { return system_copies.up_arrow; }
  IMAGE GetSystemDownArrow() override { return system_copies.down_arrow; }
  IMAGE LoadImage(const std::string& filename) override;
  void DestroyImage(IMAGE image) override;
  Image32* LoadSurface(const std::string& filename) override;
  void DestroySurface(Image32* surface) override;
  bool SaveSurface(const Image32& surface, const std::string& filename) override;
  std::unique_ptr<IAnimation> LoadAnimation(const std::string& filename) override;
  void GetFileList(const std::string& directory, std::vector<std::string>& names) override;
  bool FileExists(const std::string& directory, const std::string& name) override;
  ConfigFile* OpenFile(const std::string& filename) override;
  bool FlushFile(ConfigFile* file) override;
  bool CloseFile(ConfigFile* file) override;
  std::unique_ptr<IFile> OpenRawFile(const std::string& filename, bool writeable) override;
  std::string DescribeSearch(const std::string& kind_directory, const std::string& name,
                             bool prefixes) override;

 private:
  bool TopLevelStopped(const ScriptHost& host) const;

  IFileSystem& fs_;
  const SystemObjects* system_objects_;
  const GamesList& games_;
  std::string system_scripts_directory_;
  std::string parameters_;
  ScriptHost* host_ = nullptr;  // the current run's, or null
  std::string next_game_;
  bool restart_ = false;
  bool restarted_by_hand_ = false;
  SpritesetCache spritesets_;
  SaveFileTable save_files_;
  std::vector<std::string> evaluated_scripts_;
  std::vector<std::string> evaluated_system_scripts_;
  MapEngine* map_engine_ = nullptr;  // the current run's, or null
  FileConfinement confinement_;      // the game's directory and common/
};

}  // namespace kestal
