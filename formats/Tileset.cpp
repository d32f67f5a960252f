/*
 * Reads and writes tilesets at the current position of an open file. The layout is a 256-byte
 * header, the pixels of all tiles, then for each tile a 32-byte block followed by its name and
 * obstruction data. Reading therefore goes over the tiles twice, and writing follows the same
 * order. The blocks have no index or offsets, so one wrong length would put all later tiles out of
 * step.
 */
#include "formats/Tileset.h"

#include <cstdio>

#include "formats/BinaryIO.h"

namespace kestal {

namespace {
constexpr int kHeaderSize = 256;
constexpr int kBlockSize = 32;
}  // namespace

// Uses the current tile size, which is why create() stores the size before it appends.
Tile Tileset::NewTile() const {
  Tile tile;
  tile.image = Image32(tile_width_, tile_height_);
  tile.image.fillOpaqueBlack();
  return tile;
}

void Tileset::create(int tile_width, int tile_height, int count) {
  tile_width_ = tile_width;
  tile_height_ = tile_height;
  tiles_.clear();
  appendTiles(count);
}

// A count of zero or less adds nothing.
void Tileset::appendTiles(int count) {
  for (int i = 0; i < count; ++i) tiles_.push_back(NewTile());
}

// The object is untouched until the header and the size check have passed. A failure after that
// leaves the new tile size and a partly filled list.
bool Tileset::read(IFile& file) {
  uint8_t header[kHeaderSize];
  if (!ReadBytes(file, header, kHeaderSize)) return false;
  const int version = Get16(header + 4), count = Get16(header + 6);
  const int width = Get16(header + 8), height = Get16(header + 10), bpp = Get16(header + 12);
  if (std::memcmp(header, ".rts", 4) != 0) {
    std::printf("Invalid signature in tileset header...\n");
    return false;
  }
  if (version != 1) {
    std::printf("Invalid version in tileset header... [%d]\n", version);
    return false;
  }
  if (bpp != 32) {
    std::printf("Invalid tile_bpp in tileset header... [%d]\n", bpp);
    return false;
  }
  if (count == 0) {
    std::printf("Invalid number of tiles tileset header... [%d]\n", count);
    return false;
  }
  if (width == 0 || width > 4096 || height == 0 || height > 4096) {
    std::printf("Invalid tile size in tileset header... [%d x %d]\n", width, height);
    return false;
  }
  // This flag holds for the whole set: when it is zero, the next block follows directly after a
  // tile's name.
  const bool has_obstruction = header[15] != 0;
  // The pixels and blocks of every tile must be there before any is made.
  if (!HasBytes(file, uint64_t(count) * (uint64_t(width) * height * 4 + kBlockSize)))
    return false;
  tile_width_ = width;
  tile_height_ = height;
  // Each image is made as its pixels arrive, so a short file never makes
  // more images than it holds; every pixel is read, so no fill is needed.
  tiles_.assign(size_t(count), Tile());
  // With both sides at the limit of 4096 this is 67108864, which fits an int.
  const int bytes = width * height * 4;
  for (Tile& tile : tiles_) {
    tile.image = Image32(width, height);
    if (tile.image.width() != width || !ReadBytes(file, tile.image.pixels(), bytes))
      return false;
  }
  for (Tile& tile : tiles_) {
    uint8_t block[kBlockSize];
    if (!ReadBytes(file, block, kBlockSize)) return false;
    tile.animated = block[1] != 0;
    tile.next_tile = Get16(block + 2);
    tile.delay = Get16(block + 4);
    tile.reflective = block[12] != 0;
    tile.name.assign(Get16(block + 10), '\0');
    if (!ReadBytes(file, tile.name.data(), int(tile.name.size()))) return false;
    if (!has_obstruction) continue;
    // The type tells what follows the name: 1 is a mask of one byte per pixel, 256 bytes for a 16
    // x 16 tile, and 2 is a list of 8-byte segments. For other types nothing is skipped.
    const int type = block[7], segments = Get16(block + 8);
    if (type == 1) {
      // The pixel mask is not kept; tiles are obstructed by segments only.
      file.Seek(file.Tell() + width * height);
    } else if (type == 2) {
      for (int s = 0; s < segments; ++s) {
        uint8_t raw[8];
        // A truncated segment is dropped; the next block read then fails.
        if (!ReadBytes(file, raw, 8)) break;
        tile.segments.push_back({Get16(raw), Get16(raw + 2), Get16(raw + 4), Get16(raw + 6)});
      }
    }
  }
  return true;
}

bool Tileset::write(IFile& file) const {
  uint8_t header[kHeaderSize] = {};
  std::memcpy(header, ".rts", 4);
  Put16(header + 4, 1);
  Put16(header + 6, uint32_t(tiles_.size()));
  Put16(header + 8, uint32_t(tile_width_));
  Put16(header + 10, uint32_t(tile_height_));
  Put16(header + 12, 32);
  header[14] = 0;
  // Set even if no tile has segments, since the blocks below are all written as type 2 with a
  // count that may be 0.
  header[15] = 1;
  if (!WriteBytes(file, header, kHeaderSize)) return false;
  // All pixels go out before the first block, as read() expects them.
  for (const Tile& tile : tiles_) {
    if (!WriteBytes(file, tile.image.pixels(), tile.image.width() * tile.image.height() * 4))
      return false;
  }
  for (const Tile& tile : tiles_) {
    uint8_t block[kBlockSize] = {};
    block[1] = tile.animated ? 1 : 0;
    Put16(block + 2, uint32_t(tile.next_tile));
    Put16(block + 4, uint32_t(tile.delay));
    block[7] = 2;
    Put16(block + 8, uint32_t(tile.segments.size()));
    Put16(block + 10, uint32_t(tile.name.size()));
    block[12] = tile.reflective ? 1 : 0;
    if (!WriteBytes(file, block, kBlockSize)) return false;
    // The cast wraps the length to 16 bits, to agree with the 16-bit field in the block. A name of
    // 65537 bytes would write 1 byte.
    WriteBytes(file, tile.name.data(), int(uint16_t(tile.name.size())));
    // Wrapped in the same way, so the number of records written agrees with the count in the
    // block.
    const size_t stored = uint16_t(tile.segments.size());
    for (size_t i = 0; i < stored; ++i) {
      const Segment& s = tile.segments[i];
      uint8_t raw[8];
      Put16(raw, uint32_t(s.x1));
      Put16(raw + 2, uint32_t(s.y1));
      Put16(raw + 4, uint32_t(s.x2));
      Put16(raw + 6, uint32_t(s.y2));
      if (!WriteBytes(file, raw, 8)) return false;
    }
  }
  return true;
}

// A failed open returns false without calling write(). The file object is released on return.
bool Tileset::save(const std::string& name, IFileSystem& fs) const {
  std::unique_ptr<IFile> file = fs.Open(name, kFileWrite);
  return file && write(*file);
}

bool operator==(const Tile& a, const Tile& b) {
  return a.image.equals(b.image) && a.animated == b.animated && a.reflective == b.reflective &&
         a.next_tile == b.next_tile && a.delay == b.delay && a.name == b.name &&
         a.segments == b.segments;
}

// Tiles are compared in order with the operator above, after their counts, so the same tiles in
// another order are not equal.
bool Tileset::operator==(const Tileset& other) const {
  return tile_width_ == other.tile_width_ && tile_height_ == other.tile_height_ &&
         tiles_ == other.tiles_;
}

}  // namespace kestal
