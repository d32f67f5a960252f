/*
 * Turns Tiled tilesets into engine tiles added at the end of a Tileset. A caller first opens a
 * source, either a .tsx file or an element of a map, and then passes it to AppendTiledTiles. That
 * cuts the whole picture into tiles and afterwards goes through the tile elements to add names,
 * flags, segments and animation. Tiled numbers tiles from 0 within each tileset, so every id is
 * checked against the number cut and shifted by the index of the first new tile.
 */
#include "tools/tiled/TiledTileset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "graphics/ImageFile.h"
#include "tools/tiled/TiledXml.h"

namespace kestal {
namespace {

using tinyxml2::XMLElement;

// Sets count to the number of tiles added, which the caller needs to check tile ids. Every failure
// returns before appendTiles, so tileset is then unchanged.
bool CutSheet(const TiledTileset& source, Tileset& tileset, int& count, std::string& error) {
  const XMLElement* ts = source.element;
  const int tw = source.tileWidth(), th = source.tileHeight();
  const int spacing = ts->IntAttribute("spacing"), margin = ts->IntAttribute("margin");
  const XMLElement* image = ts->FirstChildElement("image");
  if (!image || !image->Attribute("source")) {
    error = "tileset without a single picture (image collections are not supported)";
    return false;
  }
  Image32 sheet;
  const std::string path = source.directory + image->Attribute("source");
  if (!LoadImageFile(sheet, path, DiskFileSystem())) {
    error = "cannot read tileset picture " + path;
    return false;
  }
  // The colour key is hexadecimal with or without '#': "#ff00ff" gives red 255, green 0, blue 255.
  // It is replaced in the sheet before cutting, so all tiles copied from it get the transparency.
  if (const char* trans = image->Attribute("trans")) {
    const unsigned long rgb = std::strtoul(trans[0] == '#' ? trans + 1 : trans, nullptr, 16);
    sheet.replaceColor(RGBA{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255},
                       kTransparentBlack);
  }
  // The last tile in a row has no spacing after it, so one spacing is added before dividing. With
  // margin 1, spacing 1 and 32 pixel tiles, a 67 pixel wide sheet gives (67 - 2 + 1) / 33 = 2
  // columns.
  int columns = ts->IntAttribute("columns");
  if (columns <= 0) columns = (sheet.width() - 2 * margin + spacing) / (tw + spacing);
  count = ts->IntAttribute("tilecount");
  if (count <= 0) count = columns * ((sheet.height() - 2 * margin + spacing) / (th + spacing));
  // The limit applies to the combined tileset, counting tiles from the tilesets appended earlier.
  if (count < 1 || tileset.numTiles() + count > 65535) {
    error = "tileset picture " + path + " holds no tiles or too many";
    return false;
  }
  const int first = tileset.numTiles();
  tileset.appendTiles(count);
  // Tiles are numbered along the rows: with 8 columns, tile 10 is in column 2 of row 1.
  for (int i = 0; i < count; ++i) {
    const int left = margin + (i % columns) * (tw + spacing);
    const int top = margin + (i / columns) * (th + spacing);
    Image32& target = tileset.tile(first + i).image;
    // Pixels beyond the picture are skipped and stay as appendTiles made them, so a tile count
    // larger than the picture holds does not read outside it.
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x)
        if (left + x < sheet.width() && top + y < sheet.height())
          target.pixels()[y * tw + x] = sheet.getPixel(left + x, top + y);
  }
  return true;
}

// The offset is 0, 0 because Tiled places a tile's collision objects relative to the tile itself.
// Edges are added to those already there, so several shapes combine.
void AddCollision(const XMLElement* tile, Tile& target) {
  const XMLElement* group = tile->FirstChildElement("objectgroup");
  for (const XMLElement* o = group ? group->FirstChildElement("object") : nullptr; o;
       o = o->NextSiblingElement("object")) {
    const std::vector<Segment> edges = ShapeSegments(o, 0, 0);
    target.segments.insert(target.segments.end(), edges.begin(), edges.end());
  }
}

// The animation is stored on the tiles its frames name, which need not include the tile that
// carries the element. Each points to the next and the last back to the first: with first 10 and
// frames 3, 4, 5, tile 13 leads to 14, 14 to 15 and 15 to 13.
void AddAnimation(const XMLElement* tile, int first, int count, int fps, Tileset& tileset) {
  const XMLElement* animation = tile->FirstChildElement("animation");
  std::vector<std::pair<int, int>> frames;  // tile id, duration ms
  for (const XMLElement* f = animation ? animation->FirstChildElement("frame") : nullptr; f;
       f = f->NextSiblingElement("frame"))
    frames.push_back({f->IntAttribute("tileid"), f->IntAttribute("duration")});
  for (size_t k = 0; k < frames.size(); ++k) {
    if (frames[k].first < 0 || frames[k].first >= count) continue;
    Tile& step = tileset.tile(first + frames[k].first);
    step.animated = true;
    step.next_tile = first + frames[(k + 1) % frames.size()].first;
    // Milliseconds are rounded to frames but never below one: at 60 frames a second 100 ms becomes
    // 6, and 5 ms rounds to 0 and is raised to 1.
    step.delay = std::max(1, int(std::lround(frames[k].second * double(fps) / 1000.0)));
  }
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// element points into the document that out owns, so it is valid only while out keeps that
// document. The root is looked up only after a successful load, and a file whose top level has no
// tileset element fails too.
bool OpenTsx(const std::string& path, TiledTileset& out, std::string& error) {
  out.document = std::make_unique<tinyxml2::XMLDocument>();
  if (out.document->LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS ||
      !(out.element = out.document->FirstChildElement("tileset"))) {
    error = "cannot read tileset " + path;
    return false;
  }
  out.directory = DirectoryOf(path);
  return true;
}

// For an inline tileset document is not set, and element still belongs to the map's own XML
// document, which has to outlive out.
bool OpenMapTileset(const XMLElement* element, const std::string& map_directory,
                    TiledTileset& out, std::string& error) {
  if (const char* source = element->Attribute("source"))
    return OpenTsx(map_directory + source, out, error);
  out.element = element;
  out.directory = map_directory;
  return true;
}

// When this returns false, nothing has been appended: the size check and all of CutSheet's
// failures come before any tile is added.
bool AppendTiledTiles(const TiledTileset& source, int fps, Tileset& tileset, std::string& error) {
  if (source.tileWidth() != tileset.tileWidth() || source.tileHeight() != tileset.tileHeight()) {
    error = "tileset tile size differs from the map's";
    return false;
  }
  const int first = tileset.numTiles();
  int count = 0;
  if (!CutSheet(source, tileset, count, error)) return false;
  for (const XMLElement* t = source.element->FirstChildElement("tile"); t;
       t = t->NextSiblingElement("tile")) {
    // A missing id reads as -1 and is skipped, as is an id beyond the tiles that were cut.
    const int id = t->IntAttribute("id", -1);
    if (id < 0 || id >= count) continue;
    Tile& tile = tileset.tile(first + id);
    const std::string kind = ClassOf(t);
    if (!kind.empty()) tile.name = kind;
    const Properties props = ReadProperties(t);
    // Done after the class so that the "name" property wins when both are present.
    if (!Get(props, "name").empty()) tile.name = Get(props, "name");
    tile.reflective = Get(props, "reflective") == "true";
    AddCollision(t, tile);
    // This may change tiles before or after the current one. The loop itself sets only names,
    // reflection and segments, so the order of the tile elements cannot undo an animation.
    AddAnimation(t, first, count, fps, tileset);
  }
  return true;
}

}  // namespace kestal
