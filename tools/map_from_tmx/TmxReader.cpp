#include "tools/map_from_tmx/TmxReader.h"

#include <openssl/evp.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include "files/DefaultFileSystem.h"
#include "graphics/ImageFile.h"

namespace kestal {
namespace {

using tinyxml2::XMLElement;

constexpr uint32_t kGidMask = 0x1FFFFFFF;  // without the flip flags

std::string Directory(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::map<std::string, std::string> Properties(const XMLElement* element) {
  std::map<std::string, std::string> out;
  const XMLElement* list = element->FirstChildElement("properties");
  for (const XMLElement* p = list ? list->FirstChildElement("property") : nullptr; p;
       p = p->NextSiblingElement("property")) {
    const char* name = p->Attribute("name");
    const char* value = p->Attribute("value");
    if (!value) value = p->GetText();
    if (name) out[name] = value ? value : "";
  }
  return out;
}

std::string Get(const std::map<std::string, std::string>& props, const char* key) {
  auto it = props.find(key);
  return it == props.end() ? std::string() : it->second;
}

int GetInt(const std::map<std::string, std::string>& props, const char* key, int fallback) {
  const std::string text = Get(props, key);
  return text.empty() ? fallback : std::atoi(text.c_str());
}

std::string ClassOf(const XMLElement* object) {
  const char* c = object->Attribute("class");
  if (!c || !*c) c = object->Attribute("type");
  return c ? c : "";
}

bool Inflate(const std::string& in, std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 32) != Z_OK) return false;  // zlib or gzip header
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  char buffer[65536];
  int result;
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
  const std::string text = data->GetText() ? data->GetText() : "";
  if (!encoding) {
    for (const XMLElement* t = data->FirstChildElement("tile"); t;
         t = t->NextSiblingElement("tile"))
      gids.push_back(t->UnsignedAttribute("gid"));
    return true;
  }
  if (std::string(encoding) == "csv") {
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
  for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data() + i);
    gids.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
  }
  return true;
}

void AddCollision(const XMLElement* tile, Tile& target) {
  const XMLElement* group = tile->FirstChildElement("objectgroup");
  for (const XMLElement* o = group ? group->FirstChildElement("object") : nullptr; o;
       o = o->NextSiblingElement("object")) {
    const int x = int(std::lround(o->DoubleAttribute("x"))),
              y = int(std::lround(o->DoubleAttribute("y")));
    const XMLElement* shape = o->FirstChildElement("polygon");
    const bool closed = shape != nullptr;
    if (!shape) shape = o->FirstChildElement("polyline");
    std::vector<std::pair<int, int>> points;
    if (shape && shape->Attribute("points")) {
      std::stringstream stream(shape->Attribute("points"));
      for (std::string pair; stream >> pair;) {
        double px = 0, py = 0;
        if (std::sscanf(pair.c_str(), "%lf,%lf", &px, &py) == 2)
          points.push_back({x + int(std::lround(px)), y + int(std::lround(py))});
      }
    } else {
      const int w = int(std::lround(o->DoubleAttribute("width"))),
                h = int(std::lround(o->DoubleAttribute("height")));
      points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    }
    const size_t edges = closed || !shape ? points.size() : points.size() - 1;
    for (size_t i = 0; points.size() > 1 && i < edges; ++i) {
      const auto& a = points[i];
      const auto& b = points[(i + 1) % points.size()];
      target.segments.push_back({a.first, a.second, b.first, b.second});
    }
  }
}

// Appends one Tiled tileset's tiles to the map's tileset.
bool AddTileset(const XMLElement* ts, const std::string& directory, int fps, Tileset& tileset,
                std::string& error) {
  const int tw = ts->IntAttribute("tilewidth"), th = ts->IntAttribute("tileheight");
  const int spacing = ts->IntAttribute("spacing"), margin = ts->IntAttribute("margin");
  if (tw != tileset.tileWidth() || th != tileset.tileHeight()) {
    error = "tileset tile size differs from the map's";
    return false;
  }
  const XMLElement* image = ts->FirstChildElement("image");
  if (!image || !image->Attribute("source")) {
    error = "tileset without a single picture (image collections are not supported)";
    return false;
  }
  Image32 sheet;
  const std::string source = directory + image->Attribute("source");
  if (!LoadImageFile(sheet, source, DiskFileSystem())) {
    error = "cannot read tileset picture " + source;
    return false;
  }
  if (const char* trans = image->Attribute("trans")) {
    const unsigned long rgb = std::strtoul(trans[0] == '#' ? trans + 1 : trans, nullptr, 16);
    sheet.replaceColor(RGBA{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255},
                       kTransparentBlack);
  }
  int columns = ts->IntAttribute("columns");
  if (columns <= 0) columns = (sheet.width() - 2 * margin + spacing) / (tw + spacing);
  int count = ts->IntAttribute("tilecount");
  if (count <= 0) count = columns * ((sheet.height() - 2 * margin + spacing) / (th + spacing));
  const int first = tileset.numTiles();
  tileset.appendTiles(count);
  for (int i = 0; i < count; ++i) {
    const int left = margin + (i % columns) * (tw + spacing);
    const int top = margin + (i / columns) * (th + spacing);
    Image32& target = tileset.tile(first + i).image;
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x)
        if (left + x < sheet.width() && top + y < sheet.height())
          target.pixels()[y * tw + x] = sheet.getPixel(left + x, top + y);
  }
  for (const XMLElement* t = ts->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
    const int id = t->IntAttribute("id", -1);
    if (id < 0 || id >= count) continue;
    Tile& tile = tileset.tile(first + id);
    if (const char* type = t->Attribute("type")) tile.name = type;
    const auto props = Properties(t);
    if (!Get(props, "name").empty()) tile.name = Get(props, "name");
    tile.reflective = Get(props, "reflective") == "true";
    AddCollision(t, tile);
    const XMLElement* animation = t->FirstChildElement("animation");
    std::vector<std::pair<int, int>> frames;  // tile id, duration ms
    for (const XMLElement* f = animation ? animation->FirstChildElement("frame") : nullptr; f;
         f = f->NextSiblingElement("frame"))
      frames.push_back({f->IntAttribute("tileid"), f->IntAttribute("duration")});
    for (size_t k = 0; k < frames.size(); ++k) {
      if (frames[k].first < 0 || frames[k].first >= count) continue;
      Tile& step = tileset.tile(first + frames[k].first);
      step.animated = true;
      step.next_tile = first + frames[(k + 1) % frames.size()].first;
      step.delay = std::max(1, int(std::lround(frames[k].second * double(fps) / 1000.0)));
    }
  }
  return true;
}

}  // namespace

bool ReadTmx(const std::string& path, int fps, Map& map, std::string& error) {
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
    error = "cannot parse " + path + ": " + doc.ErrorStr();
    return false;
  }
  const XMLElement* root = doc.FirstChildElement("map");
  if (!root) {
    error = "no map element";
    return false;
  }
  const char* orientation = root->Attribute("orientation");
  if (!orientation || std::string(orientation) != "orthogonal" || root->BoolAttribute("infinite")) {
    error = "only finite orthogonal maps are supported";
    return false;
  }
  const int width = root->IntAttribute("width"), height = root->IntAttribute("height");
  if (width < 1 || width > 4096 || height < 1 || height > 4096) {
    error = "map size out of range";
    return false;
  }
  const std::string directory = Directory(path);
  map = Map();
  map.tileset.create(root->IntAttribute("tilewidth"), root->IntAttribute("tileheight"), 0);

  // Tilesets, in firstgid order as Tiled writes them.
  std::vector<std::pair<uint32_t, int>> firsts;  // firstgid, offset in the combined tileset
  std::vector<std::unique_ptr<tinyxml2::XMLDocument>> external;
  for (const XMLElement* ts = root->FirstChildElement("tileset"); ts;
       ts = ts->NextSiblingElement("tileset")) {
    const XMLElement* body = ts;
    std::string base = directory;
    if (const char* source = ts->Attribute("source")) {
      external.push_back(std::make_unique<tinyxml2::XMLDocument>());
      tinyxml2::XMLDocument& tsx = *external.back();
      const std::string tsx_path = directory + source;
      if (tsx.LoadFile(tsx_path.c_str()) != tinyxml2::XML_SUCCESS ||
          !(body = tsx.FirstChildElement("tileset"))) {
        error = "cannot read tileset " + tsx_path;
        return false;
      }
      base = Directory(tsx_path);
    }
    firsts.push_back({ts->UnsignedAttribute("firstgid"), map.tileset.numTiles()});
    if (!AddTileset(body, base, fps, map.tileset, error)) return false;
  }
  if (map.tileset.numTiles() == 0 || map.tileset.numTiles() > 65535) {
    error = "the map needs between 1 and 65535 tiles";
    return false;
  }
  auto index_of = [&](uint32_t gid) {
    gid &= kGidMask;
    for (auto it = firsts.rbegin(); it != firsts.rend(); ++it)
      if (gid >= it->first) {
        const int index = it->second + int(gid - it->first);
        return index < map.tileset.numTiles() ? index : 0;
      }
    return 0;
  };

  int tile_layer = -1;
  for (const XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string kind = e->Name();
    if (kind == "layer") {
      Layer layer;
      layer.name = e->Attribute("name") ? e->Attribute("name") : "";
      layer.visible = e->IntAttribute("visible", 1) != 0;
      layer.parallax_x = e->FloatAttribute("parallaxx", 1.0f);
      layer.parallax_y = e->FloatAttribute("parallaxy", 1.0f);
      layer.parallax = layer.parallax_x != 1.0f || layer.parallax_y != 1.0f;
      const auto props = Properties(e);
      layer.reflective = Get(props, "reflective") == "true";
      layer.resize(width, height);
      std::vector<uint32_t> gids;
      const XMLElement* data = e->FirstChildElement("data");
      if (!data || !LayerGids(data, gids, error)) {
        if (error.empty()) error = "layer without data";
        return false;
      }
      if (gids.size() != size_t(width) * height) {
        error = "layer '" + layer.name + "' has " + std::to_string(gids.size()) + " cells";
        return false;
      }
      for (size_t i = 0; i < gids.size(); ++i) layer.tiles()[i] = index_of(gids[i]);
      map.layers.push_back(std::move(layer));
      ++tile_layer;
    } else if (kind == "objectgroup") {
      const int on_layer = std::max(0, tile_layer);
      for (const XMLElement* o = e->FirstChildElement("object"); o;
           o = o->NextSiblingElement("object")) {
        const std::string type = ClassOf(o);
        const auto props = Properties(o);
        const int x = int(std::lround(o->DoubleAttribute("x")));
        const int y = int(std::lround(o->DoubleAttribute("y")));
        if (type == "person") {
          MapEntity person;
          person.kind = MapEntity::kPerson;
          person.x = x, person.y = y, person.layer = on_layer;
          person.name = o->Attribute("name") ? o->Attribute("name") : "";
          person.spriteset = Get(props, "spriteset");
          const char* keys[kNumPersonScripts] = {"on_create", "on_destroy", "on_touch", "on_talk",
                                                 "on_generate_commands"};
          for (int s = 0; s < kNumPersonScripts; ++s) person.scripts[s] = Get(props, keys[s]);
          map.entities.push_back(std::move(person));
        } else if (type == "trigger") {
          MapEntity trigger;
          trigger.kind = MapEntity::kTrigger;
          trigger.x = x, trigger.y = y, trigger.layer = on_layer;
          trigger.trigger_script = Get(props, "script");
          map.entities.push_back(std::move(trigger));
        } else if (type == "zone") {
          MapZone zone;
          zone.x1 = x, zone.y1 = y;
          zone.x2 = x + int(std::lround(o->DoubleAttribute("width")));
          zone.y2 = y + int(std::lround(o->DoubleAttribute("height")));
          zone.layer = on_layer;
          zone.reactivate_steps = GetInt(props, "reactivate_steps", 8);
          zone.script = Get(props, "script");
          map.zones.push_back(std::move(zone));
        }
      }
    }
  }
  if (map.layers.empty() || map.layers.size() > 255) {
    error = "the map needs between 1 and 255 tile layers";
    return false;
  }

  const auto props = Properties(root);
  map.music_file = Get(props, "music");
  map.start_x = GetInt(props, "start_x", 0);
  map.start_y = GetInt(props, "start_y", 0);
  map.start_layer = GetInt(props, "start_layer", 0);
  map.start_direction = GetInt(props, "start_direction", 0);
  map.repeating = Get(props, "repeating") == "true";
  const char* scripts[kNumMapScripts] = {"on_enter",       "on_leave",       "on_leave_north",
                                         "on_leave_east",  "on_leave_south", "on_leave_west"};
  for (int i = 0; i < kNumMapScripts; ++i) map.scripts[i] = Get(props, scripts[i]);
  return true;
}

}  // namespace kestal
