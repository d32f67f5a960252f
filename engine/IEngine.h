// The per-game service object as scripts and the map engine see it. Every
// resource a game loads, every file it opens and every launch request goes
// through one IEngine; GameEngine is its only implementation.
//
// Ownership: what a Load/Open returns belongs to the caller until it is given
// back to the matching Destroy/Close. Saves write below the kind's directory
// of the game on disk, whatever file system the game reads from. The system objects (font, window style,
// arrows) stay owned by the engine. Sounds and MIDI songs are reference
// counted, so they travel as shared pointers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/DriverInterface.h"

namespace kestal {

class CompiledScript;
class ConfigFile;
class IAnimation;
class IFile;
class Image32;
class KFONT;
class LoadedSpriteset;
class LogFile;
class MapEngine;
class MidiStream;
class SoundStream;
class Spriteset;
class WindowStyle;
struct GameInfo;

// The game's directory of save files: OpenFile's files live there, and
// scripts list it with GetFileList when they name no directory.
constexpr char kSaveDirectory[] = "save";

class IEngine {
 public:
  virtual ~IEngine() = default;

  // Include-once lists of evaluated game and system scripts.
  virtual bool IsScriptEvaluated(const std::string& name) = 0;
  virtual bool IsSystemScriptEvaluated(const std::string& name) = 0;
  virtual void AddEvaluatedScript(const std::string& name) = 0;
  virtual void AddEvaluatedSystemScript(const std::string& name) = 0;
  virtual bool GetScriptText(const std::string& name, std::string& text) = 0;
  virtual bool GetSystemScriptText(const std::string& name, std::string& text) = 0;

  // Scripts compiled once and run many times (map engine hooks).
  virtual CompiledScript* CompileScript(const std::string& text, std::string& error) = 0;
  virtual bool IsScriptBeingUsed(CompiledScript* script) = 0;
  virtual bool ExecuteScript(CompiledScript* script, bool& should_exit, std::string& error) = 0;
  virtual void DestroyScript(CompiledScript* script) = 0;

  // Launch requests.
  virtual void GetGameList(std::vector<GameInfo>& games) = 0;
  virtual void ExecuteGame(const std::string& directory) = 0;
  virtual void RestartGame() = 0;

  virtual MapEngine* GetMapEngine() = 0;  // null while no map engine exists

  virtual LogFile* OpenLog(const std::string& name) = 0;
  virtual void CloseLog(LogFile* log) = 0;

  // Shared through the game's spriteset cache: one per file name.
  virtual LoadedSpriteset* LoadSpriteset(const std::string& filename) = 0;
  virtual void DestroySpriteset(LoadedSpriteset* spriteset) = 0;
  // One more use of a spriteset already held, given back through
  // DestroySpriteset like a loaded one; returns spriteset.
  virtual LoadedSpriteset* ShareSpriteset(LoadedSpriteset* spriteset) = 0;
  virtual bool SaveSpriteset(const Spriteset& spriteset, const std::string& filename) = 0;

  virtual KFONT* GetSystemFont() = 0;
  virtual KFONT* LoadFont(const std::string& filename) = 0;
  virtual void DestroyFont(KFONT* font) = 0;
  virtual bool SaveFont(const KFONT& font, const std::string& filename) = 0;

  virtual WindowStyle* GetSystemWindowStyle() = 0;
  virtual WindowStyle* LoadWindowStyle(const std::string& filename) = 0;
  virtual void DestroyWindowStyle(WindowStyle* style) = 0;

  virtual std::shared_ptr<SoundStream> LoadSound(const std::string& filename, bool streaming) = 0;
  virtual std::shared_ptr<MidiStream> LoadMIDI(const std::string& filename) = 0;

  virtual IMAGE GetSystemArrow() = 0;
  virtual IMAGE GetSystemUpArrow() = 0;
  virtual IMAGE GetSystemDownArrow() = 0;
  virtual IMAGE LoadImage(const std::string& filename) = 0;
  virtual void DestroyImage(IMAGE image) = 0;

  virtual Image32* LoadSurface(const std::string& filename) = 0;
  virtual void DestroySurface(Image32* surface) = 0;
  virtual bool SaveSurface(const Image32& surface, const std::string& filename) = 0;  // as PNG

  virtual std::unique_ptr<IAnimation> LoadAnimation(const std::string& filename) = 0;

  // Files: listings, save files (shared per name), raw files.
  virtual void GetFileList(const std::string& directory, std::vector<std::string>& names) = 0;
  // Whether directory/name can be read through the game's file system; in
  // "save", a save file that is open counts too.
  virtual bool FileExists(const std::string& directory, const std::string& name) = 0;
  virtual ConfigFile* OpenFile(const std::string& filename) = 0;
  // False when the save file could not be written.
  virtual bool FlushFile(ConfigFile* file) = 0;
  virtual bool CloseFile(ConfigFile* file) = 0;
  virtual std::unique_ptr<IFile> OpenRawFile(const std::string& filename, bool writeable) = 0;

  // Kestal's own: the line a resource error adds below its message, naming
  // where the kind's loader looked for the name in this game and whether a
  // file is there (files/Directory.h, DescribeSearch).
  virtual std::string DescribeSearch(const std::string& kind_directory, const std::string& name,
                                     bool prefixes = true) = 0;
};

}  // namespace kestal
