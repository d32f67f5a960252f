// GameEngine's image and surface loaders: files under the game's images/
// directory (or "/common/" and "~/" names) decoded into an Image32, kept as a
// surface or handed to the video driver. Surfaces save to images/ as PNG.
#include <memory>

#include "engine/GameEngine.h"
#include "files/Directory.h"
#include "graphics/ImageFile.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

// Reads images/<name> (after the path prefix rules) through fs into image.
bool LoadImagesFile(IFileSystem& fs, const std::string& filename, Image32& image) {
  const ResourcePath path("images/", filename);
  return path.Valid() && LoadImageFile(image, path.Path(), fs);
}

}  // namespace

IMAGE GameEngine::LoadImage(const std::string& filename) {
  Image32 image;
  if (!Accepts(filename) || !LoadImagesFile(fs_, filename, image)) return nullptr;
  return CreateDriverImage(image);
}

void GameEngine::DestroyImage(IMAGE image) {
  if (image && Video().DestroyImage) Video().DestroyImage(image);
}

Image32* GameEngine::LoadSurface(const std::string& filename) {
  auto image = std::make_unique<Image32>();
  if (!Accepts(filename) || !LoadImagesFile(fs_, filename, *image)) return nullptr;
  return image.release();
}

void GameEngine::DestroySurface(Image32* surface) { delete surface; }

bool GameEngine::SaveSurface(const Image32& surface, const std::string& filename) {
  return Accepts(filename) && SaveImageFile(surface, "images/" + filename);
}

}  // namespace kestal
