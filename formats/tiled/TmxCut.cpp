#include "formats/tiled/TmxCut.h"

#include <algorithm>

namespace kestal {
namespace {

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool Alone(const Sprite& s, int cx, int cy, int tw, int th) {
  return s.tile >= 0 && s.x == cx * tw && s.y == cy * th && s.image->width() == tw &&
         s.image->height() == th;
}

}  // namespace

bool CutSprites(const std::vector<Sprite>& sprites, int tw, int th, Layer& layer,
                TileBaker& baker, std::string& error) {
  const int w = layer.width(), h = layer.height();
  // Each row's sprites in drawing order, then each cell's.
  std::vector<std::vector<size_t>> rows(static_cast<size_t>(h));
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    const int top = std::max(0, FloorDiv(s.y, th));
    const int bottom = std::min(h - 1, FloorDiv(s.y + s.image->height() - 1, th));
    for (int r = top; r <= bottom; ++r) rows[size_t(r)].push_back(i);
  }
  std::vector<bool> cut(sprites.size(), false);
  std::vector<std::vector<size_t>> cells(static_cast<size_t>(w));
  Image32 canvas(tw, th);
  for (int cy = 0; cy < h; ++cy) {
    for (auto& cell : cells) cell.clear();
    for (size_t i : rows[size_t(cy)]) {
      const Sprite& s = sprites[i];
      const int left = std::max(0, FloorDiv(s.x, tw));
      const int right = std::min(w - 1, FloorDiv(s.x + s.image->width() - 1, tw));
      for (int c = left; c <= right; ++c) cells[size_t(c)].push_back(i);
    }
    for (int cx = 0; cx < w; ++cx) {
      const std::vector<size_t>& drawn = cells[size_t(cx)];
      if (drawn.empty()) {
        layer.setTile(cx, cy, baker.Clear());
        continue;
      }
      if (drawn.size() == 1 && Alone(sprites[drawn[0]], cx, cy, tw, th)) {
        layer.setTile(cx, cy, sprites[drawn[0]].tile);
        continue;
      }
      canvas.fill(kTransparentBlack);
      for (size_t i : drawn) {
        const Sprite& s = sprites[i];
        if (s.animated) {
          error = *s.animated;
          return false;
        }
        DrawOver(canvas, *s.image, s.x - cx * tw, s.y - cy * th);
        cut[i] = true;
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
