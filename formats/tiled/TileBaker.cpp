/*
 * Makes the extra tiles a map needs, appends them to its tileset and hands back their indices. The
 * free functions do the pixel and segment work; the class decides whether a tile must be made,
 * remembering variants by source tile, flags and colour, and cut pictures by their pixels. When a
 * new tile is needed but the tileset is full, index 0 comes back as a placeholder, so the caller
 * has to look at ok() before using the result.
 */
#include "formats/tiled/TileBaker.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "formats/tiled/TiledData.h"

namespace kestal {

Image32 Flipped(const Image32& source, uint32_t flags) {
  const bool d = flags & kFlipD, h = flags & kFlipH, v = flags & kFlipV;
  const int w = d ? source.height() : source.width(), hh = d ? source.width() : source.height();
  Image32 out(w, hh);
  if (out.empty()) return out;
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < w; ++x) {
      // Walks the output and undoes the flips in reverse order, so each output pixel is set once.
      // With diagonal and horizontal set, source pixel (0, 0) lands in the top right corner: a
      // clockwise quarter turn.
      const int x1 = h ? w - 1 - x : x, y1 = v ? hh - 1 - y : y;
      out.pixels()[size_t(y) * w + x] = d ? source.getPixel(y1, x1) : source.getPixel(x1, y1);
    }
  return out;
}

std::vector<Segment> Flipped(const std::vector<Segment>& segments, int w, int h, uint32_t flags) {
  const bool d = flags & kFlipD;
  const int ow = d ? h : w, oh = d ? w : h;
  auto point = [&](int& x, int& y) {
    if (d) std::swap(x, y);
    // Ends are mirrored as points between the tile's edges, without the - 1 that pixels need: x =
    // 0 becomes 16 in a tile 16 wide.
    if (flags & kFlipH) x = ow - x;
    if (flags & kFlipV) y = oh - y;
  };
  std::vector<Segment> out = segments;
  for (Segment& s : out) {
    point(s.x1, s.y1);
    point(s.x2, s.y2);
  }
  return out;
}

void ApplyColour(Image32& image, LayerColour c) {
  if (c.identity()) return;
  const bool tinted = c.r != 255 || c.g != 255 || c.b != 255;
  RGBA* p = image.pixels();
  for (size_t i = 0, n = size_t(image.width()) * image.height(); i < n; ++i) {
    if (tinted) {
      // Tiled multiplies the tile over the tint, which shows through where
      // the tile is see-through, then keeps the tile's alpha.
      const int a = p[i].alpha;
      auto mix = [a](int channel, int tint) {
        return uint8_t((tint * (channel * a + 255 * (255 - a)) + 255 * 255 / 2) / (255 * 255));
      };
      p[i].red = mix(p[i].red, c.r);
      p[i].green = mix(p[i].green, c.g);
      p[i].blue = mix(p[i].blue, c.b);
    }
    // Alpha fades last because the tint above weighs by the tile's own alpha.
    p[i].alpha = uint8_t((p[i].alpha * c.a + 127) / 255);
  }
}

void DrawOver(Image32& target, const Image32& source, int x, int y) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(target.width(), x + source.width());
  const int y1 = std::min(target.height(), y + source.height());
  for (int ty = y0; ty < y1; ++ty)
    for (int tx = x0; tx < x1; ++tx) {
      const RGBA s = source.getPixel(tx - x, ty - y);
      RGBA& d = target.pixels()[size_t(ty) * target.width() + tx];
      if (s.alpha == 0) continue;
      if (s.alpha == 255 || d.alpha == 0) {
        d = s;
        continue;
      }
      // Weights are scaled by 255 to stay in integers: red 200 at alpha 128 over opaque red 100
      // gives sa 32640, da 32385, out 65025 and red 150. Source alpha 0 was skipped above, so out
      // is not 0.
      const int sa = s.alpha * 255, da = d.alpha * (255 - s.alpha);
      const int out = sa + da;  // alpha in 255ths of 255ths
      auto mix = [&](int sc, int dc) { return uint8_t((sc * sa + dc * da + out / 2) / out); };
      d = RGBA{mix(s.red, d.red), mix(s.green, d.green), mix(s.blue, d.blue),
               uint8_t((out + 127) / 255)};
    }
}

int TileBaker::Append() {
  if (tileset_.numTiles() >= kMaxTiles) {
    full_ = true;
    return -1;
  }
  tileset_.appendTiles(1);
  return tileset_.numTiles() - 1;
}

int TileBaker::Clear() {
  if (clear_ < 0 && (clear_ = Append()) >= 0) tileset_.tile(clear_).image.fill(kTransparentBlack);
  return std::max(clear_, 0);
}

int TileBaker::Variant(int index, uint32_t flags, LayerColour colour) {
  flags &= kFlipFlags;
  if (flags == 0 && colour.identity()) return index;
  auto key = [&](int i) { return std::make_tuple(i, flags, colour.key()); };
  // The tiles of index's animation that have no such variant yet, in order.
  std::vector<int> chain;
  // Numbers the whole chain before filling it, since a looping animation links back to a variant
  // that must already have an index. With 100 tiles present, the loop 4, 5, 6 becomes 100, 101,
  // 102 and back to 100. Meeting a tile that already has this variant ends the walk.
  for (int i = index; variants_.find(key(i)) == variants_.end();) {
    const int made = Append();
    if (made < 0) return 0;
    variants_[key(i)] = made;
    chain.push_back(i);
    const Tile& tile = tileset_.tile(i);
    if (!tile.animated || tile.next_tile < 0 || tile.next_tile >= index_limit()) break;
    i = tile.next_tile;
  }
  for (int i : chain) {
    Tile tile = tileset_.tile(i);
    tile.segments = Flipped(tile.segments, tileset_.tileWidth(), tileset_.tileHeight(), flags);
    tile.image = Flipped(tile.image, flags);
    ApplyColour(tile.image, colour);
    if (tile.animated && tile.next_tile >= 0 && tile.next_tile < index_limit())
      tile.next_tile = variants_[key(tile.next_tile)];
    tileset_.tile(variants_[key(i)]) = std::move(tile);
  }
  return variants_[key(index)];
}

int TileBaker::Picture(const Image32& image) {
  const RGBA* p = image.pixels();
  const size_t n = size_t(image.width()) * image.height();
  if (std::all_of(p, p + n, [](RGBA c) { return c.alpha == 0; })) return Clear();
  const size_t hash = std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(p), n * sizeof(RGBA)));
  std::vector<int>& same = pictures_[hash];
  // Equal hashes do not prove equal pictures, so the pixels are compared too.
  for (int index : same)
    if (tileset_.tile(index).image.equals(image)) return index;
  const int made = Append();
  if (made < 0) return 0;
  tileset_.tile(made).image = image;
  same.push_back(made);
  return made;
}

}  // namespace kestal
