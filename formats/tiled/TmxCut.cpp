/*
 * Sprites become placements (one each, or several on a wrapped layer), and the placements are
 * sorted into rows and then, one row at a time, into cells. Both steps keep the drawing order, so
 * a later sprite covers an earlier one where they share a cell. A cell then takes an existing tile
 * where it can and otherwise a picture composed on one shared canvas.
 */
#include "formats/tiled/TmxCut.h"

#include <algorithm>

namespace kestal {
namespace {

// Rounds down for a negative a too, where plain division rounds toward zero: with b = 16, -1 gives
// -1 and -17 gives -2. b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool Alone(const Sprite& s, int x, int y, int cx, int cy, int tw, int th) {
  return s.tile >= 0 && x == cx * tw && y == cy * th && s.image->width() == tw &&
         s.image->height() == th;
}

struct Placement {
  size_t sprite;
  int x, y;
};

// Where each sprite is drawn, in order: once, or on a layer seen round and
// round at every place where a copy of it shows.
bool Place(const std::vector<Sprite>& sprites, int width, int height, bool wrap,
           std::vector<Placement>& out, std::string& error) {
  auto mod = [](int v, int n) { return (v % n + n) % n; };
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    if (!wrap) {
      out.push_back({i, s.x, s.y});
      continue;
    }
    const int x = mod(s.x, width), y = mod(s.y, height);
    // Copies step left and up from the wrapped position while they still show. At width 320, a
    // picture 100 wide at x = 300 is placed at 300 and at -20.
    for (int cx = x; cx + s.image->width() > 0; cx -= width)
      for (int cy = y; cy + s.image->height() > 0; cy -= height) {
        if (out.size() >= size_t(1) << 22) {
          error = "a layer repeats its pictures more than 4 million times: make them smaller";
          return false;
        }
        out.push_back({i, cx, cy});
      }
  }
  return true;
}

}  // namespace

bool CutSprites(const std::vector<Sprite>& sprites, int tw, int th, bool wrap, Layer& layer,
                TileBaker& baker, std::string& error) {
  const int w = layer.width(), h = layer.height();
  std::vector<Placement> placed;
  if (!Place(sprites, w * tw, h * th, wrap, placed, error)) return false;
  // Each row's placements in drawing order, then each cell's.
  std::vector<std::vector<size_t>> rows(static_cast<size_t>(h));
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placement& p = placed[i];
    const int top = std::max(0, FloorDiv(p.y, th));
    // The last row is that of the last pixel, hence the - 1. A picture wholly above the map gets a
    // bottom below 0 and joins no row.
    const int bottom = std::min(h - 1, FloorDiv(p.y + sprites[p.sprite].image->height() - 1, th));
    for (int r = top; r <= bottom; ++r) rows[size_t(r)].push_back(i);
  }
  // Marks sprites by index, so one cut into many cells adds its walls once.
  std::vector<bool> cut(sprites.size(), false);
  std::vector<std::vector<size_t>> cells(static_cast<size_t>(w));
  Image32 canvas(tw, th);
  for (int cy = 0; cy < h; ++cy) {
    for (auto& cell : cells) cell.clear();
    for (size_t i : rows[size_t(cy)]) {
      const Placement& p = placed[i];
      const int left = std::max(0, FloorDiv(p.x, tw));
      const int right = std::min(w - 1, FloorDiv(p.x + sprites[p.sprite].image->width() - 1, tw));
      for (int c = left; c <= right; ++c) cells[size_t(c)].push_back(i);
    }
    for (int cx = 0; cx < w; ++cx) {
      const std::vector<size_t>& drawn = cells[size_t(cx)];
      if (drawn.empty()) {
        layer.setTile(cx, cy, baker.Clear());
        continue;
      }
      const Placement& first = placed[drawn[0]];
      if (drawn.size() == 1 && Alone(sprites[first.sprite], first.x, first.y, cx, cy, tw, th)) {
        layer.setTile(cx, cy, sprites[first.sprite].tile);
        continue;
      }
      // The canvas still holds the previous cut cell.
      canvas.fill(kTransparentBlack);
      for (size_t i : drawn) {
        const Placement& p = placed[i];
        const Sprite& s = sprites[p.sprite];
        // Being animated stops a sprite only here, once it must be drawn into a picture.
        if (s.animated) {
          error = *s.animated;
          return false;
        }
        DrawOver(canvas, *s.image, p.x - cx * tw, p.y - cy * th);
        cut[p.sprite] = true;
      }
      layer.setTile(cx, cy, baker.Picture(canvas));
    }
  }
  for (size_t i = 0; i < sprites.size(); ++i)
    if (cut[i]) layer.segments.insert(layer.segments.end(), sprites[i].walls.begin(),
                                      sprites[i].walls.end());
  return true;
}

}  // namespace kestal
