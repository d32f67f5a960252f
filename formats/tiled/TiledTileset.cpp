/*
 * Reads Tiled tilesets, embedded in a map or in files of their own, and appends them to the
 * engine's tileset. Reading goes from settings to pictures to per-tile details, because each step
 * relies on the one before. In between, a tile's id is its index in the tiles vector.
 * AppendEngineTiles keeps that order behind the tiles already present and turns frame lists in
 * milliseconds into linked tiles with delays in engine frames.
 */
#include "formats/tiled/TiledTileset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/ImageFile.h"

namespace kestal {
namespace {

using tinyxml2::XMLElement;

constexpr int kMaxSide = 4096;
constexpr int kMaxTiles = 65535;

bool Fail(const TiledTileset& t, const std::string& what, std::string& error) {
  error = "tileset '" + t.name + "' " + what;
  return false;
}

// The picture an <image> element names, with its transparent colour applied.
bool LoadPicture(const XMLElement* image, const std::string& path, const TiledFiles& files,
                 Image32& picture, std::string& error) {
  const char* source = image->Attribute("source");
  std::string file;
  if (!source || !ResolveTiledName(files, path, source, file)) {
    error = "names no picture inside the game" + (source ? ": " + std::string(source) : "");
    return false;
  }
  if (!LoadImageFile(picture, file, files.fs)) {
    error = "has a picture that cannot be read: " + file;
    return false;
  }
  if (const char* trans = image->Attribute("trans")) {
    // The colour may start with # or not: ff00ff becomes red 255, green 0, blue 255, passed on
    // with alpha 255.
    const unsigned long rgb = std::strtoul(trans[0] == '#' ? trans + 1 : trans, nullptr, 16);
    picture.replaceColor(RGBA{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255},
                         kTransparentBlack);
  }
  return true;
}

// Tiles cut left to right, top to bottom, as many as the picture holds.
bool CutSheet(const XMLElement* ts, const XMLElement* image, const std::string& path,
              const TiledFiles& files, TiledTileset& out, std::string& error) {
  const int spacing = ts->IntAttribute("spacing"), margin = ts->IntAttribute("margin");
  if (spacing < 0 || margin < 0 || spacing > kMaxSide || margin > kMaxSide)
    return Fail(out, "has a spacing or margin outside 0 to 4096", error);
  Image32 sheet;
  std::string why;
  if (!LoadPicture(image, path, files, sheet, why)) return Fail(out, why, error);
  const int tw = out.tile_width, th = out.tile_height;
  // Only the left and top margins are taken off, unlike in CutTileSheet: with tiles of 16, margin
  // 1 and spacing 1, a width of 51 gives 51 / 17 = 3 columns, where CutTileSheet counts 50 / 17 =
  // 2. The clamp to 0 matters when the margin exceeds the sheet, as two negative counts would
  // multiply to a positive one.
  const int columns = std::max(0, (sheet.width() - margin + spacing) / (tw + spacing));
  const int rows = std::max(0, (sheet.height() - margin + spacing) / (th + spacing));
  if (int64_t(columns) * rows > kMaxTiles)
    return Fail(out, "cuts more than 65535 tiles from its picture", error);
  out.tiles.resize(size_t(columns) * size_t(rows));
  for (int i = 0; i < columns * rows; ++i) {
    const int left = margin + (i % columns) * (tw + spacing);
    const int top = margin + (i / columns) * (th + spacing);
    out.tiles[size_t(i)].image = sheet.section(left, top, tw, th);
  }
  return true;
}

// An image collection: each <tile> brings a picture of its own size.
bool ReadCollection(const XMLElement* ts, const std::string& path, const TiledFiles& files,
                    TiledTileset& out, std::string& error) {
  for (const XMLElement* t = ts->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
    const XMLElement* image = t->FirstChildElement("image");
    if (!image) continue;
    const int id = t->IntAttribute("id", -1);
    if (id < 0 || id >= kMaxTiles) return Fail(out, "has a tile id outside 0 to 65534", error);
    // Ids may have gaps and come in any order; a skipped id leaves a tile with an empty picture,
    // which keeps each id equal to its index.
    if (size_t(id) >= out.tiles.size()) out.tiles.resize(size_t(id) + 1);
    std::string why;
    Image32& picture = out.tiles[size_t(id)].image;
    if (!LoadPicture(image, path, files, picture, why)) return Fail(out, why, error);
    if (picture.width() > kMaxSide || picture.height() > kMaxSide)
      return Fail(out, "has a tile picture larger than 4096 x 4096", error);
  }
  return true;
}

void AddCollision(const XMLElement* tile, TiledTile& target) {
  const XMLElement* group = tile->FirstChildElement("objectgroup");
  for (const XMLElement* o = group ? group->FirstChildElement("object") : nullptr; o;
       o = o->NextSiblingElement("object")) {
    const std::vector<Segment> edges = ShapeSegments(o, 0, 0);
    target.segments.insert(target.segments.end(), edges.begin(), edges.end());
  }
}

void AddAnimation(const XMLElement* tile, const TiledTileset& set, TiledTile& target) {
  const XMLElement* animation = tile->FirstChildElement("animation");
  for (const XMLElement* f = animation ? animation->FirstChildElement("frame") : nullptr; f;
       f = f->NextSiblingElement("frame")) {
    const int id = f->IntAttribute("tileid", -1);
    // Frames that name no tile with a picture are dropped, so AppendEngineTiles can index
    // source.tiles by frame id unchecked. The duration is capped at 16777216 ms, over four and a
    // half hours.
    if (id >= 0 && size_t(id) < set.tiles.size() && !set.tiles[size_t(id)].image.empty())
      target.frames.push_back({id, std::clamp(f->IntAttribute("duration"), 0, 1 << 24)});
  }
}

// Runs after the pictures are in, because animation frames are checked against them. Tile elements
// with a missing or unknown id are passed over without an error.
void ReadTileDetails(const XMLElement* ts, TiledTileset& out) {
  for (const XMLElement* t = ts->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
    const int id = t->IntAttribute("id", -1);
    if (id < 0 || size_t(id) >= out.tiles.size()) continue;
    TiledTile& tile = out.tiles[size_t(id)];
    const std::string kind = ClassOf(t);
    if (!kind.empty()) tile.name = kind;
    const Properties props = ReadProperties(t);
    // A name property wins over the tile's class.
    if (!Get(props, "name").empty()) tile.name = Get(props, "name");
    tile.reflective = Get(props, "reflective") == "true";
    AddCollision(t, tile);
    AddAnimation(t, out, tile);
  }
}

// Settings that change where Tiled draws tiles and that the engine has no
// use for are refused rather than drawn in the wrong place.
bool CheckPlacement(const XMLElement* ts, TiledTileset& out, std::string& error) {
  const char* render_size = ts->Attribute("tilerendersize");
  if (render_size && std::string(render_size) != "tile")
    return Fail(out, "draws its tiles at the map's grid size: set Tile Render Size to Tile", error);
  const char* alignment = ts->Attribute("objectalignment");
  if (alignment && std::string(alignment) != "unspecified" &&
      std::string(alignment) != "bottomleft")
    return Fail(out, "aligns its tile objects to '" + std::string(alignment) +
                         "': set Object Alignment to Bottom Left", error);
  if (const XMLElement* offset = ts->FirstChildElement("tileoffset")) {
    out.offset_x = offset->IntAttribute("x");
    out.offset_y = offset->IntAttribute("y");
    if (std::abs(out.offset_x) > kMaxSide || std::abs(out.offset_y) > kMaxSide)
      return Fail(out, "has a tile offset beyond 4096 pixels", error);
  }
  return true;
}

bool ReadTileset(const XMLElement* ts, const std::string& path, const TiledFiles& files,
                 TiledTileset& out, std::string& error) {
  // Set before any check, since Fail quotes it; an unnamed tileset goes by its file path.
  out.name = ts->Attribute("name") ? ts->Attribute("name") : path;
  out.tile_width = ts->IntAttribute("tilewidth");
  out.tile_height = ts->IntAttribute("tileheight");
  // CutSheet divides by tile size plus spacing, so sizes below 1 must be refused before it runs.
  if (out.tile_width < 1 || out.tile_height < 1 || out.tile_width > kMaxSide ||
      out.tile_height > kMaxSide)
    return Fail(out, "has a tile size outside 1 to 4096", error);
  if (!CheckPlacement(ts, out, error)) return false;
  const XMLElement* image = ts->FirstChildElement("image");
  if (!(image ? CutSheet(ts, image, path, files, out, error)
              : ReadCollection(ts, path, files, out, error)))
    return false;
  // Happens when the sheet is smaller than one tile or a collection has no pictures.
  if (out.tiles.empty()) return Fail(out, "holds no tiles", error);
  ReadTileDetails(ts, out);
  return true;
}

// The delay of each frame of an animation at fps. Tiled shows frame k until
// more than the durations of frames 0 to k have passed, and the engine shows
// a tile for its delay and one frame more; counting from the start of the
// animation keeps the rounding from adding up.
std::vector<int> Delays(const std::vector<std::pair<int, int>>& frames, int fps) {
  std::vector<int> delays;
  int64_t ms = 0, shown = 0;
  for (const auto& frame : frames) {
    ms += frame.second;
    // At 60 fps two frames of 100 ms give next 7, then 13, so the delays are 6 and 5: the engine
    // shows them for 7 and 6 frames, 13 in total.
    const int64_t next = ms * fps / 1000 + 1;  // the first logical frame of the next one
    // A duration too short for one engine frame still takes one; shown then runs ahead and later
    // delays shrink to catch up.
    delays.push_back(int(std::max<int64_t>(0, next - shown - 1)));
    shown += delays.back() + 1;
  }
  return delays;
}

}  // namespace

// Gaps without a picture count as fitting, because AppendEngineTiles fills them with transparent
// tiles.
bool TiledTileset::Uniform(int w, int h) const {
  return std::all_of(tiles.begin(), tiles.end(), [&](const TiledTile& t) {
    return t.image.empty() || (t.image.width() == w && t.image.height() == h);
  });
}

bool ReadTsx(const std::string& path, const TiledFiles& files, TiledTileset& out,
             std::string& error) {
  tinyxml2::XMLDocument doc;
  if (!LoadTiledXml(files, path, doc, error)) return false;
  const XMLElement* ts = doc.FirstChildElement("tileset");
  if (!ts) {
    error = path + " holds no tileset";
    return false;
  }
  return ReadTileset(ts, path, files, out, error);
}

bool ReadMapTileset(const XMLElement* element, const std::string& map_path,
                    const TiledFiles& files, TiledTileset& out, std::string& error) {
  const char* source = element->Attribute("source");
  // An embedded tileset resolves its pictures from the map's path, an external one from its own
  // file.
  if (!source) return ReadTileset(element, map_path, files, out, error);
  std::string path;
  if (!ResolveTiledName(files, map_path, source, path)) {
    error = "the tileset " + std::string(source) + " lies outside the game";
    return false;
  }
  return ReadTsx(path, files, out, error);
}

bool AppendEngineTiles(const TiledTileset& source, int fps, Tileset& tileset,
                       std::string& error) {
  if (!source.Uniform(tileset.tileWidth(), tileset.tileHeight())) {
    error = "tileset '" + source.name + "' has tiles of another size than " +
            std::to_string(tileset.tileWidth()) + " x " + std::to_string(tileset.tileHeight());
    return false;
  }
  const int first = tileset.numTiles();
  size_t copies = 0;
  // An animation of n frames uses its own tile plus n - 1 copies.
  for (const TiledTile& t : source.tiles) copies += t.frames.empty() ? 0 : t.frames.size() - 1;
  // Checked before the first append, so a refused tileset leaves the map's tiles unchanged.
  if (first + source.tiles.size() + copies > size_t(kMaxTiles)) {
    error = "tileset '" + source.name + "' brings the map past 65535 tiles";
    return false;
  }
  // All source tiles go in first and in order, so that id becomes first + id; the copies for
  // animations follow behind them.
  for (const TiledTile& t : source.tiles) {
    tileset.appendTiles(1);
    Tile& tile = tileset.tile(tileset.numTiles() - 1);
    if (t.image.empty()) tile.image.fill(kTransparentBlack);
    else tile.image = t.image;
    tile.name = t.name;
    tile.reflective = t.reflective;
    tile.segments = t.segments;
  }
  for (size_t id = 0; id < source.tiles.size(); ++id) {
    const std::vector<std::pair<int, int>>& frames = source.tiles[id].frames;
    if (frames.empty()) continue;
    const int own = first + int(id);
    // The tile shows its first frame, which need not be its own picture.
    tileset.tile(own).image = source.tiles[size_t(frames[0].first)].image;
    const std::vector<int> delays = Delays(frames, fps);
    // An engine tile has a single link and delay, so frames after the first get copies instead of
    // links to the source tiles, which may be animated themselves or serve several animations.
    // With 10 tiles present and 4 added, tile 1 with three frames, as the first animated one, runs
    // 11, 14, 15 and back to 11.
    for (size_t k = 0; k < frames.size(); ++k) {
      int index = own;
      if (k > 0) {
        tileset.appendTiles(1);
        index = tileset.numTiles() - 1;
        Tile& copy = tileset.tile(index);
        // Brings along name, reflection and segments, so these stay the same through the
        // animation.
        copy = tileset.tile(own);
        copy.image = source.tiles[size_t(frames[k].first)].image;
      }
      Tile& step = tileset.tile(index);
      step.animated = frames.size() > 1;
      step.delay = step.animated ? delays[k] : 0;
      // Before the last frame, numTiles() is the index that the next round's append will get.
      step.next_tile = k + 1 < frames.size() ? tileset.numTiles() : own;
    }
  }
  return true;
}

}  // namespace kestal
