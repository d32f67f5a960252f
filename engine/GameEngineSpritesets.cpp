// GameEngine's spriteset and animation loaders: files under the game's
// spritesets/ and animations/ directories (or "/common/" and "~/" names).
// Spritesets go through the game's cache, so a file loaded twice is shared;
// they save to spritesets/.
#include "engine/GameEngine.h"
#include "files/DefaultFileSystem.h"
#include "files/Directory.h"
#include "formats/Animation.h"
#include "formats/Spriteset.h"

namespace kestal {

LoadedSpriteset* GameEngine::LoadSpriteset(const std::string& filename) {
  if (!Accepts(filename)) return nullptr;
  const ResourcePath path("spritesets/", filename);
  return path.Valid() ? spritesets_.load(path.Path(), fs_) : nullptr;
}

void GameEngine::DestroySpriteset(LoadedSpriteset* spriteset) {
  if (spriteset) spritesets_.release(spriteset);
}

LoadedSpriteset* GameEngine::ShareSpriteset(LoadedSpriteset* spriteset) {
  spritesets_.share(spriteset);
  return spriteset;
}

bool GameEngine::SaveSpriteset(const std::string& filename,
                               const std::function<bool(Spriteset&)>& make) {
  if (!Accepts(filename)) return false;
  Spriteset spriteset;
  return make(spriteset) && spriteset.write("spritesets/" + filename, DiskFileSystem());
}

std::unique_ptr<IAnimation> GameEngine::LoadAnimation(const std::string& filename) {
  if (!Accepts(filename)) return nullptr;
  const ResourcePath path("animations/", filename);
  return path.Valid() ? OpenAnimation(path.Path(), fs_) : nullptr;
}

}  // namespace kestal
