// The cells of a Tiled tile layer: a <data> element's gids in CSV, XML or
// base64 (uncompressed, zlib, gzip or zstd), exactly as many as the layer or
// chunk holds. Decompression stops at what the cells can hold, so a small
// file cannot make the reader allocate more than its layer needs.
#pragma once

#include <tinyxml2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestal {

// Tiled's flip flags in a gid: horizontal, vertical, diagonal; the fourth
// (a hexagonal rotation) means nothing on an orthogonal map.
constexpr uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;
constexpr uint32_t kFlipFlags = 0xE0000000u, kGidMask = 0x0FFFFFFFu;

// The gids held by element (a <data> or a <chunk>), whose encoding and
// compression are data's; false with a message unless there are exactly count.
bool ReadGids(const tinyxml2::XMLElement* data, const tinyxml2::XMLElement* element,
              size_t count, std::vector<uint32_t>& gids, std::string& error);

}  // namespace kestal
