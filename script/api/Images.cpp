// Image objects: pictures held by the video driver, drawn straight to the
// screen. Every drawing method returns at once while a frame is skipped.
// rotateBlit and zoomBlit place their corners by graphics/BlitGeometry.h.
#include <memory>

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "graphics/BlitGeometry.h"
#include "graphics/ImageFile.h"
#include "platform/VideoDriver.h"
#include "script/Args.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/Groups.h"
#include "script/api/Images.h"

namespace kestal {

ImageRecord::~ImageRecord() {
  if (owns && image && Video().DestroyImage) Video().DestroyImage(image);
}

namespace {

const JSClass kImageClass = RecordClass("image");

void ksImageBlit(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(2) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1);
  if (c.ok()) Video().BlitImage(r->image, x, y);
}

void ksImageBlitMask(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(3) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1);
  const RGBA mask = c.Color(2);
  if (c.ok()) Video().BlitImageMask(r->image, x, y, mask);
}

// The rotated, zoomed and transformed blits share one shape: corners from
// the arguments, then the plain or the masked transform blit.
template <bool Masked>
void TransformBlit(Call& c, ImageRecord* r, int xs[4], int ys[4], unsigned mask_index) {
  if (!Masked) {
    if (c.ok()) Video().TransformBlitImage(r->image, xs, ys);
    return;
  }
  const RGBA mask = c.Color(mask_index);
  if (c.ok()) Video().TransformBlitImageMask(r->image, xs, ys, mask);
}

// rotateBlit and zoomBlit: the corners follow from x, y, the image's size and
// one number, the angle or the zoom factor.
using CornerRule = void (*)(int x, int y, int w, int h, double value, int xs[4], int ys[4]);

template <bool Masked, CornerRule Corners>
void ksImageCornerBlit(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(Masked ? 4 : 3) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1);
  const double value = c.Double(2);
  int xs[4], ys[4];
  const DriverTable& video = Video();
  Corners(x, y, video.GetImageWidth(r->image), video.GetImageHeight(r->image), value, xs, ys);
  TransformBlit<Masked>(c, r, xs, ys, 3);
}

template <bool Masked>
void ksImageTransformBlitAny(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(Masked ? 9 : 8) || c.SkipFrame()) return;
  int xs[4], ys[4];
  for (int i = 0; i < 4; i++) xs[i] = c.Int(2 * i), ys[i] = c.Int(2 * i + 1);
  TransformBlit<Masked>(c, r, xs, ys, 8);
}

void ksImageCreateSurface(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r) return;
  auto image = std::make_unique<Image32>();
  if (!ReadDriverImage(r->image, *image)) {
    c.Error("createSurface() failed!!");
    return;
  }
  JSObject* surface = WrapSurface(c.cx, std::move(image));
  if (!surface) {
    c.Error("createSurface() failed!!");
    return;
  }
  c.ReturnObject(surface);
}

// Driver images cannot be copied.
void ksImageClone(Call& c) {
  if (c.Receiver<ImageRecord>()) c.ReturnNull();
}

void ksImageTransform3DBlit(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(12)) return;
  if (!Video().Transform3DBlitImage) {
    c.Error("image.transform3DBlit() requires different video driver.");
    return;
  }
  if (c.SkipFrame()) return;
  double x[4], y[4], z[4];
  for (int i = 0; i < 4; i++)
    x[i] = c.Double(3 * i), y[i] = c.Double(3 * i + 1), z[i] = c.Double(3 * i + 2);
  if (c.ok()) Video().Transform3DBlitImage(r->image, x, y, z);
}

void ksImageTriangle3DBlit(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(15)) return;
  if (!Video().Triangle3DBlitImage) {
    c.Error("image.triangle3DBlit() requires different video driver.");
    return;
  }
  if (c.SkipFrame()) return;
  int a[3], b[3];
  double d1[3], d2[3], d3[3];
  for (unsigned i = 0; i < 3; i++) {
    a[i] = c.Int(5 * i), b[i] = c.Int(5 * i + 1);
    d1[i] = c.Double(5 * i + 2), d2[i] = c.Double(5 * i + 3), d3[i] = c.Double(5 * i + 4);
  }
  if (c.ok()) Video().Triangle3DBlitImage(r->image, a, b, d1, d2, d3);
}

const NativeSpec kImageMethods[] = {
    {"blit", Native<ksImageBlit>, 2},
    {"blitMask", Native<ksImageBlitMask>, 3},
    {"rotateBlit", Native<ksImageCornerBlit<false, RotationCorners>>, 3},
    {"rotateBlitMask", Native<ksImageCornerBlit<true, RotationCorners>>, 4},
    {"zoomBlit", Native<ksImageCornerBlit<false, ZoomCorners>>, 3},
    {"zoomBlitMask", Native<ksImageCornerBlit<true, ZoomCorners>>, 4},
    {"transformBlit", Native<ksImageTransformBlitAny<false>>, 8},
    {"transformBlitMask", Native<ksImageTransformBlitAny<true>>, 9},
    {"createSurface", Native<ksImageCreateSurface>, 0},
    {"clone", Native<ksImageClone>, 0},
    {"transform3DBlit", Native<ksImageTransform3DBlit>, 11},
    {"triangle3DBlit", Native<ksImageTriangle3DBlit>, 15},
};

bool DefineImageSize(JSContext* cx, JS::HandleObject object) {
  const ImageRecord& image = *GetRecord<ImageRecord>(object);
  return JS_DefineProperty(cx, object, "width", image.width, kReadOnlyPermanent) &&
         JS_DefineProperty(cx, object, "height", image.height, kReadOnlyPermanent);
}

const OwnProperties kImageProperties{kImageMethods, {}, 0, DefineImageSize};

// Wraps an image the script will own; when that fails the image is freed
// and the script gets null.
void ReturnOwnedImage(Call& c, IMAGE image) {
  JSObject* object = WrapImage(c.cx, image, true);
  if (!object) Video().DestroyImage(image);
  c.ReturnObject(object);
}

void ksLoadImage(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (!c.ok()) return;
  if (!IsValidPath(name)) {
    c.Errorf("Invalid filename: '%s'", name.c_str());
    return;
  }
  IMAGE image = c.engine().LoadImage(name);
  if (!image) {
    c.Errorf("Could not load image '%s'", name.c_str());
    return;
  }
  ReturnOwnedImage(c, image);
}

void ksGrabImage(Call& c) {
  if (!c.AtLeast(4)) return;
  int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  if (!c.ok()) return;
  if (w <= 0 || h <= 0) {
    c.Errorf("Invalid width or height: (%d, %d)\n", w, h);
    return;
  }
  ClipGrabRectangle(x, y, w, h);
  // A grab wholly off the screen has nothing to copy: the script gets null.
  IMAGE image = w > 0 && h > 0 ? Video().GrabImage(x, y, w, h) : nullptr;
  if (!image) {
    c.ReturnNull();
    return;
  }
  ReturnOwnedImage(c, image);
}

template <IMAGE (IEngine::*Get)()>
void ksGetSystemArrowAny(Call& c) {
  IMAGE image = (c.engine().*Get)();
  c.ReturnObject(image ? WrapImage(c.cx, image, false) : nullptr);
}

const NativeSpec kImageFunctions[] = {
    {"LoadImage", Native<ksLoadImage>, 1},
    {"GrabImage", Native<ksGrabImage>, 4},
    {"GetSystemArrow", Native<ksGetSystemArrowAny<&IEngine::GetSystemArrow>>, 0},
    {"GetSystemUpArrow", Native<ksGetSystemArrowAny<&IEngine::GetSystemUpArrow>>, 0},
    {"GetSystemDownArrow", Native<ksGetSystemArrowAny<&IEngine::GetSystemDownArrow>>, 0},
};

}  // namespace

void ClipGrabRectangle(int& x, int& y, int& w, int& h) {
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (int64_t(x) + w > GetScreenWidth()) w = GetScreenWidth() - x;
  if (int64_t(y) + h > GetScreenHeight()) h = GetScreenHeight() - y;
}

JSObject* WrapImage(JSContext* cx, IMAGE image, bool owns) {
  auto record = std::make_unique<ImageRecord>();
  record->image = image;
  record->owns = false;  // until the object exists, the image stays the caller's
  record->width = Video().GetImageWidth(image);
  record->height = Video().GetImageHeight(image);
  record->pixel_bytes =
      size_t(std::max(record->width, 0)) * size_t(std::max(record->height, 0)) * sizeof(RGBA);
  JSObject* object = NewRecordObject(cx, kImageClass, std::move(record), &kImageProperties);
  if (!object) return nullptr;
  // Owned from here: the collector is told of the pixels now.
  ImageRecord* held = GetRecord<ImageRecord>(object);
  held->owns = owns;
  TellHeldMemory(object, held);
  return object;
}

bool RegisterImagesFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kImageFunctions);
}

}  // namespace kestal
