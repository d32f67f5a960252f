#include "mapengine/TileRenderer.h"

#include <algorithm>
#include <cmath>

#include "graphics/BlitGeometry.h"
#include "mapengine/Camera.h"
#include "mapengine/Numbers.h"
#include "mapengine/RuntimeMap.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

// Scroll shares are cut here so that sums of them and of camera positions
// stay inside 64 bits.
constexpr int64_t kFar = int64_t(1) << 60;

struct Window {
  int64_t first_col, first_row;  // layer cells (before wrapping) of the first drawn tile
  int64_t x0, y0;                // screen position of the first drawn tile
  int64_t cols, rows;
};

// The automatic scrolling and parallax share of one axis; false for a
// position that is not a number.
bool ScrollShare(const Layer& layer, int64_t time, float scrolling, float factor, int64_t camera,
                 int half, int64_t& share) {
  if (!layer.parallax) {
    share = 0;
    return true;
  }
  const double drift = double(time) * double(scrolling);
  const double parallax = double(camera - half) * (double(factor) - 1.0);
  if (!std::isfinite(drift) || !std::isfinite(parallax)) return false;
  share = SaturateTrunc(drift, -kFar, kFar) - SaturateTrunc(parallax, -kFar, kFar);
  return true;
}

bool FindWindow(const RuntimeMap& map, int index, const Viewpoint& camera, const LayerView& view,
                int sw, int sh, Window& w) {
  const Layer& layer = map.layer(index);
  const LayerSettings& s = map.settings(index);
  const int hw = sw / 2, hh = sh / 2;
  const int64_t ex = camera.x + view.offset_x, ey = camera.y + view.offset_y;
  int64_t ax, ay;
  if (!ScrollShare(layer, s.time, layer.scrolling_x, layer.parallax_x, ex, hw, ax) ||
      !ScrollShare(layer, s.time, layer.scrolling_y, layer.parallax_y, ey, hh, ay))
    return false;
  int64_t left = ex - ax - hw, top = ey - ay - hh;
  // Wrapping by whole layers: the same as adding a layer's width until the
  // position is not negative, in one step.
  if (left < 0) left = FloorMod(left, view.u * layer.width());
  if (top < 0) top = FloorMod(top, view.v * layer.height());
  w.first_col = left / view.u;
  w.first_row = top / view.v;
  w.x0 = -(left % view.u);
  w.y0 = -(top % view.v);
  w.cols = sw / view.u + 2;
  w.rows = sh / view.v + 2;
  if (!map.model().repeating && !layer.parallax) {
    w.cols = std::min<int64_t>(w.cols, layer.width());
    w.rows = std::min<int64_t>(w.rows, layer.height());
  }
  return true;
}

int ToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// How a layer's tiles go through the driver: plain or masked, and as plain
// blits or onto corners.
struct TileDraw {
  explicit TileDraw(const LayerSettings& s)
      : mask(s.mask),
        masked(!(s.mask == kOpaqueWhite)),
        plain(s.scale_x == 1 && s.scale_y == 1 && s.angle == 0) {}

  // The tile whose cell is u x v pixels at (x, y).
  void At(IMAGE image, int64_t x, int64_t y, int64_t u, int64_t v) const {
    if (plain && masked) return Video().BlitImageMask(image, ToInt(x), ToInt(y), mask);
    if (plain) return Video().BlitImage(image, ToInt(x), ToInt(y));
    int xs[4] = {ToInt(x), ToInt(x + u), ToInt(x + u), ToInt(x)};
    int ys[4] = {ToInt(y), ToInt(y), ToInt(y + v), ToInt(y + v)};
    Corners(xs, ys, image);
  }

  void Corners(int xs[4], int ys[4], IMAGE image) const {
    if (masked)
      Video().TransformBlitImageMask(image, xs, ys, mask);
    else
      Video().TransformBlitImage(image, xs, ys);
  }

  const RGBA mask;
  const bool masked, plain;
};

// The image tile shows now, or null when it shows nothing.
IMAGE TileImage(const RuntimeMap& map, int tile) {
  const int shown = map.DisplayedTile(tile);
  if (shown < 0 || map.images().IsEmpty(shown)) return nullptr;
  return map.images().Image(shown);
}

// Walks the cells of the window, wrapping round the layer, with the layer's
// row and column stepped rather than divided out for every cell.
template <class F>
void ForEachCell(const Layer& layer, const Window& w, F cell) {
  const int width = layer.width(), height = layer.height();
  int row = int(FloorMod(w.first_row, height));
  const int first_col = int(FloorMod(w.first_col, width));
  for (int64_t r = 0; r < w.rows; ++r) {
    const int* tiles = &layer.tiles()[size_t(row) * width];
    int col = first_col;
    for (int64_t c = 0; c < w.cols; ++c) {
      if (!cell(r, c, tiles[col])) break;
      if (++col == width) col = 0;
    }
    if (++row == height) row = 0;
  }
}

void DrawRotated(const RuntimeMap& map, const Layer& layer, double angle, const TileDraw& draw,
                 const Window& w, const LayerView& view, int sw, int sh) {
  const double a = 3.14 - angle;
  const double sin_a = std::sin(a), cos_a = std::cos(a);
  const double u = double(view.u), v = double(view.v);
  ForEachCell(layer, w, [&](int64_t r, int64_t c, int tile) {
    IMAGE image = TileImage(map, tile);
    if (!image) return true;
    const double p = (double(w.rows - 1 - r) - double(w.rows) * 0.5) * v;
    const double s = (double(w.cols - 1 - c) - double(w.cols) * 0.5) * u;
    int xs[4], ys[4];
    RotationCorners(ToCoordinate(p * sin_a + s * cos_a + sw / 2),
                    ToCoordinate(p * cos_a - s * sin_a + sh / 2), int(view.u), int(view.v),
                    angle - 3.14, xs, ys);
    draw.Corners(xs, ys, image);
    return true;
  });
}

}  // namespace

void DrawLayerTiles(const RuntimeMap& map, int index, const Viewpoint& camera,
                    const LayerView& view, int sw, int sh) {
  const Layer& layer = map.layer(index);
  const LayerSettings& s = map.settings(index);
  if (view.u <= 0 || view.v <= 0 || layer.width() <= 0 || layer.height() <= 0) return;
  if (s.mask.alpha == 0 || !std::isfinite(s.angle)) return;
  Window w;
  if (!FindWindow(map, index, camera, view, sw, sh, w)) return;
  const TileDraw draw(s);
  if (s.angle != 0) return DrawRotated(map, layer, s.angle, draw, w, view, sw, sh);
  // Rows and columns that start past the screen's edge draw nothing.
  w.rows = std::min<int64_t>(w.rows, (sh - w.y0 + view.v - 1) / view.v);
  ForEachCell(layer, w, [&](int64_t r, int64_t c, int tile) {
    const int64_t x = w.x0 + c * view.u;
    if (x >= sw) return false;
    if (IMAGE image = TileImage(map, tile)) draw.At(image, x, w.y0 + r * view.v, view.u, view.v);
    return true;
  });
}

}  // namespace kestal
