// Image files through SDL2_image, over the engine's own files, and GIF
// through the engine's own reader (graphics/GifFile.h).
//
// The decoder reads through an SDL_RWops that forwards to an IFile, so images
// load the same from disk and from packages. Formats with a signature are
// detected from the data; the file name's extension counts only for the one
// without a signature (TGA). Files are checked first for what the decoders
// would mishandle (see Decodable). Every result is converted to RGBA bytes in
// memory order, which is exactly the Image32 layout.
#include "graphics/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "files/DefaultFileSystem.h"
#include "files/File.h"
#include "graphics/GifFile.h"
#include "graphics/ImageHeader.h"
#include "graphics/PngChunks.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

IFile* FileOf(SDL_RWops* rw) { return static_cast<IFile*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL FileSize(SDL_RWops* rw) { return FileOf(rw)->Size(); }

// SDL's whence values are the usual 0 (start), 1 (current), 2 (end).
Sint64 SDLCALL FileSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  IFile* file = FileOf(rw);
  Sint64 target;
  switch (whence) {
    case RW_SEEK_SET: target = offset; break;
    case RW_SEEK_CUR: target = offset + file->Tell(); break;
    case RW_SEEK_END: target = offset + file->Size(); break;
    default: return -1;
  }
  if (target < 0 || target > 0x7FFFFFFF) return -1;
  file->Seek(int(target));
  return file->Tell() == target ? target : -1;
}

size_t SDLCALL FileRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  const size_t bytes = size * count;
  if (bytes / size != count || bytes > 0x7FFFFFFF) return 0;
  int got = FileOf(rw)->Read(ptr, int(bytes));
  return got <= 0 ? 0 : size_t(got) / size;
}

size_t SDLCALL FileWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  const size_t bytes = size * count;
  if (bytes / size != count || bytes > 0x7FFFFFFF) return 0;
  int put = FileOf(rw)->Write(ptr, int(bytes));
  return put <= 0 ? 0 : size_t(put) / size;
}

// The adapter never owns the file; closing frees only the adapter.
int SDLCALL FileClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

SDL_RWops* OpenAdapter(IFile& file) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->size = FileSize;
  rw->seek = FileSeek;
  rw->read = FileRead;
  rw->write = FileWrite;
  rw->close = FileClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &file;
  return rw;
}

std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  size_t slash = name.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return name.substr(dot + 1);
}

// The decoders in SDL2_image's own order of signature checks, so a file goes
// to the decoder that library would choose for it; TGA, which has no
// signature, only by its name. The pictures a game ships are PNG, JPEG, BMP,
// GIF, TGA and PCX, maybe WebP and TIFF; those, QOI and PNM are read once
// their size is known. The others are refused: icons and cursors (the size that counts is in the
// entry the decoder picks), JPEG XL and AVIF (not in this build), and LBM,
// SVG, XCF, XPM and XV thumbnails, whose decoders overrun, leak or crash on
// malformed files or size their work from more than one header.
struct Decoder {
  const char* format;
  int(SDLCALL* is)(SDL_RWops*);             // null: chosen by name only
  SDL_Surface*(SDLCALL* load)(SDL_RWops*);  // SDL2_image's decoder
  bool (*read)(IFile&, Image32&);           // or the engine's own reader
};
const Decoder kTga = {"tga", nullptr, IMG_LoadTGA_RW, nullptr};
const Decoder kDecoders[] = {
    {"avif", IMG_isAVIF, nullptr, nullptr}, {"cur", IMG_isCUR, nullptr, nullptr},
    {"ico", IMG_isICO, nullptr, nullptr},   {"bmp", IMG_isBMP, IMG_LoadBMP_RW, nullptr},
    {"gif", IMG_isGIF, nullptr, LoadGif},   {"jpg", IMG_isJPG, IMG_LoadJPG_RW, nullptr},
    {"jxl", IMG_isJXL, nullptr, nullptr},   {"lbm", IMG_isLBM, nullptr, nullptr},
    {"pcx", IMG_isPCX, IMG_LoadPCX_RW, nullptr}, {"png", IMG_isPNG, IMG_LoadPNG_RW, nullptr},
    {"pnm", IMG_isPNM, IMG_LoadPNM_RW, nullptr}, {"svg", IMG_isSVG, nullptr, nullptr},
    {"tif", IMG_isTIF, IMG_LoadTIF_RW, nullptr}, {"xcf", IMG_isXCF, nullptr, nullptr},
    {"xpm", IMG_isXPM, nullptr, nullptr},   {"xv", IMG_isXV, nullptr, nullptr},
    {"webp", IMG_isWEBP, IMG_LoadWEBP_RW, nullptr}, {"qoi", IMG_isQOI, IMG_LoadQOI_RW, nullptr},
};

// A .tga name sends every file to the TGA decoder; other files go by the
// signature checks. Null when no decoder knows the file.
const Decoder* FindDecoder(IFile& file, const std::string& extension) {
  if (strcasecmp(extension.c_str(), "tga") == 0) return &kTga;
  SDL_RWops* rw = OpenAdapter(file);
  if (!rw) return nullptr;
  const Decoder* found = nullptr;
  for (const Decoder& decoder : kDecoders) {
    if (!decoder.is(rw)) continue;
    found = &decoder;
    break;
  }
  SDL_FreeRW(rw);
  file.Seek(0);
  return found;
}

// A file is decoded only once its header names a size an Image32 may hold,
// and a PNG only when its chunks all lie inside the file.
bool Decodable(IFile& file, const std::string& format) {
  int64_t w, h;
  return DeclaredImageSize(file, format, w, h) && w > 0 && h > 0 &&
         w <= Image32::kMaxPixels && h <= Image32::kMaxPixels / w &&
         (format != "png" || PngChunksComplete(file));
}

// Copies a decoded surface, converted to RGBA, into target.
bool TakeSurface(Image32& target, SDL_Surface* decoded) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) return false;
  bool ok = false;
  const int w = rgba->w, h = rgba->h;
  const bool fits = target.pixels() && target.width() == w && target.height() == h;
  if (w > 0 && h > 0 && (fits || (target.reset(w, h) && target.pixels()))) {
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < h; y++)
      std::memcpy(target.pixels() + size_t(y) * w, src + size_t(y) * rgba->pitch,
                  size_t(w) * sizeof(RGBA));
    SDL_UnlockSurface(rgba);
    ok = true;
  }
  SDL_FreeSurface(rgba);
  return ok;
}

bool Decode(Image32& target, IFile& file, const std::string& extension) {
  const Decoder* decoder = FindDecoder(file, extension);
  if (!decoder) return false;
  if (decoder->read) return decoder->read(file, target);
  if (!decoder->load || !Decodable(file, decoder->format)) return false;
  SDL_RWops* rw = OpenAdapter(file);
  if (!rw) return false;
  SDL_Surface* decoded = decoder->load(rw);
  SDL_RWclose(rw);
  return decoded && TakeSurface(target, decoded);
}

}  // namespace

std::string DecoderFormat(IFile& file, const std::string& extension) {
  const Decoder* decoder = FindDecoder(file, extension);
  return decoder ? decoder->format : "";
}

bool LoadImageFile(Image32& target, const std::string& name, IFileSystem& fs) {
  std::unique_ptr<IFile> file = fs.Open(name, kFileRead);
  if (!file) {
    std::printf("Could not open image file: %s\n", name.c_str());
    std::fflush(stdout);
    return false;
  }
  if (!Decode(target, *file, Extension(name))) {
    target.reset(0, 0);
    return false;
  }
  return true;
}

bool SaveImageFile(const Image32& source, const std::string& path) {
  if (!source.pixels() || source.width() <= 0 || source.height() <= 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<RGBA*>(source.pixels()), source.width(), source.height(), 32,
      source.width() * int(sizeof(RGBA)), SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  std::unique_ptr<IFile> file = DiskFileSystem().Open(path, kFileWrite);
  SDL_RWops* rw = file ? OpenAdapter(*file) : nullptr;
  const bool ok = rw && IMG_SavePNG_RW(surface, rw, 1) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

IMAGE CreateDriverImage(const Image32& source) {
  if (!Video().CreateImage) return nullptr;
  return Video().CreateImage(source.width(), source.height(), source.pixels());
}

bool ReadDriverImage(IMAGE image, Image32& target) {
  const DriverTable& video = Video();
  if (!image || !video.LockImage) return false;
  const int w = video.GetImageWidth(image), h = video.GetImageHeight(image);
  Image32 copy(w, h);
  if (copy.width() != w || copy.height() != h) return false;
  const RGBA* pixels = video.LockImage(image);
  if (!pixels && w > 0 && h > 0) return false;
  if (copy.pixels()) std::memcpy(copy.pixels(), pixels, size_t(w) * h * sizeof(RGBA));
  video.UnlockImage(image, 0);
  copy.setBlendMode(target.blendMode());
  target = std::move(copy);
  return true;
}

}  // namespace kestal
