// GameEngine's spriteset and animation loaders: files under the game's
// spritesets/ and animations/ directories (or "/common/" and "~/" names).
// Spritesets go through the game's cache, so a file loaded twice is shared.
#include "engine/GameEngine.h"
#include "files/Directory.h"
#include "formats/Animation.h"

namespace kestal {
namespace {

// The path of name below prefix after the path prefix rules; false when the
// base directory cannot be entered. common is set when the caller must leave
// the base directory after loading.
bool ResourcePath(std::string prefix, const std::string& name, std::string& path, bool& common) {
  const int skip = ResolveResourcePath(name, prefix);
  if (skip < 0) return false;
  common = name.compare(0, 8, "/common/") == 0;
  path = prefix + name.substr(size_t(skip));
  return true;
}

}  // namespace

LoadedSpriteset* GameEngine::LoadSpriteset(const std::string& filename) {
  std::string path;
  bool common = false;
  if (!ResourcePath("spritesets/", filename, path, common)) return nullptr;
  LoadedSpriteset* spriteset = spritesets_.load(path, fs_);
  if (common) LeaveDirectory();
  return spriteset;
}

void GameEngine::DestroySpriteset(LoadedSpriteset* spriteset) {
  if (spriteset) spritesets_.release(spriteset);
}

std::unique_ptr<IAnimation> GameEngine::LoadAnimation(const std::string& filename) {
  std::string path;
  bool common = false;
  if (!ResourcePath("animations/", filename, path, common)) return nullptr;
  std::unique_ptr<IAnimation> animation = OpenAnimation(path, fs_);
  if (common) LeaveDirectory();
  return animation;
}

}  // namespace kestal
