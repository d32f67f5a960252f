/*
 * Scales the back buffer by a whole factor into SDL's window surface and maps mouse positions back
 * through the same placement. Open works out a first placement before it registers the event
 * watch; Present works it out again when the surface has changed. Draw and MapMouse both read that
 * one placement, so picture and pointer agree.
 */
#include "drivers/standard32/SurfaceOutput.h"

#include <SDL.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace kestal::standard32 {
namespace {

// A 32-bit window format with 8-bit channels: where each channel goes, and
// the alpha bits to set (the back buffer's alpha is not shown).
struct Packing {
  int red, green, blue;
  uint32_t opaque;
};

// A loss of 0 means the channel keeps all 8 bits; a format that fails here goes through
// BlitWithSdl.
bool PackingOf(const SDL_PixelFormat* f, Packing& p) {
  if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss) return false;
  p = {f->Rshift, f->Gshift, f->Bshift, f->Amask};
  return true;
}

// With shifts 16, 8, 0 and no alpha bits, red 0x11, green 0x22, blue 0x33 pack to 0x112233.
uint32_t PackPixel(RGBA c, const Packing& p) {
  return uint32_t(c.red) << p.red | uint32_t(c.green) << p.green | uint32_t(c.blue) << p.blue |
         p.opaque;
}

// Four pixels at once: the channels are bytes 0, 1, 2 of each lane.
__m128i PackFour(__m128i in, const Packing& p) {
  // Must give the same bits as PackPixel, which finishes the row where fewer than four pixels are
  // left.
  const __m128i byte = _mm_set1_epi32(0xFF);
  const __m128i r = _mm_sll_epi32(_mm_and_si128(in, byte), _mm_cvtsi32_si128(p.red));
  const __m128i g =
      _mm_sll_epi32(_mm_and_si128(_mm_srli_epi32(in, 8), byte), _mm_cvtsi32_si128(p.green));
  const __m128i b =
      _mm_sll_epi32(_mm_and_si128(_mm_srli_epi32(in, 16), byte), _mm_cvtsi32_si128(p.blue));
  return _mm_or_si128(_mm_or_si128(r, g), _mm_or_si128(b, _mm_set1_epi32(int(p.opaque))));
}

// One screen row, each pixel repeated scale times.
void PackRow(const RGBA* in, int columns, int scale, const Packing& p, uint32_t* out) {
  int i = 0;
  if (scale <= 2) {
    for (; i + 4 <= columns; i += 4) {
      const __m128i v = PackFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), p);
      auto* o = reinterpret_cast<__m128i*>(out + i * scale);
      if (scale == 1) {
        _mm_storeu_si128(o, v);
      } else {
        // Lanes a b c d become a a b b and then c c d d, which doubles each pixel.
        _mm_storeu_si128(o, _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(v, v));
      }
    }
  }
  // Takes the last pixels, or the whole row when scale is above 2. For 10 columns at scale 2, the
  // loop above did 8, so out moves on by 16.
  for (out += i * scale; i < columns; ++i) {
    const uint32_t v = PackPixel(in[i], p);
    for (int k = 0; k < scale; ++k) *out++ = v;
  }
}

// Any other window format: SDL converts while it scales.
void BlitWithSdl(const RGBA* pixels, int width, int height, SDL_Surface* target,
                 SDL_Rect source_rect, SDL_Rect target_rect) {
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<RGBA*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!source) return;
  // A source format with alpha would otherwise be blended, and the back buffer's alpha would show.
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(source, &source_rect, target, &target_rect);
  SDL_FreeSurface(source);
}

}  // namespace

bool SurfaceOutput::Open(SDL_Window* window, int width, int height) {
  Close();
  // Otherwise SDL may back the window surface with a renderer of its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(window)) return false;
  window_ = window;
  window_id_ = SDL_GetWindowID(window);
  width_ = width;
  height_ = height;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // MapMouse may run as soon as it is registered, before any Present, so the placement has to be
  // ready by then.
  placement_ = Place(w, h);
  SDL_AddEventWatch(MapMouse, this);
  return true;
}

void SurfaceOutput::Close() {
  // window_ is set exactly while the watch is registered, so a second Close does nothing.
  if (window_) SDL_DelEventWatch(MapMouse, this);
  window_ = nullptr;
  surface_ = nullptr;
}

// A 320x240 screen in a 1000x700 window gets scale 2 at (180, 110) with every column and row. In a
// 200x100 window the scale stays 1 at (0, 0), with 200 columns and 100 rows shown. The screen size
// must not be zero.
SurfaceOutput::Placement SurfaceOutput::Place(int window_width, int window_height) const {
  Placement p;
  p.scale = std::max(1, std::min(window_width / width_, window_height / height_));
  p.x = std::max(0, (window_width - width_ * p.scale) / 2);
  p.y = std::max(0, (window_height - height_ * p.scale) / 2);
  p.columns = std::min(width_, window_width / p.scale);
  p.rows = std::min(height_, window_height / p.scale);
  return p;
}

void SurfaceOutput::Present(const RGBA* pixels) {
  if (!window_) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made again after a resize
  if (!surface) return;
  // The size is compared too, since a new surface can reuse the old address. Black is filled only
  // here: Draw never touches the margins, so they keep it between frames.
  if (surface != surface_ || surface->w != surface_width_ || surface->h != surface_height_) {
    surface_ = surface;
    surface_width_ = surface->w;
    surface_height_ = surface->h;
    placement_ = Place(surface->w, surface->h);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  Draw(pixels, surface);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
}

void SurfaceOutput::Draw(const RGBA* pixels, SDL_Surface* surface) const {
  const Placement& p = placement_;
  Packing packing;
  if (!PackingOf(surface->format, packing)) {
    BlitWithSdl(pixels, width_, height_, surface, {0, 0, p.columns, p.rows},
                {p.x, p.y, p.columns * p.scale, p.rows * p.scale});
    return;
  }
  const size_t line_bytes = size_t(p.columns) * size_t(p.scale) * 4;
  auto* first = static_cast<uint8_t*>(surface->pixels) + size_t(p.y) * surface->pitch + p.x * 4;
  for (int row = 0; row < p.rows; ++row) {
    uint8_t* line = first + size_t(row) * p.scale * surface->pitch;
    PackRow(pixels + size_t(row) * width_, p.columns, p.scale, packing,
            reinterpret_cast<uint32_t*>(line));
    // Each screen row is packed once and copied to the other scale - 1 lines. Only the picture's
    // bytes are copied, not the pitch, which may be wider.
    for (int k = 1; k < p.scale; ++k) std::memcpy(line + size_t(k) * surface->pitch, line, line_bytes);
  }
}

// Window pixels to screen pixels, truncating as SDL's renderers do; the
// window code clamps what falls outside the screen.
int SurfaceOutput::MapMouse(void* self, SDL_Event* event) {
  // The event is changed in place. With scale 2 and x 180, window column 500 becomes screen column
  // 160. Place never gives a scale below 1, so the divisions hold.
  const auto* out = static_cast<const SurfaceOutput*>(self);
  const Placement& p = out->placement_;
  if (event->type == SDL_MOUSEMOTION && event->motion.windowID == out->window_id_) {
    event->motion.x = (event->motion.x - p.x) / p.scale;
    event->motion.y = (event->motion.y - p.y) / p.scale;
    event->motion.xrel /= p.scale;
    event->motion.yrel /= p.scale;
  } else if ((event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP) &&
             event->button.windowID == out->window_id_) {
    event->button.x = (event->button.x - p.x) / p.scale;
    event->button.y = (event->button.y - p.y) / p.scale;
  }
  return 1;
}

}  // namespace kestal::standard32
