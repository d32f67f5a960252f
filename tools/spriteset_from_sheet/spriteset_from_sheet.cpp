// Makes a spriteset (.rss) from a sprite sheet picture: each row of frames is
// one direction, read left to right. Identical frames are stored once.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "formats/Spriteset.h"
#include "graphics/ImageFile.h"

using namespace kestal;

namespace {

// Cuts a sheet into equal frames and writes them as a spriteset. ParseOptions fills Options, and
// main loads the sheet and checks that the requested grid fits it. The cutting loop then keeps
// each distinct picture once in images and gives every direction a list of image indices and
// delays. The spriteset is created only after that, because its image count isn't known earlier.
// Wrong options exit with 2, other failures with 1.
struct Options {
  int frame_w = 0, frame_h = 0;
  int frames = 0;  // per direction; 0 = as many as fit in a row
  std::vector<std::string> names;
  // One delay serves all frames, since main repeats the last one given.
  std::vector<int> delays = {8};
  bool has_base = false;
  int base[4] = {0, 0, 0, 0};
  std::string input, output;
};

void Usage() {
  std::printf(
      "usage: spriteset_from_sheet -frame WxH [-frames n] [-directions name,name,...]\n"
      "       [-delay frames | -delays d1,d2,...] [-base x1,y1,x2,y2] sheet.png output.rss\n"
      "Each row of the sheet is a direction (named north, northeast, ... by default).\n");
}

// Empty parts in the middle are kept, a trailing comma adds none: "a,,b" gives three parts, "a,"
// one, and empty text none.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
  return parts;
}

// Replaces what out held, so delays from the command line displace the default. Success means at
// least one value, which main relies on when it indexes the last delay.
bool ParseInts(const std::string& text, std::vector<int>& out) {
  out.clear();
  for (const std::string& part : Split(text)) {
    char* end = nullptr;
    const long v = std::strtol(part.c_str(), &end, 10);
    // *end catches trailing text such as "8x"; an empty part needs its own test, because strtol
    // leaves end at the terminator there too.
    if (part.empty() || *end || v < 0 || v > 65535) return false;
    out.push_back(int(v));
  }
  return !out.empty();
}

bool ParseOptions(int argc, char** argv, Options& o) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that lacks its value as the last argument falls through to the '-' branch and is
    // refused.
    const bool has_value = i + 1 < argc;
    std::vector<int> values;
    if (a == "-frame" && has_value) {
      if (std::sscanf(argv[++i], "%dx%d", &o.frame_w, &o.frame_h) != 2) return false;
    } else if (a == "-frames" && has_value) {
      // Text that isn't a number becomes 0, which, like a negative count, means a full row.
      o.frames = std::atoi(argv[++i]);
    } else if (a == "-directions" && has_value) {
      o.names = Split(argv[++i]);
    } else if ((a == "-delay" || a == "-delays") && has_value) {
      if (!ParseInts(argv[++i], o.delays)) return false;
    } else if (a == "-base" && has_value) {
      if (!ParseInts(argv[++i], values) || values.size() != 4) return false;
      for (int k = 0; k < 4; ++k) o.base[k] = values[size_t(k)];
      o.has_base = true;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2 || o.frame_w < 1 || o.frame_h < 1 || o.frame_w > 4096 ||
      o.frame_h > 4096)
    return false;
  o.input = files[0];
  o.output = files[1];
  return true;
}

const char* const kCompass[8] = {"north", "northeast", "east", "southeast",
                                 "south", "southwest", "west", "northwest"};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    Usage();
    return 2;
  }
  Image32 sheet;
  if (!LoadImageFile(sheet, o.input, DiskFileSystem())) {
    std::printf("Could not read the sheet '%s'\n", o.input.c_str());
    return 1;
  }
  // Integer division ignores leftover pixels: a sheet 100 wide with 32-pixel frames has 3 columns
  // and 4 unused pixels.
  const int columns = sheet.width() / o.frame_w, rows = sheet.height() / o.frame_h;
  const int frames = o.frames > 0 ? o.frames : columns;
  if (rows < 1 || frames < 1 || frames > columns) {
    std::printf("The sheet (%dx%d) holds no %d frames of %dx%d per row\n", sheet.width(),
                sheet.height(), frames, o.frame_w, o.frame_h);
    return 1;
  }
  if (!o.names.empty() && int(o.names.size()) != rows) {
    std::printf("The sheet has %d rows but %d direction names were given\n", rows,
                int(o.names.size()));
    return 1;
  }

  // The spriteset file counts directions, frames and images in 16 bits.
  if (rows > 65535 || frames > 65535 ||
      std::any_of(o.delays.begin(), o.delays.end(), [](int d) { return d < 0 || d > 65535; })) {
    std::printf("The sheet has more than 65535 rows or frames a row, or a delay is outside 0 "
                "to 65535, which a spriteset file cannot hold\n");
    return 1;
  }
  std::vector<Image32> images;
  // Maps a pixel hash to the indices of the images that have it; different pictures may share a
  // hash, hence a list.
  std::unordered_map<size_t, std::vector<size_t>> by_hash;
  std::vector<std::vector<SpriteFrame>> directions= std::vector<std::vector<SpriteFrame>>(size_t(rows));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < frames; ++column) {
      Image32 frame = sheet.section(column * o.frame_w, row * o.frame_h, o.frame_w, o.frame_h);
      const size_t hash = std::hash<std::string_view>()(std::string_view(
          reinterpret_cast<const char*>(frame.pixels()), sizeof(RGBA) * o.frame_w * o.frame_h));
      std::vector<size_t>& same = by_hash[hash];
      // images.size() stands for "not found" and is also the index a new image will get.
      size_t index = images.size();
      for (size_t i : same)
        if (images[i].equals(frame)) index = i;
      if (index == images.size()) {
        // Tested only for a new picture, so repeated frames don't count towards the limit.
        if (images.size() == 65535) {
          std::printf("The sheet holds more than 65535 different frames, which a spriteset "
                      "file cannot hold\n");
          return 1;
        }
        same.push_back(index);
        images.push_back(std::move(frame));
      }
      // Columns past the end of the list take its last delay: "4,6" over four frames gives 4, 6,
      // 6, 6, the same in each row.
      const int delay = o.delays[std::min(size_t(column), o.delays.size() - 1)];
      directions[size_t(row)].push_back({int(index), delay});
    }
  }
  Spriteset out;
  out.create(o.frame_w, o.frame_h, int(images.size()), rows, 0);
  // Moving the elements out leaves the vector's length unchanged, so the final message can still
  // print it.
  for (size_t i = 0; i < images.size(); ++i) out.image(int(i)) = std::move(images[i]);
  for (int d = 0; d < rows; ++d) {
    // The names given were checked to match the rows, so either all come from the options or all
    // are defaults; without names, row 8 becomes "extra 8".
    out.setDirectionName(d, d < int(o.names.size()) ? o.names[size_t(d)]
                            : d < 8                 ? kCompass[d]
                                                    : "extra " + std::to_string(d));
    for (const SpriteFrame& f : directions[size_t(d)]) out.appendFrame(d, f.image, f.delay);
  }
  // The default base covers the whole frame with inclusive corners: 32x48 gives 0, 0, 31, 47.
  if (o.has_base)
    out.setBase(o.base[0], o.base[1], o.base[2], o.base[3]);
  else
    out.setBase(0, 0, o.frame_w - 1, o.frame_h - 1);
  if (!out.write(o.output, DiskFileSystem())) {
    std::printf("Could not write '%s'\n", o.output.c_str());
    return 1;
  }
  std::printf("%s: %d directions, %d frames each, %d images\n", o.output.c_str(), rows, frames,
              int(images.size()));
  return 0;
}
