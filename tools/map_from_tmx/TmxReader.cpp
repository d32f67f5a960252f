/*
 * Fills a Map from the XML tree of a Tiled map. The tilesets are read first, because each layer
 * turns its gids into tile indices through the Tilesets object, which remembers where every
 * tileset starts. Then the root's children are taken in document order: layers are appended as
 * they come, so an object group gets its layer index from the number of layers read so far.
 * Obstruction segments wait in a separate list until all layers exist. A failure returns false
 * with a message in error, and the map may then be partly filled.
 */
#include "tools/map_from_tmx/TmxReader.h"

#include <openssl/evp.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <tuple>
#include <utility>

#include "formats/Spriteset.h"
#include "tools/tiled/TiledTileset.h"
#include "tools/tiled/TiledXml.h"

namespace kestal {
namespace {

using tinyxml2::XMLElement;

constexpr uint32_t kGidMask = 0x1FFFFFFF;  // without the flip flags

// Appends the unpacked bytes to out. When it returns false, out can already hold part of the data,
// so the caller must drop it.
bool Inflate(const std::string& in, std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 32) != Z_OK) return false;  // zlib or gzip header
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  char buffer[65536];
  int result;
  // Each round moves what inflate wrote from the buffer to out, until the stream's end. Input that
  // stops early lets inflate make no more progress; it then returns Z_BUF_ERROR, which ends the
  // loop instead of repeating it forever.
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    result = inflate(&z, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) break;
    out.append(buffer, sizeof buffer - z.avail_out);
  } while (result != Z_STREAM_END);
  inflateEnd(&z);
  return result == Z_STREAM_END;
}

// White space is dropped first, since the text may be indented or broken into lines while the
// length test and the output size count groups of four characters, three bytes each.
bool Base64(const std::string& text, std::string& out) {
  std::string clean;
  for (char ch : text)
    if (!std::isspace(static_cast<unsigned char>(ch))) clean += ch;
  if (clean.size() % 4) return false;
  out.assign(clean.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(clean.data()),
                                int(clean.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock counts the zero bytes behind "=" as data, so they are cut off here. "AQAAAA=="
  // has 8 characters and decodes to 6 bytes; 2 are padding, which leaves 1, 0, 0, 0, the gid 1.
  size_t padding = 0;
  while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
    ++padding;
  out.resize(size_t(n) - padding);
  return true;
}

// The gids of a layer's data element, in any of Tiled's encodings.
bool LayerGids(const XMLElement* data, std::vector<uint32_t>& gids, std::string& error) {
  const char* encoding = data->Attribute("encoding");
  const char* compression = data->Attribute("compression");
  // GetText returns null for an element without text, and a std::string must not be built from
  // null.
  const std::string text = data->GetText() ? data->GetText() : "";
  if (!encoding) {
    for (const XMLElement* t = data->FirstChildElement("tile"); t;
         t = t->NextSiblingElement("tile"))
      gids.push_back(t->UnsignedAttribute("gid"));
    return true;
  }
  if (std::string(encoding) == "csv") {
    // strtoul skips leading white space, so line breaks between rows do no harm. It also reads the
    // full unsigned range, which gids with flip flags in their top bits need.
    std::stringstream stream(text);
    for (std::string cell; std::getline(stream, cell, ',');)
      gids.push_back(uint32_t(std::strtoul(cell.c_str(), nullptr, 10)));
    return true;
  }
  if (std::string(encoding) != "base64") {
    error = "unknown layer encoding '" + std::string(encoding) + "'";
    return false;
  }
  std::string bytes, raw;
  if (!Base64(text, bytes)) {
    error = "bad base64 layer data";
    return false;
  }
  if (compression) {
    const std::string method = compression;
    if ((method != "zlib" && method != "gzip") || !Inflate(bytes, raw)) {
      error = "cannot decompress layer data (" + method + ")";
      return false;
    }
  } else {
    raw = bytes;
  }
  // Each gid is 32 bits, low byte first, built by shifts so that the host's byte order does not
  // matter: the bytes 5, 1, 0, 0 give 261. One to three bytes left at the end are ignored;
  // ReadLayer checks the number of cells.
  for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data() + i);
    gids.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
  }
  return true;
}

// Where an object stands: a point where it is, a rectangle at its centre, and
// a tile object (whose position is its lower left corner) at its picture's
// centre, so a person or trigger drawn over a tile lands on that tile.
std::pair<int, int> Position(const XMLElement* o) {
  // A tile object at x 32, y 64 that is 32 by 32 pixels has its top at 64 - 32 = 32 and its centre
  // at (48, 48). A point has no size, which reads as 0, so it stays where it is.
  const double x = o->DoubleAttribute("x"), y = o->DoubleAttribute("y");
  const double w = o->DoubleAttribute("width"), h = o->DoubleAttribute("height");
  const double top = o->Attribute("gid") ? y - h : y;
  return {int(std::lround(x + w / 2)), int(std::lround(top + h / 2))};
}

// The map's tilesets, in firstgid order as Tiled writes them; the first
// tiles.size() of them come from the given converted tilesets.
class Tilesets {
 public:
  // Appends all tiles to tileset, which must already have its tile size. IndexOf gives real
  // indices only after this has succeeded, because count_ is set last.
  bool Read(const XMLElement* root, const std::string& directory, int fps,
            const std::vector<Tileset>& tiles, Tileset& tileset, std::string& error) {
    size_t n = 0;
    for (const XMLElement* ts = root->FirstChildElement("tileset"); ts;
         ts = ts->NextSiblingElement("tileset"), ++n) {
      TiledTileset source;
      if (!OpenMapTileset(ts, directory, source, error)) return false;
      // The number of tiles before appending is this tileset's offset, so it has to be recorded
      // before Embed or AppendTiledTiles adds to the count.
      firsts_.push_back({ts->UnsignedAttribute("firstgid"), tileset.numTiles()});
      if (!(n < tiles.size() ? Embed(source, tiles[n], tileset, error)
                             : AppendTiledTiles(source, fps, tileset, error)))
        return false;
    }
    if (n < tiles.size()) {
      error = "more converted tilesets given than the map has tilesets";
      return false;
    }
    // Tile 0 has to exist, as IndexOf falls back to it for empty cells.
    if (tileset.numTiles() == 0 || tileset.numTiles() > 65535) {
      error = "the map needs between 1 and 65535 tiles";
      return false;
    }
    count_ = tileset.numTiles();
    return true;
  }

  // The index in the combined tileset of a gid; empty cells and unknown gids
  // become tile 0.
  int IndexOf(uint32_t gid) const {
    // Without this a flipped tile's gid would lie far above every tileset's range. The flip itself
    // is lost: 0x80000005 is treated as 5.
    gid &= kGidMask;
    // The owner is the last tileset whose firstgid is not above the gid, hence the search from the
    // back. With firstgids 1 and 101 at offsets 0 and 100, gid 105 gives 100 + 4 = 104, and gid 0
    // matches neither.
    for (auto it = firsts_.rbegin(); it != firsts_.rend(); ++it)
      if (gid >= it->first) {
        const int index = it->second + int(gid - it->first);
        return index < count_ ? index : 0;
      }
    return 0;
  }

 private:
  static bool Embed(const TiledTileset& source, const Tileset& given, Tileset& tileset,
                    std::string& error) {
    const int declared = source.element->IntAttribute("tilecount");
    if (given.tileWidth() != tileset.tileWidth() || given.tileHeight() != tileset.tileHeight()) {
      error = "a converted tileset's tile size differs from the map's";
      return false;
    }
    // Gids were numbered by Tiled's count, so a different number of converted tiles would shift
    // the picture behind them. A tileset that declares no count skips this test.
    if (declared > 0 && declared != given.numTiles()) {
      error = "tileset has " + std::to_string(declared) + " tiles in Tiled but " +
              std::to_string(given.numTiles()) + " converted";
      return false;
    }
    // Tiles already present come before the embedded ones, so an animation's next_tile, which
    // counts from its own tileset's start, is moved by the same amount: with 100 tiles present, 3
    // becomes 103.
    const int first = tileset.numTiles();
    for (int i = 0; i < given.numTiles(); ++i) {
      tileset.appendTiles(1);
      Tile& tile = tileset.tile(first + i);
      tile = given.tile(i);
      if (tile.animated) tile.next_tile += first;
    }
    return true;
  }

  std::vector<std::pair<uint32_t, int>> firsts_;  // firstgid, offset in the combined tileset
  int count_ = 0;
};

// The layer is built locally and joins the map only once its cells are complete, so a failed layer
// is never added.
bool ReadLayer(const XMLElement* e, int width, int height, const Tilesets& tilesets, Map& map,
               std::string& error) {
  Layer layer;
  layer.name = e->Attribute("name") ? e->Attribute("name") : "";
  layer.visible = e->IntAttribute("visible", 1) != 0;
  layer.parallax_x = e->FloatAttribute("parallaxx", 1.0f);
  layer.parallax_y = e->FloatAttribute("parallaxy", 1.0f);
  const Properties props = ReadProperties(e);
  layer.reflective = Get(props, "reflective") == "true";
  // Pixels per frame; the engine scrolls only layers marked for parallax.
  layer.scrolling_x = float(GetDouble(props, "scroll_x", 0));
  layer.scrolling_y = float(GetDouble(props, "scroll_y", 0));
  layer.parallax = layer.parallax_x != 1.0f || layer.parallax_y != 1.0f ||
                   layer.scrolling_x != 0.0f || layer.scrolling_y != 0.0f;
  layer.resize(width, height);
  std::vector<uint32_t> gids;
  const XMLElement* data = e->FirstChildElement("data");
  if (!data || !LayerGids(data, gids, error)) {
    // LayerGids sets a message whenever it fails, so an empty one means that the data element is
    // missing.
    if (error.empty()) error = "layer without data";
    return false;
  }
  // The loop below writes one tile for each gid into a grid of width times height, so any other
  // count would overrun it or leave cells unset.
  if (gids.size() != size_t(width) * height) {
    error = "layer '" + layer.name + "' has " + std::to_string(gids.size()) + " cells";
    return false;
  }
  for (size_t i = 0; i < gids.size(); ++i) layer.tiles()[i] = tilesets.IndexOf(gids[i]);
  map.layers.push_back(std::move(layer));
  return true;
}

void ReadPerson(const XMLElement* o, int layer, Map& map) {
  const Properties props = ReadProperties(o);
  MapEntity person;
  person.kind = MapEntity::kPerson;
  std::tie(person.x, person.y) = Position(o);
  person.layer = layer;
  person.name = o->Attribute("name") ? o->Attribute("name") : "";
  person.spriteset = Get(props, "spriteset");
  // The position in this list is the script's slot in person.scripts, so the order must not
  // change.
  const char* keys[kNumPersonScripts] = {"on_create", "on_destroy", "on_touch", "on_talk",
                                         "on_generate_commands"};
  for (int s = 0; s < kNumPersonScripts; ++s) person.scripts[s] = Get(props, keys[s]);
  map.entities.push_back(std::move(person));
}

// Unlike a person, a trigger has a single script and takes neither name nor spriteset.
void ReadTrigger(const XMLElement* o, int layer, Map& map) {
  MapEntity trigger;
  trigger.kind = MapEntity::kTrigger;
  std::tie(trigger.x, trigger.y) = Position(o);
  trigger.layer = layer;
  trigger.trigger_script = Get(ReadProperties(o), "script");
  map.entities.push_back(std::move(trigger));
}

// A zone keeps its rectangle's corners instead of the centre that Position would give.
void ReadZone(const XMLElement* o, int layer, Map& map) {
  const Properties props = ReadProperties(o);
  MapZone zone;
  zone.x1 = int(std::lround(o->DoubleAttribute("x")));
  zone.y1 = int(std::lround(o->DoubleAttribute("y")));
  // The width is rounded on its own, so a zone's size does not depend on where it lies: x 16 and
  // width 32 span 16 to 48.
  zone.x2 = zone.x1 + int(std::lround(o->DoubleAttribute("width")));
  zone.y2 = zone.y1 + int(std::lround(o->DoubleAttribute("height")));
  zone.layer = layer;
  zone.reactivate_steps = GetInt(props, "reactivate_steps", 8);
  zone.script = Get(props, "script");
  map.zones.push_back(std::move(zone));
}

// Objects stand on the last tile layer above them (the first layer when none
// is); shapes of the class "obstruction" become that layer's segments.
void ReadObjects(const XMLElement* group, int layer, Map& map,
                 std::vector<std::pair<int, Segment>>& walls) {
  for (const XMLElement* o = group->FirstChildElement("object"); o;
       o = o->NextSiblingElement("object")) {
    // Objects of other classes are passed over without an error, so notes drawn in Tiled do not
    // stop the conversion.
    const std::string type = ClassOf(o);
    if (type == "person") ReadPerson(o, layer, map);
    else if (type == "trigger") ReadTrigger(o, layer, map);
    else if (type == "zone") ReadZone(o, layer, map);
    else if (type == "obstruction")
      for (const Segment& s : ShapeSegments(o, 0, 0)) walls.push_back({layer, s});
  }
}

// A direction by number or by its compass name (north, northeast, ... northwest).
int StartDirection(const std::string& text) {
  // Text that is no compass name goes to atoi, which gives 0 when it does not start with a number.
  const int compass = CompassIndex(text);
  return compass >= 0 ? compass : std::atoi(text.c_str());
}

// Missing start values become 0, and repeating is set only by the exact text "true".
void ReadMapProperties(const XMLElement* root, Map& map) {
  const Properties props = ReadProperties(root);
  map.music_file = Get(props, "music");
  map.start_x = GetInt(props, "start_x", 0);
  map.start_y = GetInt(props, "start_y", 0);
  map.start_layer = GetInt(props, "start_layer", 0);
  map.start_direction = StartDirection(Get(props, "start_direction"));
  map.repeating = Get(props, "repeating") == "true";
  const char* scripts[kNumMapScripts] = {"on_enter",       "on_leave",       "on_leave_north",
                                         "on_leave_east",  "on_leave_south", "on_leave_west"};
  for (int i = 0; i < kNumMapScripts; ++i) map.scripts[i] = Get(props, scripts[i]);
}

// The returned element belongs to doc, so doc must outlive every use of it. Null means failure,
// with the reason in error.
const XMLElement* OpenMap(tinyxml2::XMLDocument& doc, const std::string& path,
                          std::string& error) {
  if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
    error = "cannot parse " + path + ": " + doc.ErrorStr();
    return nullptr;
  }
  const XMLElement* root = doc.FirstChildElement("map");
  if (!root) {
    error = "no map element";
    return nullptr;
  }
  const char* orientation = root->Attribute("orientation");
  if (!orientation || std::string(orientation) != "orthogonal" || root->BoolAttribute("infinite")) {
    error = "only finite orthogonal maps are supported";
    return nullptr;
  }
  const int width = root->IntAttribute("width"), height = root->IntAttribute("height");
  // The limit also keeps width times height, at most 16777216, well inside an int.
  if (width < 1 || width > 4096 || height < 1 || height > 4096) {
    error = "map size out of range";
    return nullptr;
  }
  return root;
}

}  // namespace

bool ReadTmx(const std::string& path, int fps, const std::vector<Tileset>& tiles, Map& map,
             std::string& error) {
  tinyxml2::XMLDocument doc;
  const XMLElement* root = OpenMap(doc, path, error);
  if (!root) return false;
  const int width = root->IntAttribute("width"), height = root->IntAttribute("height");
  // Whatever the caller's map held is discarded. The tileset starts with no tiles but with the
  // map's tile size, which Embed compares converted tilesets against.
  map = Map();
  map.tileset.create(root->IntAttribute("tilewidth"), root->IntAttribute("tileheight"), 0);
  Tilesets tilesets;
  if (!tilesets.Read(root, DirectoryOf(path), fps, tiles, map.tileset, error)) return false;

  std::vector<std::pair<int, Segment>> walls;  // layer index, segment
  for (const XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string kind = e->Name();
    if (kind == "layer" && !ReadLayer(e, width, height, tilesets, map, error)) return false;
    // After two layers the index is 1. A group before the first layer gets 0, though that layer
    // does not exist yet.
    if (kind == "objectgroup") ReadObjects(e, std::max(0, map.numLayers() - 1), map, walls);
  }
  if (map.layers.empty() || map.layers.size() > 255) {
    error = "the map needs between 1 and 255 tile layers";
    return false;
  }
  // The check above ensures at least one layer, so even index 0 from an early object group is
  // valid here.
  for (const auto& [layer, segment] : walls) map.layers[size_t(layer)].segments.push_back(segment);
  ReadMapProperties(root, map);
  return true;
}

}  // namespace kestal
