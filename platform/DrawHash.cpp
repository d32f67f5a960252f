#include "platform/DrawHash.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/VideoDriver.h"

namespace kestal {
namespace {

DriverTable g_real;
uint64_t g_hash = 0;
// Images by their contents: the hash of their pixels, or of where a grab
// took them from, so handles that differ between runs hash alike.
std::unordered_map<IMAGE, uint32_t> g_ids;
std::unordered_map<IMAGE, RGBA*> g_locked;
// The ids of the images drawn lately, in front of the map: a map frame blits
// thousands of tiles, and a lookup in the map for each would cost more than
// the rest of the hashing.
struct Recent {
  IMAGE image = nullptr;
  uint32_t id = 0;
};
Recent g_recent[256];

Recent& Slot(IMAGE image) { return g_recent[(reinterpret_cast<uintptr_t>(image) >> 4) & 255]; }

void SetId(IMAGE image, uint32_t id) {
  g_ids[image] = id;
  Slot(image) = {image, id};
}

void Forget(IMAGE image) {
  g_ids.erase(image);
  if (Slot(image).image == image) Slot(image) = {};
}

// Each call goes into a multiply-xor chain as one word, its entry and
// arguments folded first (v = v * kFold + word, which does not wait for the
// chain): a few instructions a call, where a CRC call for each value cost
// more than the drawing of a small tile.
constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull, kFold = 0xC2B2AE3D27D4EB4Full;
void MixWord(uint64_t word) {
  g_hash = (g_hash ^ word) * kMultiplier;
  g_hash ^= g_hash >> 29;
}

template <typename T>
void Mix(const T& value) {
  static_assert(sizeof(T) <= sizeof(uint64_t), "one word a value");
  uint64_t word = 0;
  std::memcpy(&word, &value, sizeof value);
  MixWord(word);
}

// The entry and the arguments packed into words (a blit's four numbers are
// two) and folded into one.
template <typename... T>
void Call(int entry, const T&... values) {
  unsigned char bytes[sizeof entry + (sizeof(T) + ... + 0)];
  size_t at = 0;
  auto put = [&](const auto& value) {
    std::memcpy(bytes + at, &value, sizeof value);
    at += sizeof value;
  };
  put(entry);
  (put(values), ...);
  uint64_t folded = 0;
  for (size_t i = 0; i < sizeof bytes; i += sizeof(uint64_t)) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, std::min(sizeof word, sizeof bytes - i));
    folded = folded * kFold + word;
  }
  MixWord(folded);
}

template <typename T>
void Array(const T* values, size_t count) {
  if (values)
    for (size_t i = 0; i < count; ++i) Mix(values[i]);
}

uint32_t Id(IMAGE image) {
  Recent& recent = Slot(image);
  if (recent.image == image) return recent.id;
  const auto found = g_ids.find(image);
  if (found == g_ids.end()) return 0;
  recent = {image, found->second};
  return found->second;
}

uint32_t PixelsId(int w, int h, const RGBA* pixels) {
  uLong id = crc32(0, reinterpret_cast<const Bytef*>(&w), sizeof w);
  id = crc32(id, reinterpret_cast<const Bytef*>(&h), sizeof h);
  if (pixels && w > 0 && h > 0)
    id = crc32_z(id, reinterpret_cast<const Bytef*>(pixels), size_t(w) * size_t(h) * sizeof(RGBA));
  return uint32_t(id);
}

enum Entry {
  kClip = 1, kBlit, kBlitMask, kTransform, kTransformMask, kDirectBlit, kDirectTransform,
  kPoint, kLine, kGradientLine, kTriangle, kGradientTriangle, kRectangle, kGradientRectangle,
  kTransform3D, kTriangle3D, kProjective, kCameraPosition, kCameraAngles,
};

void SetClippingRectangle(int x, int y, int w, int h) {
  Call(kClip, x, y, w, h);
  g_real.SetClippingRectangle(x, y, w, h);
}
IMAGE CreateImage(int w, int h, const RGBA* pixels) {
  IMAGE image = g_real.CreateImage(w, h, pixels);
  if (image) SetId(image, PixelsId(w, h, pixels));
  return image;
}
// A grab holds what was drawn so far where it was taken.
IMAGE GrabImage(int x, int y, int w, int h) {
  IMAGE image = g_real.GrabImage(x, y, w, h);
  const int where[4] = {x, y, w, h};
  if (image) SetId(image, uint32_t(crc32(DrawHash(), reinterpret_cast<const Bytef*>(where), sizeof where)));
  return image;
}
void DestroyImage(IMAGE image) {
  Forget(image);
  g_locked.erase(image);
  g_real.DestroyImage(image);
}
RGBA* LockImage(IMAGE image) {
  RGBA* pixels = g_real.LockImage(image);
  g_locked[image] = pixels;
  return pixels;
}
// Pixels changed through the lock give the image a new identity.
void UnlockImage(IMAGE image, int flag) {
  const auto locked = g_locked.find(image);
  if (locked != g_locked.end() && locked->second)
    SetId(image, PixelsId(g_real.GetImageWidth(image), g_real.GetImageHeight(image), locked->second));
  if (locked != g_locked.end()) g_locked.erase(locked);
  g_real.UnlockImage(image, flag);
}
void BlitImage(IMAGE image, int x, int y) {
  Call(kBlit, Id(image), x, y);
  g_real.BlitImage(image, x, y);
}
void BlitImageMask(IMAGE image, int x, int y, RGBA mask) {
  Call(kBlitMask, Id(image), x, y, mask);
  g_real.BlitImageMask(image, x, y, mask);
}
void TransformBlitImage(IMAGE image, int* x, int* y) {
  Call(kTransform, Id(image));
  Array(x, 4), Array(y, 4);
  g_real.TransformBlitImage(image, x, y);
}
void TransformBlitImageMask(IMAGE image, int* x, int* y, RGBA mask) {
  Call(kTransformMask, Id(image), mask);
  Array(x, 4), Array(y, 4);
  g_real.TransformBlitImageMask(image, x, y, mask);
}
void DirectBlit(int x, int y, int w, int h, const RGBA* pixels) {
  Call(kDirectBlit, x, y, PixelsId(w, h, pixels));
  g_real.DirectBlit(x, y, w, h, pixels);
}
void DirectTransformBlit(int* x, int* y, int w, int h, const RGBA* pixels) {
  Call(kDirectTransform, PixelsId(w, h, pixels));
  Array(x, 4), Array(y, 4);
  g_real.DirectTransformBlit(x, y, w, h, pixels);
}
void DrawPoint(int x, int y, RGBA color) {
  Call(kPoint, x, y, color);
  g_real.DrawPoint(x, y, color);
}
void DrawLine(int* x, int* y, RGBA color) {
  Call(kLine, color);
  Array(x, 2), Array(y, 2);
  g_real.DrawLine(x, y, color);
}
void DrawGradientLine(int* x, int* y, RGBA* colors) {
  Call(kGradientLine);
  Array(x, 2), Array(y, 2), Array(colors, 2);
  g_real.DrawGradientLine(x, y, colors);
}
void DrawTriangle(int* x, int* y, RGBA color) {
  Call(kTriangle, color);
  Array(x, 3), Array(y, 3);
  g_real.DrawTriangle(x, y, color);
}
void DrawGradientTriangle(int* x, int* y, RGBA* colors) {
  Call(kGradientTriangle);
  Array(x, 3), Array(y, 3), Array(colors, 3);
  g_real.DrawGradientTriangle(x, y, colors);
}
void DrawRectangle(int x, int y, int w, int h, RGBA color) {
  Call(kRectangle, x, y, w, h, color);
  g_real.DrawRectangle(x, y, w, h, color);
}
void DrawGradientRectangle(int x, int y, int w, int h, RGBA* colors) {
  Call(kGradientRectangle, x, y, w, h);
  Array(colors, 4);
  g_real.DrawGradientRectangle(x, y, w, h, colors);
}
void Transform3DBlitImage(IMAGE image, double* x, double* y, double* z) {
  Call(kTransform3D, Id(image));
  Array(x, 4), Array(y, 4), Array(z, 4);
  g_real.Transform3DBlitImage(image, x, y, z);
}
void Triangle3DBlitImage(IMAGE image, int* u, int* v, double* x, double* y, double* z) {
  Call(kTriangle3D, Id(image));
  Array(u, 3), Array(v, 3), Array(x, 3), Array(y, 3), Array(z, 3);
  g_real.Triangle3DBlitImage(image, u, v, x, y, z);
}
void SwitchProjectiveMode(int mode) {
  Call(kProjective, mode);
  g_real.SwitchProjectiveMode(mode);
}
void Set3DCameraPositionDr(double x, double y, double z) {
  Call(kCameraPosition, x, y, z);
  g_real.Set3DCameraPositionDr(x, y, z);
}
void Set3DCameraAnglesDr(double x, double y, double z) {
  Call(kCameraAngles, x, y, z);
  g_real.Set3DCameraAnglesDr(x, y, z);
}

}  // namespace

void StartDrawHash() {
  DriverTable& table = MutableVideo();
  g_real = table;
  // Entry points a driver lacks stay absent.
#define KESTAL_WRAP(name) \
  if (table.name) table.name = name;
  KESTAL_WRAP(SetClippingRectangle)
  KESTAL_WRAP(CreateImage)
  KESTAL_WRAP(GrabImage)
  KESTAL_WRAP(DestroyImage)
  KESTAL_WRAP(LockImage)
  KESTAL_WRAP(UnlockImage)
  KESTAL_WRAP(BlitImage)
  KESTAL_WRAP(BlitImageMask)
  KESTAL_WRAP(TransformBlitImage)
  KESTAL_WRAP(TransformBlitImageMask)
  KESTAL_WRAP(DirectBlit)
  KESTAL_WRAP(DirectTransformBlit)
  KESTAL_WRAP(DrawPoint)
  KESTAL_WRAP(DrawLine)
  KESTAL_WRAP(DrawGradientLine)
  KESTAL_WRAP(DrawTriangle)
  KESTAL_WRAP(DrawGradientTriangle)
  KESTAL_WRAP(DrawRectangle)
  KESTAL_WRAP(DrawGradientRectangle)
  KESTAL_WRAP(Transform3DBlitImage)
  KESTAL_WRAP(Triangle3DBlitImage)
  KESTAL_WRAP(SwitchProjectiveMode)
  KESTAL_WRAP(Set3DCameraPositionDr)
  KESTAL_WRAP(Set3DCameraAnglesDr)
#undef KESTAL_WRAP
}

uint32_t DrawHash() { return uint32_t(g_hash ^ (g_hash >> 32)); }

}  // namespace kestal
