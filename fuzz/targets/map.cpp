// Maps (.rmp) with an embedded tileset, or an external one: the input also
// serves as the file "maps/t.rts", so a map naming "t.rts" reads it too. A
// map that reads is then opened in the runtime (tile images through the null
// display driver), animated, and drawn from several camera positions and
// layer settings, so the renderer's arithmetic meets every value a file can
// hold.
#include <unistd.h>

#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"
#include "mapengine/Camera.h"
#include "mapengine/RuntimeMap.h"
#include "mapengine/TileRenderer.h"
#include "platform/EngineConfig.h"
#include "platform/VideoDriver.h"

KESTAL_FUZZ_QUIET

namespace {

using namespace kestal;

bool NullDriver() {
  static const bool loaded = [] {
    EngineConfig config;
    config.video_driver = "null.so";
    return chdir(KESTAL_BASE_DIR) == 0 && LoadVideoDriver(nullptr, config);
  }();
  return loaded;
}

void Draw(RuntimeMap& map, uint32_t seed) {
  const int cameras[][2] = {{0, 0}, {160, 120}, {-70000, 90000}, {INT32_MAX - 96, INT32_MIN}};
  for (const auto& at : cameras) {
    Viewpoint camera;
    camera.x = at[0] + int(seed % 97);
    camera.y = at[1];
    for (int l = 0; l < map.NumLayers(); ++l)
      DrawLayerTiles(map, l, camera, camera.View(map, l, 320, 240), 320, 240);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MemoryFileSystem fs;
  fs.Add("maps/test.rmp", data, size);
  fs.Add("maps/t.rts", data, size);
  if (!NullDriver()) __builtin_trap();
  RuntimeMap map;
  if (!map.Load("maps/test.rmp", fs)) return 0;
  for (const Layer& layer : map.model().layers)
    if (layer.tiles().size() != size_t(layer.width()) * size_t(layer.height())) __builtin_trap();
  const uint32_t seed = size > 4 ? data[size - 1] | (data[size - 2] << 8) : 0;
  for (int frame = 0; frame < 3; ++frame) {
    map.Animate();
    Draw(map, seed);
  }
  // Scales, angles and masks a script may set.
  const double scales[] = {1e-300, 0.5, 3.0, 1e300};
  for (int l = 0; l < map.NumLayers(); ++l) {
    LayerSettings& s = map.settings(l);
    s.scale_x = scales[(seed + l) % 4];
    s.scale_y = scales[(seed / 4 + l) % 4];
    s.angle = (seed % 3) * 0.7;
    s.mask = RGBA{200, 100, 50, uint8_t(seed)};
  }
  Draw(map, seed);
  return 0;
}
