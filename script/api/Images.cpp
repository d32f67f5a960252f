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
#include "script/api/Reference.h"
#include "script/api/Images.h"

namespace kestal {

// Gives scripts pictures kept as handles of the video driver, and draws them through the function
// table that Video() returns. LoadImage and GrabImage make images the script object owns, while
// the system arrows are lent by the engine; this destructor frees only the owned ones. WrapImage
// builds each object, fixing its size and its ownership. The drawing methods convert their
// arguments and call the driver only if that succeeded, and the rotated, zoomed and stretched
// forms meet in TransformBlit once their four corners are known.
ImageRecord::~ImageRecord() {
  if (owns && image && Video().DestroyImage) Video().DestroyImage(image);
}

namespace {

const JSClass kImageClass = RecordClass("image");

void ksImageBlit(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(2) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1);
  // Nothing is drawn if a coordinate failed to convert.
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
  // mask_index matters only to the masked form, where the mask follows the other arguments: index
  // 3 after x, y and the value, index 8 after four corner pairs.
  if (!Masked) {
    // This check also covers the coordinates the callers converted, which is why they do not test
    // c.ok() themselves.
    if (c.ok()) Video().TransformBlitImage(r->image, xs, ys);
    return;
  }
  const RGBA mask = c.Color(mask_index);
  if (c.ok()) Video().TransformBlitImageMask(r->image, xs, ys, mask);
}

// rotateBlit and zoomBlit: the corners follow from x, y, the image's size and
// one number, the angle or the zoom factor.
using CornerRule = void (*)(int x, int y, int w, int h, double value, int xs[4], int ys[4]);

// Both parameters are fixed at compile time, so one body serves four script methods: rotation or
// zoom, each plain or masked.
template <bool Masked, CornerRule Corners>
void ksImageCornerBlit(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(Masked ? 4 : 3) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1);
  const double value = c.Double(2);
  int xs[4], ys[4];
  const DriverTable& video = Video();
  // The corners may be worked out from failed conversions; that does no harm, because
  // TransformBlit tests c.ok() before it draws.
  Corners(x, y, video.GetImageWidth(r->image), video.GetImageHeight(r->image), value, xs, ys);
  TransformBlit<Masked>(c, r, xs, ys, 3);
}

template <bool Masked>
void ksImageTransformBlitAny(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(Masked ? 9 : 8) || c.SkipFrame()) return;
  int xs[4], ys[4];
  // Takes the arguments in pairs: the third corner, i = 2, comes from arguments 4 and 5. The last
  // pair ends at 7, so a mask stands at 8.
  for (int i = 0; i < 4; i++) xs[i] = c.Int(2 * i), ys[i] = c.Int(2 * i + 1);
  TransformBlit<Masked>(c, r, xs, ys, 8);
}

void ksImageCreateSurface(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r) return;
  auto image = std::make_unique<Image32>();
  // Copies the pixels out of the driver into memory, so later drawing on the surface leaves the
  // image as it was.
  if (!ReadDriverImage(r->image, *image)) {
    c.Error("createSurface() failed!!");
    return;
  }
  // The pixels move into the call, so there is nothing left to free here if it fails.
  JSObject* surface = WrapSurface(c.cx, std::move(image));
  if (!surface) {
    c.Error("createSurface() failed!!");
    return;
  }
  c.ReturnObject(surface);
}

// Driver images cannot be copied.
void ksImageClone(Call& c) {
  // The receiver is still checked, so null is returned only for a real image object.
  if (c.Receiver<ImageRecord>()) c.ReturnNull();
}

void ksImageTransform3DBlit(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(12)) return;
  // This entry of the driver table can be empty. It is tested before SkipFrame so that a script
  // learns of the missing support on any frame, not just on a drawn one.
  if (!Video().Transform3DBlitImage) {
    c.Error("image.transform3DBlit() requires different video driver.");
    return;
  }
  if (c.SkipFrame()) return;
  double x[4], y[4], z[4];
  // Three arguments per corner: i = 1 reads 3, 4 and 5, and i = 3 ends at 11, the last of the
  // twelve.
  for (int i = 0; i < 4; i++)
    x[i] = c.Double(3 * i), y[i] = c.Double(3 * i + 1), z[i] = c.Double(3 * i + 2);
  if (c.ok()) Video().Transform3DBlitImage(r->image, x, y, z);
}

void ksImageTriangle3DBlit(Call& c) {
  ImageRecord* r = c.Receiver<ImageRecord>();
  if (!r || !c.AtLeast(15)) return;
  // As in transform3DBlit, support is tested before the frame is skipped.
  if (!Video().Triangle3DBlitImage) {
    c.Error("image.triangle3DBlit() requires different video driver.");
    return;
  }
  if (c.SkipFrame()) return;
  int a[3], b[3];
  double d1[3], d2[3], d3[3];
  // Five arguments per corner, two integers and then three doubles: i = 1 reads 5 and 6, then 7, 8
  // and 9, and i = 2 ends at 14.
  for (unsigned i = 0; i < 3; i++) {
    a[i] = c.Int(5 * i), b[i] = c.Int(5 * i + 1);
    d1[i] = c.Double(5 * i + 2), d2[i] = c.Double(5 * i + 3), d3[i] = c.Double(5 * i + 4);
  }
  if (c.ok()) Video().Triangle3DBlitImage(r->image, a, b, d1, d2, d3);
}

const NativeSpec kImageMethods[] = {
    {"blit", Native<ksImageBlit>, 2, "x, y",
     "Draws the image with its upper left corner at (x, y)"},
    {"blitMask", Native<ksImageBlitMask>, 3, "x, y, mask",
     "Draws the image at (x, y) tinted by the mask colour"},
    {"rotateBlit", Native<ksImageCornerBlit<false, RotationCorners>>, 3, "x, y, angle",
     "Draws the image at (x, y) turned clockwise by angle radians about its centre"},
    {"rotateBlitMask", Native<ksImageCornerBlit<true, RotationCorners>>, 4, "x, y, angle, mask",
     "Draws the image turned as rotateBlit does, tinted by the mask colour"},
    {"zoomBlit", Native<ksImageCornerBlit<false, ZoomCorners>>, 3, "x, y, factor",
     "Draws the image at (x, y) scaled by factor"},
    {"zoomBlitMask", Native<ksImageCornerBlit<true, ZoomCorners>>, 4, "x, y, factor, mask",
     "Draws the image scaled as zoomBlit does, tinted by the mask colour"},
    {"transformBlit", Native<ksImageTransformBlitAny<false>>, 8, "x1, y1, x2, y2, x3, y3, x4, y4",
     "Draws the image stretched onto four corners: upper left, upper right, lower right, lower "
     "left"},
    {"transformBlitMask", Native<ksImageTransformBlitAny<true>>, 9,
     "x1, y1, x2, y2, x3, y3, x4, y4, mask",
     "Draws the image stretched as transformBlit does, tinted by the mask colour"},
    {"createSurface", Native<ksImageCreateSurface>, 0, "",
     "Returns a new surface holding a copy of the image's pixels"},
    {"clone", Native<ksImageClone>, 0, "",
     "Returns null: images cannot be copied (copy a surface instead)"},
    {"transform3DBlit", Native<ksImageTransform3DBlit>, 11,
     "x1, y1, z1, x2, y2, z2, x3, y3, z3, x4, y4, z4",
     "Draws the image onto four corners in 3D (upper left, upper right, lower right, lower left); "
     "needs a 3D video driver"},
    {"triangle3DBlit", Native<ksImageTriangle3DBlit>, 15,
     "u1, v1, x1, y1, z1, u2, v2, x2, y2, z2, u3, v3, x3, y3, z3",
     "Draws a triangle of the image in 3D: per corner a position (u, v) in the image and a point "
     "(x, y, z); needs a 3D video driver"},
};

bool DefineImageSize(JSContext* cx, JS::HandleObject object) {
  // Relies on the record being attached to the object, with its size filled in, before this runs;
  // WrapImage sets the size first for that reason.
  const ImageRecord& image = *GetRecord<ImageRecord>(object);
  // Read-only and permanent, so a script cannot make the properties disagree with the picture.
  return JS_DefineProperty(cx, object, "width", image.width, kReadOnlyPermanent) &&
         JS_DefineProperty(cx, object, "height", image.height, kReadOnlyPermanent);
}

const OwnProperties kImageProperties{kImageMethods, {}, 0, DefineImageSize};

// Wraps an image the script will own; when that fails the image is freed
// and the script gets null.
void ReturnOwnedImage(Call& c, IMAGE image) {
  JSObject* object = WrapImage(c.cx, image, true);
  // Correct only because WrapImage leaves the image with its caller on failure; if the record had
  // owned it, this would free it twice.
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
    c.Error("Could not load image '" + name + "'\n" + c.engine().DescribeSearch("images/", name));
    return;
  }
  ReturnOwnedImage(c, image);
}

void ksGrabImage(Call& c) {
  if (!c.AtLeast(4)) return;
  int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  if (!c.ok()) return;
  // Tests the size the script asked for. A size that shrinks to nothing in the clipping below is
  // no error and gives null instead.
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

// One body for the three arrow functions, with the engine's getter as the template argument. The
// images stay the engine's, so they are wrapped unowned, and a missing one becomes null.
template <IMAGE (IEngine::*Get)()>
void ksGetSystemArrowAny(Call& c) {
  IMAGE image = (c.engine().*Get)();
  c.ReturnObject(image ? WrapImage(c.cx, image, false) : nullptr);
}

const NativeSpec kImageFunctions[] = {
    {"LoadImage", Native<ksLoadImage>, 1, "filename",
     "Loads a picture (PNG, JPEG, BMP, TGA, PCX, GIF, ...) from images/ as an image"},
    {"GrabImage", Native<ksGrabImage>, 4, "x, y, width, height",
     "Returns a new image of a rectangle of the screen as drawn so far"},
    {"GetSystemArrow", Native<ksGetSystemArrowAny<&IEngine::GetSystemArrow>>, 0, "",
     "Returns the engine's arrow pointer image"},
    {"GetSystemUpArrow", Native<ksGetSystemArrowAny<&IEngine::GetSystemUpArrow>>, 0, "",
     "Returns the engine's up arrow image"},
    {"GetSystemDownArrow", Native<ksGetSystemArrowAny<&IEngine::GetSystemDownArrow>>, 0, "",
     "Returns the engine's down arrow image"},
};

}  // namespace

// Cuts the rectangle to the screen in place. On a 320 by 240 screen, x 300, y -10, width 50 and
// height 30 become 300, 0, 20 and 20. A rectangle wholly outside ends with a width or height of 0
// or less, which the caller must test: x 400 with width 50 gives 320 - 400 = -80.
void ClipGrabRectangle(int& x, int& y, int& w, int& h) {
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  // The left and top edges are cut first, so x is at least 0 here. The sum is made in 64 bits
  // because a large x plus the width could overflow an int.
  if (int64_t(x) + w > GetScreenWidth()) w = GetScreenWidth() - x;
  if (int64_t(y) + h > GetScreenHeight()) h = GetScreenHeight() - y;
}

JSObject* WrapImage(JSContext* cx, IMAGE image, bool owns) {
  auto record = std::make_unique<ImageRecord>();
  record->image = image;
  record->owns = false;  // until the object exists, the image stays the caller's
  record->width = Video().GetImageWidth(image);
  record->height = Video().GetImageHeight(image);
  // Negative sizes count as 0, as a cast to size_t would make them enormous. An image of 64 by 32
  // pixels counts as 2048 times the size of an RGBA.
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

// Defines the functions that make images; drawing is reached only through the objects they return.
bool RegisterImagesFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kImageFunctions);
}

// Also covers the lent system arrows, which are objects of this same class.
const ClassReference kImagesClasses[] = {
    {&kImageClass,
     "A picture held by the video driver; width and height give its size",
     {kImageMethods},
     {}},
};

const GroupReference kImagesReference = {
    "Images",
    "Pictures the video driver holds, fast to draw on the screen but not to be drawn on",
    kImageFunctions,
    kImagesClasses,
};

}  // namespace kestal
