// GameEngine's font and window style loaders: files under the game's fonts/
// and windowstyles/ directories (or "/common/" and "~/" names). Fonts save
// to fonts/.
#include <memory>

#include "engine/GameEngine.h"
#include "files/Directory.h"
#include "graphics/KFont.h"
#include "graphics/WindowStyle.h"

namespace kestal {
namespace {

// Loads filename (after the path prefix rules) below kind_directory into
// resource.
template <typename Resource>
bool LoadResource(IFileSystem& fs, const std::string& kind_directory, const std::string& filename,
                  Resource& resource) {
  const ResourcePath path(kind_directory, filename);
  return path.Valid() && resource.load(path.Path(), fs);
}

}  // namespace

KFONT* GameEngine::LoadFont(const std::string& filename) {
  auto font = std::make_unique<KFONT>();
  if (!Accepts(filename) || !LoadResource(fs_, "fonts/", filename, *font)) return nullptr;
  return font.release();
}

void GameEngine::DestroyFont(KFONT* font) { delete font; }

bool GameEngine::SaveFont(const KFONT& font, const std::string& filename) {
  return Accepts(filename) && font.save("fonts/" + filename);
}

WindowStyle* GameEngine::LoadWindowStyle(const std::string& filename) {
  auto style = std::make_unique<WindowStyle>();
  if (!Accepts(filename) || !LoadResource(fs_, "windowstyles/", filename, *style))
    return nullptr;
  return style.release();
}

void GameEngine::DestroyWindowStyle(WindowStyle* style) { delete style; }

}  // namespace kestal
