/*
 * Turns a map model into its binary stream and back, and compares two models field by field.
 * Reading walks one open file through header, strings, layers, entities, zones and tileset; each
 * helper starts at the byte where the one before it stopped, so a part that consumed too much or
 * too little would misplace everything after it. Writing emits the same order and offsets, so a
 * change to a field's place has to be made on both sides. Counts come from the fixed header and
 * drive the loops, while names, scripts and tiles have variable length and follow the header they
 * belong to.
 */
#include "formats/Map.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "files/File.h"
#include "formats/BinaryIO.h"

namespace kestal {

namespace {
constexpr int kHeaderSize = 256;
constexpr int kLayerHeaderSize = 30;
constexpr int kEntityHeaderSize = 16;
constexpr int kZoneHeaderSize = 16;
constexpr size_t kMaxTilesetPath = 8192;

// Reads one layer: the fixed header, the name, width * height 16-bit tile indices, then the
// segments. The order of the fields in the file decides the order here, so the name is read before
// the tiles although the header fields are decoded later from the buffer.
bool ReadLayer(IFile& file, Layer& layer) {
  uint8_t h[kLayerHeaderSize];
  if (!ReadBytes(file, h, kLayerHeaderSize)) return false;
  const int width = Get16(h), height = Get16(h + 2), flags = Get16(h + 4);
  // With both sides in 1..4096 the tile data is at most 4096 * 4096 * 2 = 33554432 bytes, which
  // still fits the int that ReadBytes takes.
  if (width < 1 || width > 4096 || height < 1 || height > 4096) return false;
  if (!ReadString16(file, layer.name)) return false;
  // The tile indices must be in the file before the layer is sized for them.
  if (!HasBytes(file, uint64_t(width) * height * 2) || !layer.resize(width, height)) return false;
  layer.parallax_x = GetFloat(h + 6);
  layer.parallax_y = GetFloat(h + 10);
  layer.scrolling_x = GetFloat(h + 14);
  layer.scrolling_y = GetFloat(h + 18);
  // Bit 0 is stored inverted, set for a hidden layer, while bit 1 is set for parallax: flags of 3
  // give a hidden parallax layer, flags of 0 a visible plain one.
  layer.visible = (flags & 1) == 0;
  layer.parallax = (flags & 2) != 0;
  layer.reflective = h[26] != 0;

  std::vector<uint8_t> raw(size_t(width) * height * 2);
  if (!ReadBytes(file, raw.data(), int(raw.size()))) return false;
  int* tiles = layer.tiles().data();
  const uint8_t* bytes = raw.data();
  const size_t count = layer.tiles().size();
  // Each index is two bytes, low byte first: 44 then 1 gives 44 + 256 = 300.
  for (size_t i = 0; i < count; ++i) tiles[i] = bytes[2 * i] | (bytes[2 * i + 1] << 8);

  // A truncated segment list ends the list; what follows then reads short.
  const uint32_t segments = Get32(h + 22);
  // The list grows one record at a time as its 16 bytes arrive and is not sized from the count in
  // the header.
  for (uint32_t i = 0; i < segments; ++i) {
    uint8_t s[16];
    if (!ReadBytes(file, s, 16)) break;
    layer.segments.push_back({int(Get32(s)), int(Get32(s + 4)), int(Get32(s + 8)),
                              int(Get32(s + 12))});
  }
  return true;
}

// Reads one entity and appends it only once its whole body has been read, so a failure adds no
// half-filled entity to the list.
bool ReadEntity(IFile& file, int num_layers, std::vector<MapEntity>& entities) {
  uint8_t h[kEntityHeaderSize];
  if (!ReadBytes(file, h, kEntityHeaderSize)) return false;
  MapEntity entity;
  entity.x = Get16(h);
  entity.y = Get16(h + 2);
  entity.layer = Get16(h + 4);
  // An index past the last layer falls back to 0: layer 7 in a map of 3 layers becomes 0.
  if (entity.layer >= num_layers) entity.layer = 0;
  const int type = Get16(h + 6);
  if (type == MapEntity::kPerson) {
    entity.kind = MapEntity::kPerson;
    uint16_t count;
    if (!ReadString16(file, entity.name) || !ReadString16(file, entity.spriteset) ||
        !Read16(file, count))
      return false;
    // Scripts past the five a person has are read and dropped so the stream
    // stays aligned.
    for (int i = 0; i < count; ++i) {
      std::string text;
      if (!ReadString16(file, text)) return false;
      if (i < kNumPersonScripts) entity.scripts[i] = std::move(text);
    }
    // These bytes carry nothing the model keeps, but they must be consumed, because the next
    // entity's header starts right after them.
    uint8_t reserved[16];
    if (!ReadBytes(file, reserved, 16)) return false;
  } else if (type == MapEntity::kTrigger) {
    entity.kind = MapEntity::kTrigger;
    if (!ReadString16(file, entity.trigger_script)) return false;
  } else {
    // An entity of another type is skipped without failing the map. Only its 16-byte header is
    // consumed, so the next record is expected directly behind it.
    return true;
  }
  entities.push_back(std::move(entity));
  return true;
}

bool ReadZone(IFile& file, int num_layers, std::vector<MapZone>& zones) {
  uint8_t h[kZoneHeaderSize];
  if (!ReadBytes(file, h, kZoneHeaderSize)) return false;
  MapZone zone;
  zone.x1 = Get16(h);
  zone.y1 = Get16(h + 2);
  zone.x2 = Get16(h + 4);
  zone.y2 = Get16(h + 6);
  zone.layer = Get16(h + 8);
  zone.reactivate_steps = Get16(h + 10);
  if (zone.layer >= num_layers) zone.layer = 0;
  // Corners may be stored in either order; after the swaps x1 <= x2 and y1 <= y2 hold for each
  // zone read. Stored x values of 96 and 32 become 32 and 96.
  if (zone.x1 > zone.x2) std::swap(zone.x1, zone.x2);
  if (zone.y1 > zone.y2) std::swap(zone.y1, zone.y2);
  if (!ReadString16(file, zone.script)) return false;
  zones.push_back(std::move(zone));
  return true;
}

// Places the tileset beside the map by keeping the map name up to and including its last slash of
// either kind: "maps/town.rmp" with "town.rts" gives "maps/town.rts". Without a slash, or when the
// joined path would reach kMaxTilesetPath characters, the stored name is used alone.
std::string TilesetPath(const std::string& map_name, const std::string& tileset_file) {
  const size_t slash = map_name.find_last_of("\\/");
  if (slash == std::string::npos || slash + 1 + tileset_file.size() >= kMaxTilesetPath)
    return tileset_file;
  return map_name.substr(0, slash + 1) + tileset_file;
}
}  // namespace

// Builds the new grid aside and swaps it in last, so a refused size leaves the layer as it was.
// Cells are copied by coordinate because the row length changes: going from 2 x 2 to 3 x 2, the
// tile at x 0, y 1 moves from position 2 to position 3.
bool Layer::resize(int width, int height) {
  if (width < 0 || height < 0) return false;
  std::vector<int> tiles;
  try {
    tiles.assign(size_t(width) * height, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = 0; y < std::min(height, height_); ++y)
    for (int x = 0; x < std::min(width, width_); ++x)
      tiles[size_t(y) * width + x] = tiles_[size_t(y) * width_ + x];
  tiles_.swap(tiles);
  width_ = width;
  height_ = height;
  return true;
}

void Layer::replaceTiles(int old_index, int new_index) {
  std::replace(tiles_.begin(), tiles_.end(), old_index, new_index);
}

// The header checks come before the first assignment, so a bad signature, version or string count
// leaves the model untouched. A failure later on leaves the fields read so far in place.
bool Map::read(const std::string& name, IFileSystem& fs, const TilesetRule& allowed) {
  std::unique_ptr<IFile> file = fs.Open(name, kFileRead);
  if (!file) {
    std::printf("Could not open map file: %s\n", name.c_str());
    return false;
  }
  uint8_t h[kHeaderSize];
  if (!ReadBytes(*file, h, kHeaderSize)) return false;
  if (std::memcmp(h, ".rmp", 4) != 0) {
    std::printf("Invalid signature in map header...\n");
    return false;
  }
  const int version = Get16(h + 4);
  if (version != 1) {
    std::printf("Invalid version in map header... [%d]\n", version);
    return false;
  }
  const int num_strings = Get16(h + 17);
  // The count covers three file names plus 0, 2 or 6 scripts, which keeps the script loop below
  // within the kNumMapScripts entries of the array.
  if (num_strings != 3 && num_strings != 5 && num_strings != 9) {
    std::printf("Invalid num_strings in map header... [%d]\n", num_strings);
    return false;
  }
  const int num_layers = h[7], num_entities = Get16(h + 9), num_zones = Get16(h + 19);
  start_x = Get16(h + 11);
  start_y = Get16(h + 13);
  start_layer = h[15];
  start_direction = h[16];
  repeating = h[21] != 0;

  // The third name has no place in the model. It is read only to reach the scripts behind it, and
  // write stores an empty string in its position.
  std::string script_file;
  if (!ReadString16(*file, tileset_file) || !ReadString16(*file, music_file) ||
      !ReadString16(*file, script_file))
    return false;
  if (num_strings == 3) {
    scripts[SCRIPT_ON_ENTER_MAP].clear();
    scripts[SCRIPT_ON_LEAVE_MAP].clear();
  }
  for (int i = 0; i < num_strings - 3; ++i)
    if (!ReadString16(*file, scripts[i])) return false;

  // Fresh layers replace the old ones, so ReadLayer starts from an empty grid and appends to an
  // empty segment list even when the model is reused.
  layers.assign(size_t(num_layers), Layer());
  for (Layer& layer : layers)
    if (!ReadLayer(*file, layer)) return false;

  entities.clear();
  for (int i = 0; i < num_entities; ++i)
    if (!ReadEntity(*file, num_layers, entities)) return false;

  zones.clear();
  for (int i = 0; i < num_zones; ++i)
    if (!ReadZone(*file, num_layers, zones)) return false;

  // Cleared ahead of the returns below, since a tileset that is refused by the rule or does not
  // open is never read.
  tileset.clear();
  // An empty name means the tileset is embedded: the stream now stands just behind the last zone,
  // where its data begins.
  if (tileset_file.empty()) return tileset.read(*file);
  file.reset();
  if (allowed && !allowed(tileset_file)) return true;
  std::unique_ptr<IFile> tileset_stream = fs.Open(TilesetPath(name, tileset_file), kFileRead);
  // A missing tileset file leaves the map without tiles; it still opens.
  return !tileset_stream || tileset.read(*tileset_stream);
}

bool Map::write(const std::string& name, IFileSystem& fs) {
  // The range check matters because start_layer is a plain field that may name no layer. The flag
  // is cleared before the file is opened, so the model changes even when opening fails.
  if (start_layer >= 0 && start_layer < numLayers()) layers[size_t(start_layer)].parallax = false;
  std::unique_ptr<IFile> file = fs.Open(name, kFileWrite);
  if (!file) return false;

  // Zero-filled so that header bytes without a field are written as 0.
  uint8_t h[kHeaderSize] = {};
  std::memcpy(h, ".rmp", 4);
  Put16(h + 4, 1);
  h[7] = uint8_t(layers.size());
  Put16(h + 9, uint32_t(entities.size()));
  Put16(h + 11, uint32_t(start_x));
  Put16(h + 13, uint32_t(start_y));
  h[15] = uint8_t(start_layer);
  h[16] = uint8_t(start_direction);
  // Always the fullest form: 3 names and kNumMapScripts scripts make 9, whatever count the map was
  // read with.
  Put16(h + 17, 9);
  Put16(h + 19, uint32_t(zones.size()));
  h[21] = repeating ? 1 : 0;
  if (!WriteBytes(*file, h, kHeaderSize)) return false;

  WriteString16(*file, tileset_file);
  WriteString16(*file, music_file);
  WriteString16(*file, std::string());
  for (const std::string& script : scripts) WriteString16(*file, script);

  for (const Layer& layer : layers) {
    uint8_t l[kLayerHeaderSize] = {};
    Put16(l, uint32_t(layer.width()));
    Put16(l + 2, uint32_t(layer.height()));
    // The inverse of the decoding in ReadLayer: a hidden layer sets bit 0, parallax sets bit 1.
    Put16(l + 4, (layer.visible ? 0 : 1) | (layer.parallax ? 2 : 0));
    PutFloat(l + 6, layer.parallax_x);
    PutFloat(l + 10, layer.parallax_y);
    PutFloat(l + 14, layer.scrolling_x);
    PutFloat(l + 18, layer.scrolling_y);
    Put32(l + 22, uint32_t(layer.segments.size()));
    l[26] = layer.reflective ? 1 : 0;
    if (!WriteBytes(*file, l, kLayerHeaderSize)) return false;
    WriteString16(*file, layer.name);
    const std::vector<int>& tiles = layer.tiles();
    std::vector<uint8_t> raw(tiles.size() * 2);
    for (size_t i = 0; i < tiles.size(); ++i) Put16(&raw[2 * i], uint32_t(tiles[i]));
    WriteBytes(*file, raw.data(), int(raw.size()));
    for (const Segment& s : layer.segments) {
      uint8_t r[16];
      Put32(r, uint32_t(s.x1));
      Put32(r + 4, uint32_t(s.y1));
      Put32(r + 8, uint32_t(s.x2));
      Put32(r + 12, uint32_t(s.y2));
      WriteBytes(*file, r, 16);
    }
  }

  for (const MapEntity& entity : entities) {
    uint8_t e[kEntityHeaderSize] = {};
    Put16(e, uint32_t(entity.x));
    Put16(e + 2, uint32_t(entity.y));
    Put16(e + 4, uint32_t(entity.layer));
    Put16(e + 6, entity.kind == MapEntity::kPerson ? 1 : 2);
    WriteBytes(*file, e, kEntityHeaderSize);
    if (entity.kind == MapEntity::kPerson) {
      WriteString16(*file, entity.name);
      WriteString16(*file, entity.spriteset);
      // This count tells ReadEntity how many scripts follow, so it must match the loop below it.
      Write16(*file, kNumPersonScripts);
      for (const std::string& script : entity.scripts) WriteString16(*file, script);
      const uint8_t reserved[16] = {};
      WriteBytes(*file, reserved, 16);
    } else {
      WriteString16(*file, entity.trigger_script);
    }
  }

  for (const MapZone& zone : zones) {
    uint8_t z[kZoneHeaderSize] = {};
    Put16(z, uint32_t(zone.x1));
    Put16(z + 2, uint32_t(zone.y1));
    Put16(z + 4, uint32_t(zone.x2));
    Put16(z + 6, uint32_t(zone.y2));
    Put16(z + 8, uint32_t(zone.layer));
    Put16(z + 10, uint32_t(zone.reactivate_steps));
    WriteBytes(*file, z, kZoneHeaderSize);
    WriteString16(*file, zone.script);
  }

  // A named tileset lives in its own file, which is not written here; only an embedded one is
  // appended after the zones.
  if (!tileset_file.empty()) return true;
  return tileset.write(*file);
}

bool Layer::operator==(const Layer& other) const {
  return name == other.name && parallax == other.parallax && parallax_x == other.parallax_x &&
         parallax_y == other.parallax_y && scrolling_x == other.scrolling_x &&
         scrolling_y == other.scrolling_y && visible == other.visible &&
         reflective == other.reflective && segments == other.segments && width_ == other.width_ &&
         height_ == other.height_ && tiles_ == other.tiles_;
}

// Fields of both kinds count, whatever the kind is. A trigger carrying a person's name differs
// from the same trigger read back, because the name is not written for triggers.
bool operator==(const MapEntity& a, const MapEntity& b) {
  return a.x == b.x && a.y == b.y && a.layer == b.layer && a.kind == b.kind && a.name == b.name &&
         a.spriteset == b.spriteset &&
         std::equal(a.scripts, a.scripts + kNumPersonScripts, b.scripts) &&
         a.trigger_script == b.trigger_script;
}

bool operator==(const MapZone& a, const MapZone& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.layer == b.layer &&
         a.reactivate_steps == b.reactivate_steps && a.script == b.script;
}

// The scripts are a plain array, so std::equal compares the strings; == on the arrays would
// compare addresses.
bool operator==(const Map& a, const Map& b) {
  return a.start_x == b.start_x && a.start_y == b.start_y && a.start_layer == b.start_layer &&
         a.start_direction == b.start_direction && a.repeating == b.repeating &&
         a.music_file == b.music_file && a.tileset_file == b.tileset_file &&
         std::equal(a.scripts, a.scripts + kNumMapScripts, b.scripts) && a.layers == b.layers &&
         a.entities == b.entities && a.zones == b.zones && a.tileset == b.tileset;
}

}  // namespace kestal
