// The records behind the typed argument checks (ArgImage, ArgSurface, ...).
// Their owners define the destructors that release the payloads, next to
// the class's bindings.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Color.h"
#include "platform/DriverInterface.h"
#include "script/ScriptClass.h"

namespace kestal {

class Image32;
class KFONT;

struct ColorMatrixRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x18FFBB09;
  static constexpr const char* kBinding = "ksColorMatrix";
  ColorMatrixRecord() : ScriptRecord(kMagic) {}
  // Offset and red, green, blue factors for red, then green, then blue.
  int32_t values[12] = {};
};

struct ImageRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x168875D3;
  static constexpr const char* kBinding = "ksImage";
  ImageRecord() : ScriptRecord(kMagic) {}
  ~ImageRecord() override;  // destroys the driver image when owned
  size_t HeldBytes() const override { return owns ? pixel_bytes : 0; }
  bool owns = true;
  IMAGE image = nullptr;
  int width = 0, height = 0;  // the size the script sees
  size_t pixel_bytes = 0;     // the driver image's
};

struct SurfaceRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x09BBFF98;
  static constexpr const char* kBinding = "ksSurface";
  SurfaceRecord() : ScriptRecord(kMagic) {}
  ~SurfaceRecord() override;  // deletes the image
  size_t HeldBytes() const override;
  Image32* image = nullptr;
};

struct FontRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x7F7D79EF;
  static constexpr const char* kBinding = "ksFont";
  FontRecord() : ScriptRecord(kMagic) {}
  ~FontRecord() override;  // deletes the font when owned
  size_t HeldBytes() const override;
  bool owns = true;
  KFONT* font = nullptr;
  RGBA mask{255, 255, 255, 255};
};

struct ByteArrayRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x2295027F;
  static constexpr const char* kBinding = "ksByteArray";
  ByteArrayRecord() : ScriptRecord(kMagic) {}
  size_t HeldBytes() const override { return bytes.size(); }
  std::vector<uint8_t> bytes;
};

// Colour objects: red, green, blue, alpha accessors (permanent, not
// enumerable). A colour is a value object holding its RGBA, with no record.
// Null when the object cannot be made.
JSObject* WrapColor(JSContext* cx, RGBA color);
// True, with the colour in out, when object is a colour object.
bool GetColor(JSObject* object, RGBA& out);
JSObject* WrapColorMatrix(JSContext* cx, const int32_t values[12]);

}  // namespace kestal
