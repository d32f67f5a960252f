// The surface methods that recolour pixels: colour matrices, one or four
// interpolated between the corners, and per-channel lookup tables.
#include <js/Array.h>

#include "graphics/Image32.h"
#include "script/Records.h"
#include "script/api/SurfaceMethods.h"

namespace kestal {
namespace {

ColorMatrix ToMatrix(const ColorMatrixRecord* record) {
  ColorMatrix m;
  for (int i = 0; i < ColorMatrix::kCount; i++) m.k[i] = record->values[i];
  return m;
}

// A lookup table from a script array: the identity, with entry i replaced by
// the low 8 bits of element i where that element is an integer. A null array
// leaves the identity.
bool ReadLookupTable(Call& c, JS::HandleObject array, uint8_t table[256]) {
  for (int i = 0; i < 256; i++) table[i] = uint8_t(i);
  if (!array) return true;
  uint32_t length = 0;
  if (!JS::GetArrayLength(c.cx, array, &length)) return false;
  JS::RootedValue element(c.cx);
  for (uint32_t i = 0; i < length && i < 256; i++) {
    if (!JS_GetElement(c.cx, array, i, &element)) return false;
    if (element.isInt32()) table[i] = uint8_t(element.toInt32() & 0xFF);
  }
  return true;
}

}  // namespace

void ksSurfaceApplyColorFX(Call& c) {
  Image32* s = SurfaceSelf(c, 5);
  if (!s) return;
  const int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  const ColorMatrixRecord* m = c.ColorMatrix(4);
  if (c.ok()) s->applyColorFX(x, y, w, h, ToMatrix(m));
}

void ksSurfaceApplyColorFX4(Call& c) {
  Image32* s = SurfaceSelf(c, 8);
  if (!s) return;
  const int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  const ColorMatrixRecord* m[4];
  for (int i = 0; i < 4; i++) m[i] = c.ColorMatrix(4 + i);
  if (c.ok())
    s->applyColorFX4(x, y, w, h, ToMatrix(m[0]), ToMatrix(m[1]), ToMatrix(m[2]), ToMatrix(m[3]));
}

void ksSurfaceApplyLookup(Call& c) {
  Image32* s = SurfaceSelf(c, 8);
  if (!s) return;
  const int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  if (!c.ok()) return;
  if (x < 0) return c.Errorf("Invalid x: %d", x);
  if (y < 0) return c.Errorf("Invalid y: %d", y);
  if (int64_t(x) + w > s->width()) return c.Errorf("Invalid width: %d", w);
  if (int64_t(y) + h > s->height()) return c.Errorf("Invalid height: %d", h);
  uint8_t tables[4][256];
  JS::RootedObject array(c.cx);
  for (unsigned i = 0; i < 4; i++) {
    array = c.Array(4 + i);
    if (!c.ok()) return;
    if (!ReadLookupTable(c, array, tables[i])) return c.Error("applyLookup() failed");
  }
  s->applyLookup(x, y, w, h, tables[0], tables[1], tables[2], tables[3]);
}

}  // namespace kestal
