// Maps (.rmp): a stack of tile layers with obstruction segments, the persons
// and triggers placed on them, zones, the start position, the music and
// tileset names, the map's scripts, and the tileset (embedded at the end of
// the file or named as a separate .rts file next to the map).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "formats/Tileset.h"

namespace kestal {

class IFileSystem;

enum MapScript {
  SCRIPT_ON_ENTER_MAP = 0,
  SCRIPT_ON_LEAVE_MAP = 1,
  SCRIPT_ON_LEAVE_MAP_NORTH = 2,
  SCRIPT_ON_LEAVE_MAP_EAST = 3,
  SCRIPT_ON_LEAVE_MAP_SOUTH = 4,
  SCRIPT_ON_LEAVE_MAP_WEST = 5,
  kNumMapScripts = 6
};

enum PersonScript {
  SCRIPT_ON_CREATE = 0,
  SCRIPT_ON_DESTROY = 1,
  SCRIPT_ON_ACTIVATE_TOUCH = 2,
  SCRIPT_ON_ACTIVATE_TALK = 3,
  SCRIPT_COMMAND_GENERATOR = 4,
  kNumPersonScripts = 5
};

class Layer {
 public:
  // Tiles inside the old size keep their index; the rest become 0. False when
  // the new size cannot be held.
  bool resize(int width, int height);
  void replaceTiles(int old_index, int new_index);

  int width() const { return width_; }
  int height() const { return height_; }
  int tile(int x, int y) const { return tiles_[size_t(y) * width_ + x]; }
  void setTile(int x, int y, int index) { tiles_[size_t(y) * width_ + x] = index; }
  std::vector<int>& tiles() { return tiles_; }
  const std::vector<int>& tiles() const { return tiles_; }

  std::string name;
  bool parallax = false;
  float parallax_x = 1.0f, parallax_y = 1.0f;
  float scrolling_x = 0.0f, scrolling_y = 0.0f;
  bool visible = true;
  bool reflective = false;
  std::vector<Segment> segments;  // map pixel coordinates

  bool operator==(const Layer& other) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<int> tiles_;  // rows from the top
};

struct MapEntity {
  enum Kind { kPerson = 1, kTrigger = 2 };
  int x = 0, y = 0, layer = 0;
  Kind kind = kPerson;
  // person
  std::string name, spriteset;
  std::string scripts[kNumPersonScripts];
  // trigger
  std::string trigger_script;
};
bool operator==(const MapEntity& a, const MapEntity& b);

struct MapZone {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, layer = 0, reactivate_steps = 0;
  std::string script;
};
bool operator==(const MapZone& a, const MapZone& b);

class Map {
 public:
  // Whether the map may open the tileset file its file names (the string
  // as the file stores it); one it may not is read as a missing file.
  using TilesetRule = std::function<bool(const std::string& tileset_file)>;

  // An empty rule lets every tileset file open.
  bool read(const std::string& name, IFileSystem& fs, const TilesetRule& allowed = {});
  // Clears the start layer's parallax flag in the model first, as a map's
  // start layer never scrolls on its own.
  bool write(const std::string& name, IFileSystem& fs);

  int numLayers() const { return int(layers.size()); }
  void appendLayer(const Layer& layer) { layers.push_back(layer); }

  int start_x = 0, start_y = 0, start_layer = 0, start_direction = 0;
  bool repeating = false;
  std::string music_file, tileset_file;
  std::string scripts[kNumMapScripts];
  std::vector<Layer> layers;
  std::vector<MapEntity> entities;
  std::vector<MapZone> zones;
  Tileset tileset;
};
// Every field of the two models, the tilesets' pixels included.
bool operator==(const Map& a, const Map& b);

}  // namespace kestal
