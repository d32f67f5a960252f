// Renders a TrueType, OpenType or BDF font into a font file (.rfn).
//
// Each character code c of the range is the Latin-1 character U+00c. Every
// character image is as wide as the glyph's advance and as high as the
// font's line (ascender to descender), with the glyph placed on a common
// baseline, so text drawn from these images lines up. Pixels are white with
// the glyph's coverage as alpha (0 or 255 with -mono). Codes without a glyph
// (control characters, and codes below the range) get an empty image.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/DefaultFileSystem.h"
#include "formats/FontFile.h"

using namespace kestal;

namespace {

struct Options {
  std::string input, output;
  int size = 12;
  int first = 0, last = 255;
  bool mono = false;
};

void Usage() {
  printf("usage: font_converter [-size pixels] [-range first-last] [-mono] input output.rfn\n");
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-size" && i + 1 < argc) {
      o.size = atoi(argv[++i]);
    } else if (a == "-range" && i + 1 < argc) {
      if (sscanf(argv[++i], "%d-%d", &o.first, &o.last) != 2) return false;
    } else if (a == "-mono") {
      o.mono = true;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else if (o.input.empty()) {
      o.input = a;
    } else if (o.output.empty()) {
      o.output = a;
    } else {
      return false;
    }
  }
  return !o.input.empty() && !o.output.empty() && o.size > 0 && o.first >= 0 && o.first <= o.last &&
         o.last <= 255;
}

// Picks the pixel size for scalable faces, or the nearest strike of a
// bitmap face (BDF, PCF).
bool SelectSize(FT_Face face, int size) {
  if (FT_IS_SCALABLE(face)) return FT_Set_Pixel_Sizes(face, 0, size) == 0;
  if (face->num_fixed_sizes <= 0) return false;
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i)
    if (abs(face->available_sizes[i].height - size) <
        abs(face->available_sizes[best].height - size))
      best = i;
  return FT_Select_Size(face, best) == 0;
}

uint8_t Coverage(const FT_Bitmap& b, int x, int y) {
  const unsigned char* row = b.buffer + y * b.pitch;
  if (b.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
  if (b.pixel_mode == FT_PIXEL_MODE_GRAY && b.num_grays > 1)
    return uint8_t(row[x] * 255 / (b.num_grays - 1));
  return 0;
}

RgbaBitmap RenderCharacter(FT_Face face, int code, const Options& o, int ascender,
                           int line_height) {
  const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
  if (index == 0 || code < 0x20 || (code >= 0x7f && code < 0xa0)) return RgbaBitmap();
  const FT_Int32 flags = FT_LOAD_RENDER | (o.mono ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT);
  if (FT_Load_Glyph(face, index, flags) != 0) return RgbaBitmap();
  const FT_GlyphSlot g = face->glyph;
  const int advance = int((g->advance.x + 32) >> 6);
  if (advance <= 0 || line_height <= 0) return RgbaBitmap();
  RgbaBitmap out(advance, line_height, {255, 255, 255, 0});
  const int left = g->bitmap_left, top = ascender - g->bitmap_top;
  for (unsigned y = 0; y < g->bitmap.rows; ++y) {
    const int ty = top + int(y);
    if (ty < 0 || ty >= line_height) continue;
    for (unsigned x = 0; x < g->bitmap.width; ++x) {
      const int tx = left + int(x);
      if (tx < 0 || tx >= advance) continue;
      uint8_t& a = out.pixels[size_t(ty) * advance + tx].alpha;
      a = std::max(a, Coverage(g->bitmap, int(x), int(y)));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    Usage();
    return 2;
  }
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) {
    fprintf(stderr, "font_converter: FreeType could not start\n");
    return 1;
  }
  FT_Face face;
  if (FT_New_Face(library, o.input.c_str(), 0, &face) != 0) {
    fprintf(stderr, "font_converter: cannot read font '%s'\n", o.input.c_str());
    FT_Done_FreeType(library);
    return 1;
  }
  int status = 0;
  if (!SelectSize(face, o.size)) {
    fprintf(stderr, "font_converter: font '%s' has no size %d\n", o.input.c_str(), o.size);
    status = 1;
  } else {
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    const int ascender = int((face->size->metrics.ascender + 63) >> 6);
    const int descender = int(face->size->metrics.descender >> 6);  // floor, negative
    const int line_height = ascender - descender;
    FontModel font;
    font.characters.resize(size_t(o.last) + 1);
    for (int c = o.first; c <= o.last; ++c)
      font.characters[c] = RenderCharacter(face, c, o, ascender, line_height);
    if (!WriteFontFile(o.output, DiskFileSystem(), font)) {
      fprintf(stderr, "font_converter: cannot write '%s'\n", o.output.c_str());
      status = 1;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return status;
}
