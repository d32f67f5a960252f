// Assembles a window style file (.rws) from nine PNG pieces in a directory:
// upper_left, top, upper_right, right, lower_right, bottom, lower_left, left
// and background (each <name>.png), plus the background mode, the four
// corner colours of the gradient and the background extensions given as
// options. A missing piece is an error: a style with a hole in its frame is
// never what was meant.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/DefaultFileSystem.h"
#include "formats/WindowStyleFile.h"
#include "graphics/Image32.h"
#include "graphics/ImageFile.h"

using namespace kestal;

namespace {

const char* const kPieceNames[kWindowPieceCount] = {"upper_left", "top",         "upper_right",
                                                    "right",      "lower_right", "bottom",
                                                    "lower_left", "left",        "background"};

void Usage() {
  printf(
      "usage: windowstyle_builder [-mode n] [-colors ul ur ll lr] [-extensions l t r b]\n"
      "                           piece_directory output.rws\n"
      "colours are RRGGBBAA in hexadecimal\n");
}

bool ParseColor(const char* text, RGBA& c) {
  if (strlen(text) != 8) return false;
  char* end = nullptr;
  const unsigned long v = strtoul(text, &end, 16);
  if (*end) return false;
  c = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  return true;
}

bool LoadPiece(const std::string& path, RgbaBitmap& piece) {
  Image32 image;
  if (!LoadImageFile(image, path, DiskFileSystem())) return false;
  piece.width = image.width();
  piece.height = image.height();
  piece.pixels.assign(image.pixels(), image.pixels() + size_t(piece.width) * piece.height);
  return piece.width <= 4096 && piece.height <= 4096;
}

}  // namespace

int main(int argc, char** argv) {
  WindowStyleModel style;
  std::string directory, output;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-mode" && i + 1 < argc) {
      style.background_mode = atoi(argv[++i]);
    } else if (a == "-colors" && i + 4 < argc) {
      for (int k = 0; k < 4; ++k)
        if (!ParseColor(argv[++i], style.corner_colors[k])) {
          Usage();
          return 2;
        }
    } else if (a == "-extensions" && i + 4 < argc) {
      for (int k = 0; k < 4; ++k) style.extensions[k] = uint8_t(atoi(argv[++i]));
    } else if (a[0] != '-' && directory.empty()) {
      directory = a;
    } else if (a[0] != '-' && output.empty()) {
      output = a;
    } else {
      Usage();
      return 2;
    }
  }
  if (directory.empty() || output.empty() || style.background_mode < 0 ||
      style.background_mode > 255) {
    Usage();
    return 2;
  }
  for (int p = 0; p < kWindowPieceCount; ++p) {
    const std::string path = directory + "/" + kPieceNames[p] + ".png";
    if (!LoadPiece(path, style.pieces[p])) {
      fprintf(stderr, "windowstyle_builder: cannot read piece '%s'\n", path.c_str());
      return 1;
    }
  }
  if (!WriteWindowStyleFile(output, DiskFileSystem(), style)) {
    fprintf(stderr, "windowstyle_builder: cannot write '%s'\n", output.c_str());
    return 1;
  }
  return 0;
}
