/*
 * Builds an engine map from a Tiled map. The tilesets come first, since gids are looked up in
 * them, then the map's bounds, which fix the size of the layers and the shift from Tiled's
 * coordinates. The walk carries offset, colour, parallax and visibility down through the groups
 * and turns each layer into tile indices: taken directly where cells sit on the grid, otherwise
 * drawn as sprites and cut. Flipped, coloured and cut tiles go through one TileBaker, whose limit
 * is checked at the end. Walls and the start layer are settled last, when the layers exist.
 */
#include "formats/tiled/TmxReader.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <tuple>
#include <utility>

#include "formats/tiled/TiledData.h"
#include "formats/tiled/TiledTileset.h"
#include "formats/tiled/TileBaker.h"
#include "formats/tiled/TmxCut.h"
#include "graphics/ImageFile.h"

namespace kestal {
namespace {

using tinyxml2::XMLElement;

// Bounds the map's sides, the tile size, a chunk's sides and a sprite's sides, so a product of two
// of them fits an int.
constexpr int kMaxSide = 4096;
constexpr size_t kMaxChunkCells = size_t(1) << 24;

// What a group passes to the layers inside it.
struct Inherited {
  // The tint is red, green, blue and alpha, each from 0 to 1.
  double opacity = 1, tint[4] = {1, 1, 1, 1};
  double x = 0, y = 0;  // offset in pixels
  double parallax_x = 1, parallax_y = 1;
  bool visible = true;

  // Factors multiply and offsets add: a layer at opacity 0.5 in a group at 0.5 ends at 0.25. Once
  // a group is hidden, nothing inside it can become visible again.
  Inherited Child(const XMLElement* e) const {
    Inherited out = *this;
    out.opacity *= std::clamp(e->DoubleAttribute("opacity", 1.0), 0.0, 1.0);
    if (const char* text = e->Attribute("tintcolor")) {
      const std::string hex = text[0] == '#' ? text + 1 : text;
      const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
      // Eight digits put alpha first: #80ff0000 is red at alpha 128. Six digits mean opaque.
      const double argb[4] = {double((v >> 16) & 255), double((v >> 8) & 255), double(v & 255),
                              hex.size() > 6 ? double(v >> 24 & 255) : 255.0};
      for (int i = 0; i < 4; ++i) out.tint[i] *= argb[i] / 255.0;
    }
    out.x += e->DoubleAttribute("offsetx");
    out.y += e->DoubleAttribute("offsety");
    out.parallax_x = std::clamp(out.parallax_x * e->DoubleAttribute("parallaxx", 1.0), -1e6, 1e6);
    out.parallax_y = std::clamp(out.parallax_y * e->DoubleAttribute("parallaxy", 1.0), -1e6, 1e6);
    out.visible = out.visible && e->IntAttribute("visible", 1) != 0;
    return out;
  }
  // Opacity and the tint's alpha become one alpha byte: opacity 0.5 without a tint gives 128.
  LayerColour Colour() const {
    auto byte = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {byte(tint[0]), byte(tint[1]), byte(tint[2]), byte(opacity * tint[3])};
  }
  // Offsets are rounded only here, after those of the groups have been added up, so fractions are
  // not lost level by level. The clamp keeps the value within an int.
  int OffsetX() const { return int(std::lround(std::clamp(x, -1e6, 1e6))); }
  int OffsetY() const { return int(std::lround(std::clamp(y, -1e6, 1e6))); }
};

struct MapTileset {
  uint32_t firstgid = 0;
  TiledTileset source;
  int block = -1;  // the engine index of its tile 0, when its tiles are the grid's size
  // Sprites of animated tiles point at this text, so it must outlive their cutting.
  std::string animated_message;
};

// Place and size are in cells; the gids run row by row from the top.
struct Chunk {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<uint32_t> gids;
};

std::string NameOf(const XMLElement* e) {
  const char* name = e->Attribute("name");
  return name ? name : "";
}

// Where an object stands: a point where it is, a rectangle at its centre, and
// a tile object (whose position is its lower left corner) at its picture's
// centre, so a person or trigger drawn over a tile lands on that tile.
std::pair<int, int> Position(const XMLElement* o, int dx, int dy) {
  const double x = o->DoubleAttribute("x"), y = o->DoubleAttribute("y");
  const double w = o->DoubleAttribute("width"), h = o->DoubleAttribute("height");
  // A 16 x 32 tile object at (100, 200) has its top at 168 and so stands at (108, 184).
  const double top = o->Attribute("gid") ? y - h : y;
  return {dx + int(std::lround(x + w / 2)), dy + int(std::lround(top + h / 2))};
}

// layer is an index into map.layers; dx and dy move Tiled's pixels to the map's. A missing
// property leaves an empty script or spriteset.
void ReadPerson(const XMLElement* o, int layer, int dx, int dy, Map& map) {
  const Properties props = ReadProperties(o);
  MapEntity person;
  person.kind = MapEntity::kPerson;
  std::tie(person.x, person.y) = Position(o, dx, dy);
  person.layer = layer;
  person.name = NameOf(o);
  person.spriteset = Get(props, "spriteset");
  // A key's place in this list is the script's index in person.scripts, so an added script needs
  // its key at the same place.
  const char* keys[kNumPersonScripts] = {"on_create", "on_destroy", "on_touch", "on_talk",
                                         "on_generate_commands"};
  for (int s = 0; s < kNumPersonScripts; ++s) person.scripts[s] = Get(props, keys[s]);
  map.entities.push_back(std::move(person));
}

void ReadTrigger(const XMLElement* o, int layer, int dx, int dy, Map& map) {
  MapEntity trigger;
  trigger.kind = MapEntity::kTrigger;
  std::tie(trigger.x, trigger.y) = Position(o, dx, dy);
  trigger.layer = layer;
  trigger.trigger_script = Get(ReadProperties(o), "script");
  map.entities.push_back(std::move(trigger));
}

// The far corner is the rounded near corner plus the rounded size: x = 10.4 and width 5.4 give 10
// and 15, although 15.8 itself would round to 16.
void ReadZone(const XMLElement* o, int layer, int dx, int dy, Map& map) {
  const Properties props = ReadProperties(o);
  MapZone zone;
  zone.x1 = dx + int(std::lround(o->DoubleAttribute("x")));
  zone.y1 = dy + int(std::lround(o->DoubleAttribute("y")));
  zone.x2 = zone.x1 + int(std::lround(o->DoubleAttribute("width")));
  zone.y2 = zone.y1 + int(std::lround(o->DoubleAttribute("height")));
  zone.layer = layer;
  zone.reactivate_steps = GetInt(props, "reactivate_steps", 8);
  zone.script = Get(props, "script");
  map.zones.push_back(std::move(zone));
}

// A direction by number or by its compass name (north, northeast, ... northwest).
int StartDirection(const std::string& text) {
  // The index is the direction number, clockwise from north at 0.
  const char* const compass[8] = {"north", "northeast", "east", "southeast",
                                  "south", "southwest", "west", "northwest"};
  for (int i = 0; i < 8; ++i)
    if (text == compass[i]) return i;
  // Missing or unreadable text gives 0, which is north; a number outside 0 to 7 is passed on as it
  // is.
  return int(std::clamp<long>(std::strtol(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

// Needs the final shift from Bounds. start_layer still counts Tiled's tile layers here; Read turns
// it into a map layer afterwards.
void ReadMapProperties(const XMLElement* root, int dx, int dy, Map& map) {
  const Properties props = ReadProperties(root);
  map.music_file = Get(props, "music");
  map.start_x = dx + GetInt(props, "start_x", 0);
  map.start_y = dy + GetInt(props, "start_y", 0);
  map.start_layer = GetInt(props, "start_layer", 0);
  map.start_direction = StartDirection(Get(props, "start_direction"));
  map.repeating = Get(props, "repeating") == "true";
  // The order is the index order of map.scripts.
  const char* scripts[kNumMapScripts] = {"on_enter",       "on_leave",       "on_leave_north",
                                         "on_leave_east",  "on_leave_south", "on_leave_west"};
  for (int i = 0; i < kNumMapScripts; ++i) map.scripts[i] = Get(props, scripts[i]);
}

// Good for one Read: the tables below are filled on the way and not cleared. Elements are held as
// plain pointers into the document that lives inside Read, so none of them may be used after it
// returns.
class TmxReader {
 public:
  TmxReader(const std::string& path, const TiledFiles& files, const TmxView& view, Map& map,
            std::string& error)
      : path_(path), files_(files), view_(view), map_(map), error_(error), baker_(map.tileset) {}

  bool Read(const std::vector<Tileset>& given);

 private:
  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }
  bool OpenRoot(tinyxml2::XMLDocument& doc);
  bool ReadTilesets(const std::vector<Tileset>& given);
  bool Embed(MapTileset& set, const Tileset& given);
  // The tileset and tile id of a gid (flags ignored); null when none holds it.
  const MapTileset* Find(uint32_t gid, int& id) const {
    // A table entry packs set and tile: 0x30005 is tile 5 of set 3. A table that was not built is
    // empty and sends each gid to FindSlowly. id means nothing when the result is null.
    gid &= kGidMask;
    if (gid >= by_gid_.size()) return FindSlowly(gid, id);
    const int32_t found = by_gid_[gid];
    id = found & 0xFFFF;
    return found < 0 ? nullptr : &sets_[size_t(found >> 16)];
  }
  const MapTileset* FindSlowly(uint32_t gid, int& id) const;
  void IndexGids();
  bool Uses(const std::vector<uint32_t>& gids, const MapTileset& set) const;
  bool Bounds();
  bool ReadChunks(const XMLElement* parent);
  bool Background();
  bool Walk(const XMLElement* parent, const Inherited& up);
  bool Cells(const XMLElement* e, const std::string& name, std::vector<uint32_t>& gids);
  bool TileLayer(const XMLElement* e, const Inherited& state);
  void PlainCells(const std::vector<uint32_t>& gids, const Inherited& state, Layer& layer);
  bool TileSprite(const std::string& layer, uint32_t gid, int x, int y, int w, int h,
                  LayerColour colour, bool object, std::vector<Sprite>& sprites);
  bool CellSprites(const std::string& name, const std::vector<uint32_t>& gids,
                   const Inherited& state, std::vector<Sprite>& sprites);
  bool ObjectGroup(const XMLElement* e, const Inherited& state, const Inherited& shown);
  bool ObjectSprites(const XMLElement* e, const Inherited& state, std::vector<Sprite>& sprites);
  bool ImageLayer(const XMLElement* e, const Inherited& state);
  bool NewLayer(const XMLElement* e, const Inherited& state, Layer& layer);
  bool AddLayer(Layer& layer, const std::vector<Sprite>* sprites);

  std::string path_;
  TiledFiles files_;
  TmxView view_;
  Map& map_;
  std::string& error_;
  TileBaker baker_;
  const XMLElement* root_ = nullptr;
  int width_ = 0, height_ = 0, tw_ = 0, th_ = 0;
  // Both are zero for a finite map and otherwise whole multiples of the tile size, which Cells
  // relies on when it divides them back.
  int shift_x_ = 0, shift_y_ = 0;  // pixels from Tiled's coordinates to the map's
  double origin_x_ = 0, origin_y_ = 0;  // parallax origin
  std::vector<int> tile_layers_;  // the map layer of each Tiled tile layer
  std::string order_ = "right-down";
  // Sorted by first gid and fixed once ReadTilesets is done, since by_gid_ and pictures_ hold
  // positions in it and sprites hold pointers into it.
  std::vector<MapTileset> sets_;
  std::vector<int32_t> by_gid_;  // set << 16 | tile id, or -1
  std::map<const XMLElement*, std::vector<Chunk>> chunks_;
  // The key is set, tile id, flip flags, width, height and colour. Map nodes do not move, so
  // sprites can point at pictures while more are added.
  std::map<std::tuple<int, int, uint32_t, int, int, uint32_t>, Image32> pictures_;
  // Growing a deque at its end leaves the earlier pictures where they are.
  std::deque<Image32> images_;  // image layers' pictures
  int entity_layer_ = 0;        // the last tile layer so far
  // Each wall with its map layer, held back because that layer may not exist yet when the wall is
  // read.
  std::vector<std::pair<int, Segment>> walls_;
  // Pixels the current layer has asked for so far; Walk sets it back to 0 for each element.
  int64_t cut_pixels_ = 0;
};

bool TmxReader::OpenRoot(tinyxml2::XMLDocument& doc) {
  if (!LoadTiledXml(files_, path_, doc, error_)) return false;
  root_ = doc.FirstChildElement("map");
  if (!root_) return Fail("no map element");
  const char* orientation = root_->Attribute("orientation");
  const std::string kind = orientation ? orientation : "";
  if (kind != "orthogonal")
    return Fail("the map is " + (kind.empty() ? std::string("of no orientation") : kind) +
                ": Kestal draws orthogonal maps only; make the map orthogonal");
  tw_ = root_->IntAttribute("tilewidth");
  th_ = root_->IntAttribute("tileheight");
  // Both sizes are divisors later on, so a zero must be stopped here.
  if (tw_ < 1 || th_ < 1 || tw_ > kMaxSide || th_ > kMaxSide)
    return Fail("the map's tile size is outside 1 to 4096");
  if (const char* order = root_->Attribute("renderorder")) order_ = order;
  origin_x_ = std::clamp(root_->DoubleAttribute("parallaxoriginx"), -1e6, 1e6);
  origin_y_ = std::clamp(root_->DoubleAttribute("parallaxoriginy"), -1e6, 1e6);
  return true;
}

// Copies given's tiles onto the end of the map's tileset. A tile id is used as an offset from
// block, so given may hold more tiles than Tiled declares but not fewer.
bool TmxReader::Embed(MapTileset& set, const Tileset& given) {
  const int declared = int(set.source.tiles.size());
  if (given.tileWidth() != tw_ || given.tileHeight() != th_)
    return Fail("a converted tileset's tile size differs from the map's");
  if (given.numTiles() < declared)
    return Fail("tileset has " + std::to_string(declared) + " tiles in Tiled but " +
                std::to_string(given.numTiles()) + " converted");
  Tileset& tileset = map_.tileset;
  if (tileset.numTiles() + given.numTiles() > TileBaker::kMaxTiles)
    return Fail("the map's tilesets hold more than 65535 tiles");
  set.block = tileset.numTiles();
  for (int i = 0; i < given.numTiles(); ++i) {
    tileset.appendTiles(1);
    // Taken anew in each round, as appending may move the tiles.
    Tile& tile = tileset.tile(set.block + i);
    tile = given.tile(i);
    // Links count from given's own start: with block 100, a link to 5 becomes 105.
    if (tile.animated) tile.next_tile += set.block;
  }
  return true;
}

bool TmxReader::ReadTilesets(const std::vector<Tileset>& given) {
  // Counts in document order, which is how given is matched, so the sorting has to wait until the
  // loop is over.
  size_t n = 0;
  for (const XMLElement* ts = root_->FirstChildElement("tileset"); ts;
       ts = ts->NextSiblingElement("tileset"), ++n) {
    MapTileset set;
    set.firstgid = ts->UnsignedAttribute("firstgid");
    if (set.firstgid < 1 || set.firstgid > kGidMask) return Fail("a tileset has no first gid");
    if (!ReadMapTileset(ts, path_, files_, set.source, error_)) return false;
    set.animated_message = "tileset '" + set.source.name + "' has animated tiles drawn off the "
                           "grid or over other tiles: Kestal animates tiles only where they fill "
                           "one cell; place them on the grid in a layer of their own";
    // A converted tileset is used as it is, one whose tiles have the grid's size is converted
    // here, and any other keeps block -1, so its tiles can only be drawn and cut.
    if (n < given.size()) {
      if (!Embed(set, given[n])) return false;
    } else if (set.source.Uniform(tw_, th_)) {
      set.block = map_.tileset.numTiles();
      if (!AppendEngineTiles(set.source, view_.fps, map_.tileset, error_)) return false;
    }
    sets_.push_back(std::move(set));
  }
  if (n < given.size()) return Fail("more converted tilesets given than the map has tilesets");
  // IndexGids and FindSlowly both need ascending first gids. A block moves along with its set, so
  // tile indices still hold.
  std::stable_sort(sets_.begin(), sets_.end(), [](const MapTileset& a, const MapTileset& b) {
    return a.firstgid < b.firstgid;
  });
  // Set once the tilesets are all appended and before anything asks the baker for a tile.
  baker_.SetBase(map_.tileset.numTiles());
  IndexGids();
  return true;
}

// The set with the highest first gid not above gid decides alone. With first gids 1 and 101, gid
// 105 is tile 4 of the second set; past that set's last tile the answer is null, and the first set
// is not tried.
const MapTileset* TmxReader::FindSlowly(uint32_t gid, int& id) const {
  for (auto it = sets_.rbegin(); it != sets_.rend(); ++it)
    if (gid >= it->firstgid) {
      id = int(gid - it->firstgid);
      const auto& tiles = it->source.tiles;
      return size_t(id) < tiles.size() && !tiles[size_t(id)].image.empty() ? &*it : nullptr;
    }
  return nullptr;
}

// A table from gid to tileset and tile, when the gids are few enough.
void TmxReader::IndexGids() {
  uint32_t most = 0;
  for (const MapTileset& set : sets_)
    most = std::max<uint32_t>(most, set.firstgid + uint32_t(set.source.tiles.size()));
  // Above about a million entries the table stays empty and Find takes the slow way.
  if (most > 1u << 20) return;
  by_gid_.assign(most, -1);
  for (size_t s = 0; s < sets_.size(); ++s) {  // in first gid order
    // A set ends where the next one begins, however many tiles it has, which matches FindSlowly.
    const uint32_t end = s + 1 < sets_.size() ? sets_[s + 1].firstgid : most;
    const auto& tiles = sets_[s].source.tiles;
    // A missing tile keeps -1 and so counts as held by no tileset.
    for (size_t id = 0; id < tiles.size() && sets_[s].firstgid + id < end; ++id)
      if (!tiles[id].image.empty()) by_gid_[sets_[s].firstgid + id] = int32_t(s << 16 | id);
  }
}

// An infinite map's chunks, and the box of the cells they use.
bool TmxReader::ReadChunks(const XMLElement* parent) {
  size_t cells = 0;
  for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string kind = e->Name();
    // Layers inside groups are gathered as well. Chunks are stored under the layer's element, so
    // Cells finds them at any depth.
    if (kind == "group" && !ReadChunks(e)) return false;
    const XMLElement* data = kind == "layer" ? e->FirstChildElement("data") : nullptr;
    for (const XMLElement* c = data ? data->FirstChildElement("chunk") : nullptr; c;
         c = c->NextSiblingElement("chunk")) {
      Chunk chunk{c->IntAttribute("x"), c->IntAttribute("y"), c->IntAttribute("width"),
                  c->IntAttribute("height"), {}};
      if (chunk.w < 1 || chunk.h < 1 || chunk.w > kMaxSide || chunk.h > kMaxSide ||
          std::abs(chunk.x) > 1 << 24 || std::abs(chunk.y) > 1 << 24)
        return Fail("layer '" + NameOf(e) + "' has a chunk of a size or place out of range");
      // Counted before the chunk's data is read, so a total that is too large stops the work
      // early.
      cells += size_t(chunk.w) * chunk.h;
      if (cells > kMaxChunkCells)
        return Fail("the map's chunks hold more than 16 million cells");
      std::string why;
      if (!ReadGids(data, c, size_t(chunk.w) * chunk.h, chunk.gids, why))
        return Fail("layer '" + NameOf(e) + "' has " + why);
      chunks_[e].push_back(std::move(chunk));
    }
  }
  return true;
}

// A finite map takes its stated size; an infinite one shrinks to the box around its used cells, so
// its size and shift follow from where tiles were placed.
bool TmxReader::Bounds() {
  if (!root_->BoolAttribute("infinite")) {
    width_ = root_->IntAttribute("width");
    height_ = root_->IntAttribute("height");
    if (width_ < 1 || width_ > kMaxSide || height_ < 1 || height_ > kMaxSide)
      return Fail("map size out of range");
    return true;
  }
  if (!ReadChunks(root_)) return false;
  // The box starts inside out: the first used cell sets all four sides, and x0 > x1 afterwards
  // means there was none.
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (const auto& [layer, chunks] : chunks_)
    for (const Chunk& c : chunks)
      for (int i = 0; i < c.w * c.h; ++i)
        if (c.gids[size_t(i)] & kGidMask) {
          // Cell i lies i % w across and i / w down: in a chunk 16 wide at x = -16, cell 18 is in
          // column -14, one row down.
          x0 = std::min(x0, c.x + i % c.w), x1 = std::max(x1, c.x + i % c.w);
          y0 = std::min(y0, c.y + i / c.w), y1 = std::max(y1, c.y + i / c.w);
        }
  if (x0 > x1) x0 = x1 = y0 = y1 = 0;  // no tile anywhere: one empty cell
  if (x1 - x0 >= kMaxSide || y1 - y0 >= kMaxSide)
    return Fail("the infinite map's tiles spread over more than 4096 x 4096 cells: "
                "Kestal maps are at most 4096 x 4096; move the tiles closer together");
  width_ = x1 - x0 + 1;
  height_ = y1 - y0 + 1;
  // With x0 = -16 and tiles 16 wide the shift is 256 pixels, which brings column -16 to 0.
  shift_x_ = -x0 * tw_;
  shift_y_ = -y0 * th_;
  return true;
}

// Gives width_ x height_ gids, row by row from the top, whichever way the map stores them.
bool TmxReader::Cells(const XMLElement* e, const std::string& name, std::vector<uint32_t>& gids) {
  const size_t count = size_t(width_) * height_;
  auto found = chunks_.find(e);
  if (found != chunks_.end() || root_->BoolAttribute("infinite")) {
    gids.assign(count, 0);
    // A layer of an infinite map without chunks is empty, not an error.
    if (found == chunks_.end()) return true;
    for (const Chunk& c : found->second)
      for (int i = 0; i < c.w * c.h; ++i) {
        // The shift divided by the tile size is in cells again: with x0 = -16, column -14 lands at
        // 2.
        const int x = c.x + i % c.w + shift_x_ / tw_, y = c.y + i / c.w + shift_y_ / th_;
        if (x >= 0 && x < width_ && y >= 0 && y < height_)
          gids[size_t(y) * width_ + x] = c.gids[size_t(i)];
      }
    return true;
  }
  const XMLElement* data = e->FirstChildElement("data");
  if (!data) return Fail("layer '" + name + "' has no data");
  std::string why;
  if (!ReadGids(data, data, count, gids, why))
    return Fail("layer '" + name + "' has " + why);
  return true;
}

// Whether any of the cells shows a tile of set.
bool TmxReader::Uses(const std::vector<uint32_t>& gids, const MapTileset& set) const {
  // Compares addresses, so set must be an element of sets_ and not a copy.
  return std::any_of(gids.begin(), gids.end(), [&](uint32_t gid) {
    int id = 0;
    return (gid & kGidMask) && Find(gid, id) == &set;
  });
}

// Cells whose tiles the blocks hold, flipped and coloured, moved by whole
// tiles: those still -1.
void TmxReader::PlainCells(const std::vector<uint32_t>& gids, const Inherited& state,
                           Layer& layer) {
  // TileLayer calls this only when the offset is whole tiles and every tile used has a block; the
  // divisions and the block + id below depend on it.
  const LayerColour colour = state.Colour();
  const bool plain = colour.identity();
  const int dx = state.OffsetX() / tw_, dy = state.OffsetY() / th_;
  auto wrap = [](int v, int n) { return (v % n + n) % n; };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (layer.tile(x, y) >= 0) continue;  // taken on the way
      // Looks back from the target: moved by 2 tiles, cell 5 takes its tile from cell 3. Cells 0
      // and 1 stay empty, or on a parallax layer 20 wide take theirs from 18 and 19.
      int sx = x - dx, sy = y - dy;
      if (layer.parallax) sx = wrap(sx, width_), sy = wrap(sy, height_);
      const uint32_t gid = sx >= 0 && sx < width_ && sy >= 0 && sy < height_
                               ? gids[size_t(sy) * width_ + sx] : 0;
      int id = 0;
      const MapTileset* set = gid & kGidMask ? Find(gid, id) : nullptr;
      // TileLayer has refused unknown gids, so no set here means an empty cell. A fully
      // transparent colour gives the clear tile too, which spares a variant for each tile.
      if (set && plain && !(gid & kFlipFlags)) layer.setTile(x, y, set->block + id);
      else layer.setTile(x, y, !set || colour.a == 0
                                   ? baker_.Clear()
                                   : baker_.Variant(set->block + id, gid & kFlipFlags, colour));
    }
}

// One tile's picture as a sprite at (x, y) of size w x h (scaled to it).
bool TmxReader::TileSprite(const std::string& layer, uint32_t gid, int x, int y, int w, int h,
                           LayerColour colour, bool object, std::vector<Sprite>& sprites) {
  int id = 0;
  const MapTileset* set = Find(gid, id);
  if (!set) return Fail("layer '" + layer + "' uses tile " + std::to_string(gid & kGidMask) +
                        ", which no tileset holds");
  const TiledTile& tile = set->source.tiles[size_t(id)];
  // A tile object keeps only its horizontal and vertical flips.
  const uint32_t flags = gid & (object ? kFlipH | kFlipV : kFlipFlags);
  const int iw = tile.image.width(), ih = tile.image.height();
  if ((flags & kFlipD) && iw != ih)
    return Fail("layer '" + layer + "' rotates tiles of tileset '" + set->source.name +
                "', whose tiles are not square: Kestal rotates square tiles only; draw the "
                "rotated tile in the tileset");
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return true;  // draws nothing
  // Each use counts, even of a picture already made, because each is drawn.
  cut_pixels_ += int64_t(w) * h;
  if (cut_pixels_ > kMaxCutPixels || sprites.size() >= size_t(1) << 22)
    return Fail("layer '" + layer + "' draws more than 268 million pixels off the grid: "
                "put its tiles on the grid");
  const uint32_t key = colour.key();
  // The entry is made empty and filled once; later sprites with the same key share its picture.
  auto [it, made] = pictures_.try_emplace(
      std::make_tuple(int(set - sets_.data()), id, flags, w, h, key));
  if (made) {
    // Flipped first, at the tile's own size, because w and h are those of the flipped picture.
    it->second = Flipped(tile.image, flags);
    if (it->second.width() != w || it->second.height() != h) it->second.rescale(w, h);
    ApplyColour(it->second, colour);
  }
  Sprite sprite;
  sprite.image = &it->second;
  sprite.x = x + set->source.offset_x;
  sprite.y = y + set->source.offset_y;
  // Only an unscaled tile of the grid's size, from a set with a block, can be shown by an engine
  // tile. It must also start on a cell's corner; otherwise it is cut and no variant is asked for.
  const bool grid = set->block >= 0 && w == tw_ && h == th_ && iw == tw_ && ih == th_;
  if (grid && sprite.x % tw_ == 0 && sprite.y % th_ == 0)
    sprite.tile = baker_.Variant(set->block + id, flags, colour);
  // A single frame does not move, so such a tile may be cut.
  if (tile.frames.size() > 1) sprite.animated = &set->animated_message;
  const int fw = flags & kFlipD ? ih : iw, fh = flags & kFlipD ? iw : ih;
  // Walls are scaled with the picture: in a tile 16 wide drawn 32 wide, x = 8 becomes 16. The
  // integer division drops fractions.
  for (Segment s : Flipped(tile.segments, iw, ih, flags)) {
    s.x1 = sprite.x + s.x1 * w / fw, s.x2 = sprite.x + s.x2 * w / fw;
    s.y1 = sprite.y + s.y1 * h / fh, s.y2 = sprite.y + s.y2 * h / fh;
    sprite.walls.push_back(s);
  }
  sprites.push_back(std::move(sprite));
  return true;
}

// A tile layer's cells in Tiled's render order, each tile standing on the
// lower left corner of its cell.
bool TmxReader::CellSprites(const std::string& name, const std::vector<uint32_t>& gids,
                            const Inherited& state, std::vector<Sprite>& sprites) {
  const bool up = order_ == "right-up" || order_ == "left-up";
  const bool left = order_ == "left-down" || order_ == "left-up";
  const LayerColour colour = state.Colour();
  for (int r = 0; r < height_; ++r)
    for (int c = 0; c < width_; ++c) {
      // In an upward order the first round takes the bottom row, so tiles higher up are drawn over
      // lower ones.
      const int y = up ? height_ - 1 - r : r, x = left ? width_ - 1 - c : c;
      const uint32_t gid = gids[size_t(y) * width_ + x];
      int id = 0;
      if (!(gid & kGidMask)) continue;
      // An unknown gid borrows the cell's size just to reach TileSprite, which refuses it with a
      // message.
      const MapTileset* set = Find(gid, id);
      const Image32* image = set ? &set->source.tiles[size_t(id)].image : nullptr;
      const int w = image ? image->width() : tw_, h = image ? image->height() : th_;
      const int flipped_w = gid & kFlipD ? h : w, flipped_h = gid & kFlipD ? w : h;
      // A picture 32 high in row 2 of a 16 pixel grid starts at 48 - 32 = 16 and so reaches up
      // into row 1.
      if (!TileSprite(name, gid, x * tw_ + state.OffsetX(),
                      (y + 1) * th_ - flipped_h + state.OffsetY(), flipped_w, flipped_h, colour,
                      false, sprites))
        return false;
    }
  return true;
}

// A layer of the map's size with e's name, visibility and parallax. A layer
// with parallax is seen round and round, so what moves off one edge comes
// back at the other.
bool TmxReader::NewLayer(const XMLElement* e, const Inherited& state, Layer& layer) {
  layer.name = NameOf(e);
  if (!layer.resize(width_, height_)) return Fail("layer '" + layer.name + "' cannot be held");
  layer.visible = state.visible;
  layer.parallax_x = float(state.parallax_x);
  layer.parallax_y = float(state.parallax_y);
  const Properties props = ReadProperties(e);
  layer.reflective = Get(props, "reflective") == "true";
  // Pixels per frame; the engine scrolls only layers marked for parallax.
  layer.scrolling_x = float(std::clamp(GetDouble(props, "scroll_x", 0), -1e6, 1e6));
  layer.scrolling_y = float(std::clamp(GetDouble(props, "scroll_y", 0), -1e6, 1e6));
  // Must be settled before cells are filled: PlainCells and CutSprites wrap by this flag.
  layer.parallax = layer.parallax_x != 1.0f || layer.parallax_y != 1.0f ||
                   layer.scrolling_x != 0.0f || layer.scrolling_y != 0.0f;
  return true;
}

// Null sprites mean the tiles are already set. The layer is moved into the map, so the caller's
// copy is spent on success.
bool TmxReader::AddLayer(Layer& layer, const std::vector<Sprite>* sprites) {
  if (map_.layers.size() >= 255)
    return Fail("the map has more than 255 layers (tile, image and tile object layers, with "
                "groups flattened): Kestal maps hold 255; merge some layers");
  if (sprites && !CutSprites(*sprites, tw_, th_, layer.parallax, layer, baker_, error_))
    return false;
  map_.layers.push_back(std::move(layer));
  return true;
}

bool TmxReader::TileLayer(const XMLElement* e, const Inherited& state) {
  const std::string name = NameOf(e);
  std::vector<uint32_t> gids;
  if (!Cells(e, name, gids)) return false;
  Layer layer;
  if (!NewLayer(e, state, layer)) return false;
  // Cells that sit on the grid keep their tiles (and animations); a layer
  // with anything off the grid is drawn and cut. Unmoved and uncoloured
  // cells take their tiles on the way (the most common case, and the one
  // that decides how fast a map opens); the others are filled after.
  const bool moved = state.OffsetX() != 0 || state.OffsetY() != 0;
  const bool direct = !moved && state.Colour().identity();
  // plain stays true while the whole layer can be shown by engine tiles; rest records that some
  // cell still waits for PlainCells.
  bool plain = state.OffsetX() % tw_ == 0 && state.OffsetY() % th_ == 0, rest = moved;
  std::vector<int>& tiles = layer.tiles();
  // The clear tile is asked for at most once in this loop, and only if an empty cell turns up.
  int clear = -1;
  for (size_t i = 0; i < gids.size(); ++i) {
    const uint32_t gid = gids[i];
    int id = 0;
    const MapTileset* set = gid & kGidMask ? Find(gid, id) : nullptr;
    if (set && direct && !(gid & kFlipFlags) && set->block >= 0) {
      tiles[i] = set->block + id;
      continue;
    }
    if (!(gid & kGidMask) && direct) {
      tiles[i] = clear < 0 ? clear = baker_.Clear() : clear;
      continue;
    }
    rest = true;
    // -1 marks the cell for PlainCells. If the layer is cut instead, CutSprites overwrites every
    // cell.
    tiles[i] = -1;
    if (!(gid & kGidMask)) continue;
    if (!set) return Fail("layer '" + name + "' uses tile " + std::to_string(gid & kGidMask) +
                          ", which no tileset holds");
    // Tiles without a block are drawn as sprites, where TileSprite judges by the picture's own
    // shape.
    if ((gid & kFlipD) && tw_ != th_ && set->block >= 0)
      return Fail("layer '" + name + "' rotates tiles of tileset '" + set->source.name +
                  "', whose tiles are not square: Kestal rotates square tiles only; draw the "
                  "rotated tile in the tileset");
    plain = plain && set->block >= 0;
  }
  // A tile offset moves tiles off the grid. The cells are searched only for sets that have one,
  // and no longer once plain is false.
  for (const MapTileset& set : sets_)
    plain = plain && ((set.source.offset_x == 0 && set.source.offset_y == 0) || !Uses(gids, set));
  // The index AddLayer will give this layer, as long as no other layer is added in between.
  entity_layer_ = int(map_.layers.size());
  tile_layers_.push_back(entity_layer_);
  if (plain) {
    if (rest) PlainCells(gids, state, layer);
    return AddLayer(layer, nullptr);
  }
  std::vector<Sprite> sprites;
  // A layer faded to nothing makes no sprites but is still added with clear cells, so the layer
  // numbers of entities and start_layer hold.
  if (state.Colour().a > 0 && !CellSprites(name, gids, state, sprites)) return false;
  return AddLayer(layer, &sprites);
}

bool TmxReader::ObjectSprites(const XMLElement* e, const Inherited& state,
                              std::vector<Sprite>& sprites) {
  std::vector<const XMLElement*> objects;
  for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object"))
    objects.push_back(o);
  // Anything but "index" draws from top to bottom by y; the stable sort keeps file order where y
  // is equal.
  const char* order = e->Attribute("draworder");
  if (!order || std::string(order) != "index")
    std::stable_sort(objects.begin(), objects.end(), [](const XMLElement* a, const XMLElement* b) {
      return a->DoubleAttribute("y") < b->DoubleAttribute("y");
    });
  const std::string layer = NameOf(e);
  const std::string where = " in layer '" + layer + "'";
  for (const XMLElement* o : objects) {
    const std::string type = ClassOf(o);
    const std::string id = std::to_string(o->IntAttribute("id"));
    // Objects of these classes are left to ObjectGroup and draw nothing, even when they have a
    // gid.
    if (type == "person" || type == "trigger" || type == "zone" || type == "obstruction" ||
        o->IntAttribute("visible", 1) == 0)
      continue;
    if (o->FirstChildElement("text"))
      return Fail("text object " + id + where + ": Kestal draws no text on maps; put the text "
                  "in a tile or draw it from a script");
    const uint32_t gid = o->UnsignedAttribute("gid");
    if (!(gid & kGidMask)) continue;
    if (o->DoubleAttribute("rotation") != 0)
      return Fail("tile object " + id + where + " is rotated: Kestal draws map pictures "
                  "unrotated; rotate the picture in the tileset instead");
    int tile_id = 0;
    const MapTileset* set = Find(gid, tile_id);
    if (!set) return Fail("tile object " + id + where + " uses tile " +
                          std::to_string(gid & kGidMask) + ", which no tileset holds");
    const Image32& image = set->source.tiles[size_t(tile_id)].image;
    const double x = o->DoubleAttribute("x"), y = o->DoubleAttribute("y");
    const double w = o->DoubleAttribute("width", image.width());
    const double h = o->DoubleAttribute("height", image.height());
    // Written as a negation so that a NaN fails too and the object is skipped before anything is
    // rounded.
    if (!(std::abs(x) < 1e7 && std::abs(y) < 1e7 && w < 1e7 && h < 1e7)) continue;
    const int left = int(std::lround(x)) + shift_x_ + state.OffsetX();
    const int bottom = int(std::lround(y)) + shift_y_ + state.OffsetY();
    const int iw = int(std::lround(w)), ih = int(std::lround(h));
    // The object's y is its lower edge, so the top is found by taking off the height.
    if (!TileSprite(layer, gid, left, bottom - ih, iw, ih, state.Colour(), true, sprites))
      return false;
  }
  return true;
}

// Persons, triggers, zones and walls stand on the last tile layer above
// them; tile objects are drawn on a layer of their own.
bool TmxReader::ObjectGroup(const XMLElement* e, const Inherited& state,
                            const Inherited& shown) {
  // Persons, triggers, zones and walls take state, without the shift Walk adds for parallax; the
  // pictures take shown.
  const int dx = shift_x_ + state.OffsetX(), dy = shift_y_ + state.OffsetY();
  for (const XMLElement* o = e->FirstChildElement("object"); o;
       o = o->NextSiblingElement("object")) {
    const std::string type = ClassOf(o);
    if (type == "person") ReadPerson(o, entity_layer_, dx, dy, map_);
    else if (type == "trigger") ReadTrigger(o, entity_layer_, dx, dy, map_);
    else if (type == "zone") ReadZone(o, entity_layer_, dx, dy, map_);
    else if (type == "obstruction")
      for (const Segment& s : ShapeSegments(o, dx, dy)) walls_.push_back({entity_layer_, s});
  }
  std::vector<Sprite> sprites;
  if (!ObjectSprites(e, shown, sprites)) return false;
  // Without pictures no layer is added, so a group of persons or zones uses up none of the 255.
  if (sprites.empty()) return true;
  Layer layer;
  // entity_layer_ stays as it was, so later objects do not stand on this layer of pictures.
  return NewLayer(e, shown, layer) && AddLayer(layer, &sprites);
}

bool TmxReader::ImageLayer(const XMLElement* e, const Inherited& state) {
  const std::string name = NameOf(e);
  if (e->BoolAttribute("repeatx") || e->BoolAttribute("repeaty"))
    return Fail("image layer '" + name + "' repeats its picture: Kestal draws it once; make the "
                "picture as large as the area it covers");
  const XMLElement* image = e->FirstChildElement("image");
  const char* source = image ? image->Attribute("source") : nullptr;
  // An image layer with no picture chosen is passed over and adds no layer.
  if (!source || !*source) return true;
  std::string file;
  if (!ResolveTiledName(files_, path_, source, file))
    return Fail("image layer '" + name + "' names a picture outside the game: " + source);
  Image32& picture = images_.emplace_back();
  if (!LoadImageFile(picture, file, files_.fs))
    return Fail("image layer '" + name + "' has a picture that cannot be read: " + file);
  // The transparent colour is replaced before the tint is applied, which would change the pixels
  // it has to match.
  if (const char* trans = image->Attribute("trans")) {
    const unsigned long rgb = std::strtoul(trans[0] == '#' ? trans + 1 : trans, nullptr, 16);
    picture.replaceColor(RGBA{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255},
                         kTransparentBlack);
  }
  ApplyColour(picture, state.Colour());
  Sprite sprite;
  sprite.image = &picture;
  sprite.x = shift_x_ + state.OffsetX();
  sprite.y = shift_y_ + state.OffsetY();
  cut_pixels_ += int64_t(picture.width()) * picture.height();
  if (cut_pixels_ > kMaxCutPixels)
    return Fail("image layer '" + name + "' has a picture of more than 268 million pixels");
  Layer layer;
  const std::vector<Sprite> sprites{sprite};
  return NewLayer(e, state, layer) && AddLayer(layer, &sprites);
}

// Document order is drawing order, and a group is walked where it stands, so the layers come out
// flat with the lowest first.
bool TmxReader::Walk(const XMLElement* parent, const Inherited& up) {
  for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string kind = e->Name();
    const Inherited state = up.Child(e);
    if (kind == "group" && !Walk(e, state)) return false;
    // A parallax layer moves by (1 - factor) x the view's way from where
    // Tiled lines it up to where the engine does.
    Inherited shown = state;
    // With factor 0.5, a screen 320 wide and origin 0, the layer moves right by 80. Groups hand
    // down state and not shown, or their shift would be added again for each layer inside.
    shown.x += (1 - state.parallax_x) * (view_.screen_width / 2 - origin_x_);
    shown.y += (1 - state.parallax_y) * (view_.screen_height / 2 - origin_y_);
    cut_pixels_ = 0;
    if (kind == "layer" && !TileLayer(e, shown)) return false;
    if (kind == "objectgroup" && !ObjectGroup(e, state, shown)) return false;
    if (kind == "imagelayer" && !ImageLayer(e, shown)) return false;
  }
  return true;
}

// Tiled fills the map's background with its colour: a first layer of it.
bool TmxReader::Background() {
  const char* text = root_->Attribute("backgroundcolor");
  if (!text) return true;
  const std::string hex = text[0] == '#' ? text + 1 : text;
  const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
  const uint8_t alpha = hex.size() > 6 ? uint8_t(v >> 24) : 255;
  Image32 fill(tw_, th_);
  fill.fill(RGBA{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), alpha});
  Layer layer;
  if (!layer.resize(width_, height_)) return Fail("the background cannot be held");
  // One tile serves all the cells.
  const int tile = baker_.Picture(fill);
  std::fill(layer.tiles().begin(), layer.tiles().end(), tile);
  layer.name = "background";
  map_.layers.push_back(std::move(layer));
  // Objects before the first tile layer stand on the background. It is left out of tile_layers_,
  // so start_layer goes on counting Tiled's own tile layers.
  entity_layer_ = 0;
  return true;
}

bool TmxReader::Read(const std::vector<Tileset>& given) {
  tinyxml2::XMLDocument doc;
  if (!OpenRoot(doc)) return false;
  // Emptied only once the file has opened as a usable map: an earlier failure leaves the map as it
  // was, a later one leaves it partly filled.
  map_ = Map();
  map_.tileset.create(tw_, th_, 0);
  // The order matters: ReadTilesets sets the base of the baker that Background and Walk use, and
  // Bounds gives both the size of their layers.
  if (!ReadTilesets(given) || !Bounds() || !Background() || !Walk(root_, Inherited())) return false;
  // Running out of tiles is not tested at each use of the baker but once here, after the last tile
  // has been asked for.
  if (!baker_.ok())
    return Fail("the map needs more than 65535 tiles (its tilesets' with the flipped, faded "
                "and cut ones Tiled draws): use fewer tilesets or fewer tile variants");
  if (map_.layers.empty()) return Fail("the map has no tile layer: Kestal maps need one");
  // The layers all exist by now. Walls read before the first tile layer carry index 0, which the
  // test above has shown to exist.
  for (const auto& [layer, segment] : walls_) map_.layers[size_t(layer)].segments.push_back(segment);
  ReadMapProperties(root_, shift_x_, shift_y_, map_);
  // With a background and two tile layers, start_layer 1 becomes 2. An index outside the tile
  // layers is kept as it stands.
  if (map_.start_layer >= 0 && size_t(map_.start_layer) < tile_layers_.size())
    map_.start_layer = tile_layers_[size_t(map_.start_layer)];
  return true;
}

// Case counts: ".TMX" does not match ".tmx".
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Each call gets a fresh reader. tiles are matched to the map's tilesets in document order and may
// be fewer; the remaining tilesets are read from Tiled's own pictures.
bool ReadTmx(const std::string& path, const TiledFiles& files, const TmxView& view,
             const std::vector<Tileset>& tiles, Map& map, std::string& error) {
  return TmxReader(path, files, view, map, error).Read(tiles);
}

bool ReadAnyMap(const std::string& path, IFileSystem& fs, const TmxView& view, Map& map,
                std::string& error) {
  // A Tiled map opened this way gets no converted tilesets, and the files it names must stay
  // inside the game.
  if (!EndsWith(path, ".tmx")) return map.read(path, fs);
  return ReadTmx(path, TiledFiles{fs, true}, view, {}, map, error);
}

}  // namespace kestal
