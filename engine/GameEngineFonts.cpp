// GameEngine's font and window style loaders: files under the game's fonts/
// and windowstyles/ directories (or "/common/" and "~/" names).
#include <memory>

#include "engine/GameEngine.h"
#include "files/Directory.h"
#include "graphics/KFont.h"
#include "graphics/WindowStyle.h"

namespace kestal {
namespace {

// Loads <prefix><name> (after the path prefix rules) into resource.
template <typename Resource>
bool LoadResource(IFileSystem& fs, std::string prefix, const std::string& filename,
                  Resource& resource) {
  const int skip = ResolveResourcePath(filename, prefix);
  if (skip < 0) return false;
  const bool ok = resource.load(prefix + filename.substr(size_t(skip)), fs);
  if (filename.compare(0, 8, "/common/") == 0) LeaveDirectory();
  return ok;
}

}  // namespace

KFONT* GameEngine::LoadFont(const std::string& filename) {
  auto font = std::make_unique<KFONT>();
  if (!LoadResource(fs_, "fonts/", filename, *font)) return nullptr;
  return font.release();
}

void GameEngine::DestroyFont(KFONT* font) { delete font; }

WindowStyle* GameEngine::LoadWindowStyle(const std::string& filename) {
  auto style = std::make_unique<WindowStyle>();
  if (!LoadResource(fs_, "windowstyles/", filename, *style)) return nullptr;
  return style.release();
}

void GameEngine::DestroyWindowStyle(WindowStyle* style) { delete style; }

}  // namespace kestal
