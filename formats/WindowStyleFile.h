// Window style files (.rws): a 64-byte header (".rws", version, edge width,
// background mode, four corner colours, four background extensions) and the
// nine pieces in index order. Version 1 pieces are all edge width square;
// version 2 gives each piece its own width and height. Reading accepts both
// and is lenient: a truncated piece keeps what was read, and the load still
// succeeds. Writing always produces version 2.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "files/File.h"
#include "formats/RgbaBitmap.h"

namespace kestal {

enum WindowPiece : int {
  kUpperLeft = 0,
  kTop = 1,
  kUpperRight = 2,
  kRight = 3,
  kLowerRight = 4,
  kBottom = 5,
  kLowerLeft = 6,
  kLeft = 7,
  kBackground = 8,
  kWindowPieceCount = 9
};

enum BackgroundMode : int {
  kBackgroundTiled = 0,
  kBackgroundStretched = 1,
  kBackgroundGradient = 2,
  kBackgroundTiledGradient = 3,
  kBackgroundStretchedGradient = 4,
};

enum CornerColor : int { kColorUpperLeft = 0, kColorUpperRight, kColorLowerLeft, kColorLowerRight };

struct WindowStyleModel {
  std::array<RgbaBitmap, kWindowPieceCount> pieces;
  int background_mode = kBackgroundTiled;
  std::array<RGBA, 4> corner_colors;    // upper left, upper right, lower left, lower right
  std::array<uint8_t, 4> extensions{};  // background: left, top, right, bottom

  // Nine 16x16 transparent pieces, mode 0, opaque black corners.
  WindowStyleModel();
  bool operator==(const WindowStyleModel& o) const;
};

bool ReadWindowStyleFile(const std::string& filename, IFileSystem& fs, WindowStyleModel& style);
bool WriteWindowStyleFile(const std::string& filename, IFileSystem& fs,
                          const WindowStyleModel& style);

}  // namespace kestal
