// Tiled tilesets (a <tileset> inside a .tmx, or a .tsx file) as engine tiles:
// tiles are cut from the tileset's picture with its margin and spacing; a
// tile's "name" property (or its class) names it, "reflective" = true sets its
// reflection flag, its collision shapes become its obstruction segments, and
// its animation becomes a chain of animated tiles whose frame durations are
// turned into frames at the given rate.
#pragma once

#include <tinyxml2.h>

#include <memory>
#include <string>

#include "formats/Tileset.h"

namespace kestal {

// A tileset element and the directory its picture is named from; an external
// .tsx stays open as long as the record lives.
struct TiledTileset {
  const tinyxml2::XMLElement* element = nullptr;
  std::string directory;
  std::unique_ptr<tinyxml2::XMLDocument> document;

  int tileWidth() const { return element->IntAttribute("tilewidth"); }
  int tileHeight() const { return element->IntAttribute("tileheight"); }
};

std::string DirectoryOf(const std::string& path);  // with its final '/', or empty

// Opens a .tsx file.
bool OpenTsx(const std::string& path, TiledTileset& out, std::string& error);
// A map's <tileset> element: inline, or a reference to a .tsx named from the
// map's directory.
bool OpenMapTileset(const tinyxml2::XMLElement* element, const std::string& map_directory,
                    TiledTileset& out, std::string& error);

// Appends the tileset's tiles to tileset, whose tile size must be the same;
// next tiles point into tileset as a whole.
bool AppendTiledTiles(const TiledTileset& source, int fps, Tileset& tileset, std::string& error);

}  // namespace kestal
