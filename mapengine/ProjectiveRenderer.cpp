/*
 * Draws one layer's tiles around the driver's 3D camera, each as a unit square.
 * DrawProjectiveTiles turns the camera readings into a cell, walks the block of cells around it,
 * lets Shown drop the far tiles and a range of directions, and hands the rest to the driver. The
 * driver entries are called here without a test, so CanRenderProjective must have returned true
 * first.
 */
#include "mapengine/ProjectiveRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "mapengine/Numbers.h"
#include "mapengine/RuntimeMap.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kFar = int64_t(1) << 40;  // beyond any map, inside 64-bit sums

bool Shown(int64_t dx, int64_t dy, double z_angle) {
  const int64_t distance = dx * dx + dy * dy;
  if (distance >= 576) return false;
  if (distance < 144) return true;
  // At angle 0, the tile at dx 0, dy 15 gives 0 + pi, cut to 3, and is dropped; the one at dy -15
  // gives 2pi, cut to 6, and is shown.
  double direction = std::trunc(std::atan2(double(dx), double(dy)) + kPi - z_angle * kPi / 180);
  direction = std::fmod(direction, 2 * kPi);
  // fmod keeps the sign of its first operand, so a large Z angle can leave a negative remainder.
  if (direction < 0) direction += 2 * kPi;
  return !(direction >= kPi / 4 && direction <= 3 * kPi / 2);
}

// The camera's cell on one axis; false when the reading is not a number.
bool CameraCell(double reading, int64_t& cell) {
  if (std::isnan(reading)) return false;
  cell = SaturateTrunc(std::floor(reading), -kFar, kFar);
  return true;
}

}  // namespace

bool CanRenderProjective() {
  const DriverTable& d = Video();
  return d.Transform3DBlitImage && d.Get3DCameraXDr && d.Get3DCameraYDr && d.Get3DCameraAngleZDr;
}

void DrawProjectiveTiles(RuntimeMap& map, int index, bool reflection) {
  const Layer& layer = map.layer(index);
  const DriverTable& d = Video();
  int64_t cx, cy;
  if (!CameraCell(d.Get3DCameraXDr(), cx) || !CameraCell(d.Get3DCameraYDr(), cy)) return;
  const double z_angle = d.Get3DCameraAngleZDr();
  // The wrapping below divides by both sizes, so an empty layer has to leave here.
  if (layer.width() <= 0 || layer.height() <= 0) return;
  const int64_t last_col = std::min<int64_t>(cx + 19, map.LargestWidth() - 1);
  const int64_t last_row = std::min<int64_t>(cy + 19, map.LargestHeight() - 1);
  for (int64_t row = std::max<int64_t>(cy - 20, 0); row <= last_row; ++row)
    for (int64_t col = std::max<int64_t>(cx - 20, 0); col <= last_col; ++col) {
      if (!Shown(col - cx, row - cy, z_angle)) continue;
      const int tile =
          map.DisplayedTile(layer.tile(int(col % layer.width()), int(row % layer.height())));
      if (tile < 0) continue;
      IMAGE image = reflection ? map.TransparentImage(tile) : map.images().Image(tile);
      if (!image) continue;
      double xs[4] = {double(col), double(col + 1), double(col + 1), double(col)};
      double ys[4] = {double(row), double(row), double(row + 1), double(row + 1)};
      double zs[4] = {0, 0, 0, 0};
      d.Transform3DBlitImage(image, xs, ys, zs);
    }
}

}  // namespace kestal
