// Surface objects: software images owned by the script, drawn on with the
// surface's blend mode, copied, resized and saved; the recolouring methods
// are in SurfaceColors.cpp.
//
// width and height are getters that read the image, so they always show the
// current size after resize, rescale and rotate while staying read-only and
// permanent.
#include <memory>

#include <js/Array.h>

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "graphics/ImageFile.h"
#include "graphics/KFont.h"
#include "platform/VideoDriver.h"
#include "script/Args.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"
#include "script/api/Images.h"
#include "script/api/SurfaceMethods.h"

namespace kestal {

// Gives scripts software images to create, load, grab, draw on and save. A record owns one image
// and deletes it in its destructor, and the script object owns the record, so the image lives as
// long as the object. New surfaces, whether made, loaded, grabbed or cloned, reach the script
// through ReturnSurface and WrapSurface. The methods share one order: receiver and count check,
// reading the arguments, a test of c.ok(), then the work on the image. Arguments that failed to
// read must not be used before that test.
SurfaceRecord::~SurfaceRecord() { delete image; }

// Widening both sides to size_t before multiplying keeps the product out of int arithmetic. A
// record without an image holds 0 bytes.
size_t SurfaceRecord::HeldBytes() const {
  return image ? size_t(image->width()) * size_t(image->height()) * sizeof(RGBA) : 0;
}

// The receiver is checked before the count, so a call on the wrong kind of object stops there and
// AtLeast is not reached. The pointer is borrowed from the record, so callers must not delete it
// or keep it past the call. Null means the call is over, and callers return at once.
Image32* SurfaceSelf(Call& c, unsigned count) {
  SurfaceRecord* r = c.Receiver<SurfaceRecord>();
  return r && c.AtLeast(count) ? r->image : nullptr;
}

namespace {

// WrapSurface creates objects of this class and the reference entry points at it, so both must
// keep using the same constant.
const JSClass kSurfaceClass = RecordClass("surface");

// The getters go to the record directly instead of through SurfaceSelf, since a property read has
// no argument count to check.
void ksSurfaceWidth(Call& c) {
  if (SurfaceRecord* r = c.Receiver<SurfaceRecord>()) c.ReturnInt(r->image->width());
}
void ksSurfaceHeight(Call& c) {
  if (SurfaceRecord* r = c.Receiver<SurfaceRecord>()) c.ReturnInt(r->image->height());
}

// Without JSPROP_ENUMERATE the two properties stay out of for-in loops. JS_PS_END must stay last,
// because JS_DefineProperties gets no length and reads up to it.
const JSPropertySpec kSurfaceSize[] = {
    JS_PSG("width", Native<ksSurfaceWidth>, JSPROP_PERMANENT),
    JS_PSG("height", Native<ksSurfaceHeight>, JSPROP_PERMANENT),
    JS_PS_END,
};

// Takes over image, so a caller must not touch its pointer afterwards. The failure text decides
// how a failed wrap ends: with text it is raised as a script error, and with null the null object
// goes on to ReturnObject with no message added here.
void ReturnSurface(Call& c, std::unique_ptr<Image32> image, const char* failure) {
  JSObject* object = WrapSurface(c.cx, std::move(image));
  if (!object && failure) return c.Error(failure);
  c.ReturnObject(object);
}

// The frame test comes before the arguments are read, so on a skipped frame a wrong x or y is not
// reported, while a wrong receiver or too few arguments still are.
void ksSurfaceBlit(Call& c) {
  Image32* s = SurfaceSelf(c, 2);
  if (!s || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1);
  // A surface with no pixels, such as one of size 0 by 0, has nothing to hand to the driver, so
  // the call ends quietly.
  if (c.ok() && s->pixels()) Video().DirectBlit(x, y, s->width(), s->height(), s->pixels());
}

// source may be used only after c.ok(), since a first argument that is not a surface gives no
// image to read.
void ksSurfaceBlitSurface(Call& c) {
  Image32* s = SurfaceSelf(c, 3);
  if (!s) return;
  Image32* source = c.Surface(0);
  const int x = c.Int(1), y = c.Int(2);
  if (!c.ok()) return;
  if (source == s) {  // blitting a surface onto itself reads a copy
    // Without the copy, pixels already drawn could be read again as source. Shifting a surface by
    // (1, 0), pixel 0 written over pixel 1 could then be carried on to pixel 2. The copy costs a
    // whole image, so it is made in this case alone.
    const Image32 copy(*s);
    s->blitSurface(copy, x, y);
  } else {
    s->blitSurface(*source, x, y);
  }
}

// The driver image is built from the pixels as they are now, so a script that draws on the surface
// later has to call this again to see the change in an image.
void ksSurfaceCreateImage(Call& c) {
  Image32* s = SurfaceSelf(c, 0);
  if (!s) return;
  IMAGE image = CreateDriverImage(*s);
  if (!image) return c.Error("Fatal Error: CreateImage() failed");
  JSObject* object = WrapImage(c.cx, image, true);
  if (!object) Video().DestroyImage(image);
  c.ReturnObject(object);
}

// Only 0 selects REPLACE; every other integer, negative ones included, selects BLEND.
void ksSurfaceSetBlendMode(Call& c) {
  Image32* s = SurfaceSelf(c, 1);
  if (!s) return;
  const int mode = c.Int(0);
  if (c.ok()) s->setBlendMode(mode == 0 ? BlendMode::REPLACE : BlendMode::BLEND);
}

// The far edges are outside: on a 4 by 3 surface (3, 2) passes, while (4, 2) and (3, 3) fail. On
// an empty surface no point passes, so getPixel and setPixel report an error there.
bool Inside(const Image32& s, int x, int y) {
  return x >= 0 && y >= 0 && x < s.width() && y < s.height();
}

void ksSurfaceGetPixel(Call& c) {
  Image32* s = SurfaceSelf(c, 2);
  if (!s) return;
  const int x = c.Int(0), y = c.Int(1);
  if (!c.ok()) return;
  if (!Inside(*s, x, y))
    return c.Errorf("Invalid coordinates in surface.getPixel() call\n x: %d y: %d w: %d h: %d",
                    x, y, s->width(), s->height());
  // The script gets a colour object made from the pixel's value; to change the surface it has to
  // call setPixel.
  c.ReturnObject(WrapColor(c.cx, s->getPixel(x, y)));
}

void ksSurfaceSetPixel(Call& c) {
  Image32* s = SurfaceSelf(c, 3);
  if (!s) return;
  const int x = c.Int(0), y = c.Int(1);
  const RGBA color = c.Color(2);
  if (!c.ok()) return;
  // A point outside is a script error that names the point and the current size, and the image is
  // left as it was.
  if (!Inside(*s, x, y))
    return c.Errorf("Invalid coordinates in surface.setPixel() call\n x: %d y: %d w: %d h: %d",
                    x, y, s->width(), s->height());
  s->setPixel(x, y, color);
}

void ksSurfaceSetAlpha(Call& c) {
  Image32* s = SurfaceSelf(c, 1);
  if (!s) return;
  // The value is passed on unclamped, so 256 is not treated as 255.
  const int alpha = c.Int(0);
  if (c.ok()) s->setAlpha(alpha);
}

void ksSurfaceReplaceColor(Call& c) {
  Image32* s = SurfaceSelf(c, 2);
  if (!s) return;
  const RGBA old_color = c.Color(0), new_color = c.Color(1);
  if (c.ok()) s->replaceColor(old_color, new_color);
}

// Unlike setPixel, the line and shape methods do no range test of their own; their coordinates go
// to the image as the script gave them.
void ksSurfaceLine(Call& c) {
  Image32* s = SurfaceSelf(c, 5);
  if (!s) return;
  const int x1 = c.Int(0), y1 = c.Int(1), x2 = c.Int(2), y2 = c.Int(3);
  const RGBA color = c.Color(4);
  if (c.ok()) s->line(x1, y1, x2, y2, color);
}

void ksSurfaceGradientLine(Call& c) {
  Image32* s = SurfaceSelf(c, 6);
  if (!s) return;
  const int x1 = c.Int(0), y1 = c.Int(1), x2 = c.Int(2), y2 = c.Int(3);
  const RGBA c1 = c.Color(4), c2 = c.Color(5);
  if (c.ok()) s->gradientLine(x1, y1, x2, y2, c1, c2);
}

void ksSurfaceRectangle(Call& c) {
  Image32* s = SurfaceSelf(c, 5);
  if (!s) return;
  const int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  const RGBA color = c.Color(4);
  if (c.ok()) s->rectangle(x, y, w, h, color);
}

// The colours run clockwise from the upper left, so k[2] is the lower right and k[3] the lower
// left. applyColorFX4 takes its matrices in another order, with the lower left third.
void ksSurfaceGradientRectangle(Call& c) {
  Image32* s = SurfaceSelf(c, 8);
  if (!s) return;
  const int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  RGBA k[4];
  for (int i = 0; i < 4; i++) k[i] = c.Color(4 + i);
  if (c.ok()) s->gradientRectangle(x, y, w, h, k[0], k[1], k[2], k[3]);
}

// p holds the corners as x, y pairs: p[0] and p[1] are the first corner, p[4] and p[5] the third.
// The colour follows at argument 6.
void ksSurfaceTriangle(Call& c) {
  Image32* s = SurfaceSelf(c, 7);
  if (!s) return;
  int p[6];
  for (int i = 0; i < 6; i++) p[i] = c.Int(i);
  const RGBA color = c.Color(6);
  if (c.ok()) s->triangle(p[0], p[1], p[2], p[3], p[4], p[5], color);
}

// Colour k[i] belongs to the corner at p[2 * i] and p[2 * i + 1], so the last colour, argument 8,
// shades the corner p[4], p[5].
void ksSurfaceGradientTriangle(Call& c) {
  Image32* s = SurfaceSelf(c, 9);
  if (!s) return;
  int p[6];
  for (int i = 0; i < 6; i++) p[i] = c.Int(i);
  RGBA k[3];
  for (int i = 0; i < 3; i++) k[i] = c.Color(6 + i);
  if (c.ok()) s->gradientTriangle(p[0], p[1], p[2], p[3], p[4], p[5], k[0], k[1], k[2]);
}

void ksSurfaceRotate(Call& c) {
  Image32* s = SurfaceSelf(c, 2);
  if (!s) return;
  const double angle = c.Double(0);
  const bool resize = c.Bool(1);
  if (c.ok()) s->rotate(angle, resize);
}

// resize() and rescale() take a width and a height and refuse negative ones.
void ChangeSize(Call& c, const char* method, void (Image32::*change)(int, int)) {
  Image32* s = SurfaceSelf(c, 2);
  if (!s) return;
  const int w = c.Int(0), h = c.Int(1);
  if (!c.ok()) return;
  // Zero passes, so 0 by 5 gives an empty surface, while -1 by 5 is refused before the image is
  // touched.
  if (w < 0 || h < 0)
    return c.Errorf(
        "surface_object.%s() failed\nSurfaces cannot have negative sizes...\n'%d by %d'", method,
        w, h);
  (s->*change)(w, h);
}

// The text is only used in the error message, so it has to match the name the script calls.
void ksSurfaceResize(Call& c) { ChangeSize(c, "resize", &Image32::resize); }

void ksSurfaceRescale(Call& c) { ChangeSize(c, "rescale", &Image32::rescale); }

void ksSurfaceFlipHorizontally(Call& c) {
  if (Image32* s = SurfaceSelf(c, 0)) s->flipHorizontally();
}

void ksSurfaceFlipVertically(Call& c) {
  if (Image32* s = SurfaceSelf(c, 0)) s->flipVertically();
}

void ksSurfaceClone(Call& c) {
  Image32* s = SurfaceSelf(c, 0);
  if (!s) return;
  auto copy = std::make_unique<Image32>(*s);
  // The copy lacks pixels although the original has them when their memory could not be had; the
  // script then gets null, not an error. An empty surface has none on either side and is cloned
  // normally.
  if (s->pixels() && !copy->pixels()) return c.ReturnNull();
  ReturnSurface(c, std::move(copy), nullptr);
}

void ksSurfaceCloneSection(Call& c) {
  Image32* s = SurfaceSelf(c, 4);
  if (!s) return;
  const int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  if (!c.ok()) return;
  // x may equal the width and y the height, which leaves room for an empty section only: on a
  // surface 10 wide, x = 10 passes here and then needs w = 0.
  if (x < 0 || y < 0 || x > s->width() || y > s->height())
    return c.Errorf("surface_object.cloneSection(%d, %d, %d, %d) failed\nInvalid x, y...", x, y,
                    w, h);
  // The sums are made in 64 bits because x = 10 with w = 2147483647 would overflow an int and
  // could slip past the comparison.
  if (w < 0 || h < 0 || int64_t(x) + w > s->width() || int64_t(y) + h > s->height())
    return c.Errorf("surface_object.cloneSection(%d, %d, %d, %d) failed\nInvalid w, h...\n", x,
                    y, w, h);
  auto section = std::make_unique<Image32>(s->section(x, y, w, h));
  // Missing pixels count as failure only when the section has an area; a section of 0 by 5 is a
  // valid empty surface.
  if (w > 0 && h > 0 && !section->pixels()) return c.ReturnNull();
  ReturnSurface(c, std::move(section), nullptr);
}

// Passing s as the last argument sends the text to this surface. The font record is used only
// after c.ok(), as it is not valid when argument 0 is no font.
void ksSurfaceDrawText(Call& c) {
  Image32* s = SurfaceSelf(c, 4);
  if (!s) return;
  FontRecord* f = c.Font(0);
  const int x = c.Int(1), y = c.Int(2);
  const std::string text = c.String(3);
  if (c.ok()) f->font->drawText(x, y, text, f->mask, s);
}

void ksSurfaceDrawZoomedText(Call& c) {
  Image32* s = SurfaceSelf(c, 5);
  if (!s) return;
  FontRecord* f = c.Font(0);
  const int x = c.Int(1), y = c.Int(2);
  const double scale = c.Double(3);
  const std::string text = c.String(4);
  if (c.ok()) f->font->drawZoomedText(x, y, scale, text, f->mask, s);
}

// offset sits between the box and the text, so the text is argument 6, not 5.
void ksSurfaceDrawTextBox(Call& c) {
  Image32* s = SurfaceSelf(c, 7);
  if (!s) return;
  FontRecord* f = c.Font(0);
  const int x = c.Int(1), y = c.Int(2), w = c.Int(3), h = c.Int(4), offset = c.Int(5);
  const std::string text = c.String(6);
  if (c.ok()) f->font->drawTextBox(x, y, w, h, offset, text, f->mask, s);
}

void ksSurfaceSave(Call& c) {
  Image32* s = SurfaceSelf(c, 1);
  if (!s) return;
  const std::string name = c.String(0);
  if (!c.ok()) return;
  // The name is checked before the engine sees it. A refused name is a script error, whereas a
  // write that fails only returns false.
  if (!IsValidPath(name)) return c.Errorf("Invalid filename: '%s'", name.c_str());
  c.ReturnBool(c.engine().SaveSurface(*s, name));
}

// One table serves twice: kSurfaceProperties puts these methods on the objects and
// kSurfacesClasses lists them in the reference, so a method added here appears in both.
const NativeSpec kSurfaceMethods[] = {
    {"applyColorFX", Native<ksSurfaceApplyColorFX>, 5, "x, y, width, height, matrix",
     "Recolours the pixels of the rectangle with the colour matrix"},
    {"applyColorFX4", Native<ksSurfaceApplyColorFX4>, 8,
     "x, y, width, height, matrix1, matrix2, matrix3, matrix4",
     "Recolours the rectangle with matrices blended between its upper left, upper right, lower "
     "left and lower right corners"},
    {"blit", Native<ksSurfaceBlit>, 2, "x, y", "Draws the surface on the screen at (x, y)"},
    {"blitSurface", Native<ksSurfaceBlitSurface>, 3, "surface, x, y",
     "Draws another surface onto this one at (x, y), with this one's blend mode"},
    {"createImage", Native<ksSurfaceCreateImage>, 0, "",
     "Returns a new image of the surface's pixels, for fast drawing on the screen"},
    {"setBlendMode", Native<ksSurfaceSetBlendMode>, 1, "mode",
     "Sets how drawing on the surface treats its pixels: BLEND (the start) or REPLACE"},
    {"getPixel", Native<ksSurfaceGetPixel>, 2, "x, y", "Returns the colour of the pixel at (x, y)"},
    {"setPixel", Native<ksSurfaceSetPixel>, 3, "x, y, color",
     "Sets the pixel at (x, y) with the blend mode"},
    {"setAlpha", Native<ksSurfaceSetAlpha>, 1, "alpha",
     "Sets the alpha of every pixel to the value's low 8 bits"},
    {"replaceColor", Native<ksSurfaceReplaceColor>, 2, "old_color, new_color",
     "Replaces every pixel equal to old_color in all four channels with new_color"},
    {"line", Native<ksSurfaceLine>, 5, "x1, y1, x2, y2, color",
     "Draws a line from (x1, y1) to (x2, y2)"},
    {"rectangle", Native<ksSurfaceRectangle>, 5, "x, y, width, height, color", "Fills a rectangle"},
    {"gradientLine", Native<ksSurfaceGradientLine>, 6, "x1, y1, x2, y2, color1, color2",
     "Draws a line shading from color1 at (x1, y1) to color2 at (x2, y2)"},
    {"gradientRectangle", Native<ksSurfaceGradientRectangle>, 8,
     "x, y, width, height, color1, color2, color3, color4",
     "Fills a rectangle shaded between the colours of its upper left, upper right, lower right and "
     "lower left corners"},
    {"gradientTriangle", Native<ksSurfaceGradientTriangle>, 9,
     "x1, y1, x2, y2, x3, y3, color1, color2, color3",
     "Fills a triangle shaded between the colours of its corners"},
    {"rotate", Native<ksSurfaceRotate>, 2, "angle, resize",
     "Turns the content by angle radians; with resize true the surface takes the turned size"},
    {"resize", Native<ksSurfaceResize>, 2, "width, height",
     "Changes the size, keeping each pixel where it is; new area is opaque black"},
    {"rescale", Native<ksSurfaceRescale>, 2, "width, height", "Scales the content to the new size"},
    {"flipHorizontally", Native<ksSurfaceFlipHorizontally>, 0, "",
     "Mirrors the pixels left to right"},
    {"flipVertically", Native<ksSurfaceFlipVertically>, 0, "", "Mirrors the pixels top to bottom"},
    {"clone", Native<ksSurfaceClone>, 0, "",
     "Returns an independent copy with the same pixels and blend mode"},
    {"cloneSection", Native<ksSurfaceCloneSection>, 4, "x, y, width, height",
     "Returns a new surface holding a copy of the rectangle"},
    {"triangle", Native<ksSurfaceTriangle>, 7, "x1, y1, x2, y2, x3, y3, color", "Fills a triangle"},
    {"drawText", Native<ksSurfaceDrawText>, 4, "font, x, y, text",
     "Draws the text with the font, tinted by its colour mask, at (x, y)"},
    {"drawZoomedText", Native<ksSurfaceDrawZoomedText>, 5, "font, x, y, scale, text",
     "Draws the text with the font scaled by scale"},
    {"drawTextBox", Native<ksSurfaceDrawTextBox>, 7, "font, x, y, width, height, offset, text",
     "Draws the text word-wrapped inside the box, starting offset pixels down"},
    {"applyLookup", Native<ksSurfaceApplyLookup>, 7, "x, y, width, height, red, green, blue, alpha",
     "Maps each channel of the rectangle's pixels through an array of 256 values; null keeps a "
     "channel"},
    {"save", Native<ksSurfaceSave>, 1, "filename",
     "Writes the surface as a PNG file to images/; returns whether it was written"},
};

bool DefineSurfaceSize(JSContext* cx, JS::HandleObject object) {
  return JS_DefineProperties(cx, object, kSurfaceSize);
}

const OwnProperties kSurfaceProperties{kSurfaceMethods, {}, 0, DefineSurfaceSize};

// Zero sizes are allowed and give an empty surface. The pixel test must come before fill, and it
// is skipped for sizes such as 0 by 10, where no pixels are expected.
void ksCreateSurface(Call& c) {
  if (!c.AtLeast(3)) return;
  const int w = c.Int(0), h = c.Int(1);
  const RGBA color = c.Color(2);
  if (!c.ok()) return;
  if (w < 0 || h < 0)
    return c.Errorf("CreateSurface() failed\nSurfaces cannot have negative sizes...\n'%d by %d'",
                    w, h);
  auto image = std::make_unique<Image32>(w, h);
  if (w > 0 && h > 0 && !image->pixels()) return c.Error("CreateSurface() failed!!");
  image->fill(color);
  ReturnSurface(c, std::move(image), "CreateSurface() failed!!");
}

void ksLoadSurface(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (!c.ok()) return;
  if (!IsValidPath(name)) return c.Errorf("Invalid filename: '%s'", name.c_str());
  // The engine hands over a raw pointer that this call now owns, so the unique_ptr frees it on the
  // way out unless ReturnSurface takes it.
  std::unique_ptr<Image32> image(c.engine().LoadSurface(name));
  if (!image)
    return c.Error("Could not load surface '" + name + "'\n" +
                   c.engine().DescribeSearch("images/", name));
  ReturnSurface(c, std::move(image), nullptr);
}

void ksGrabSurface(Call& c) {
  if (!c.AtLeast(4)) return;
  int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  if (!c.ok()) return;
  // Tested before clipping, so a size the script got wrong is an error, while a good rectangle
  // that clipping shrinks to nothing is not.
  if (w < 1 || h < 1) return c.Errorf("Invalid width or height: (%d, %d)\n", w, h);
  ClipGrabRectangle(x, y, w, h);
  // A grab wholly off the screen gives an empty surface.
  if (w < 0) w = 0;
  // A height of -10 left by clipping becomes 0, so the image is never asked for a negative size.
  if (h < 0) h = 0;
  auto image = std::make_unique<Image32>(w, h);
  if (w > 0 && h > 0 && !image->pixels()) return c.Error("GrabSurface() failed!!");
  // x, y, w and h are the clipped values, matching the image just made, so the driver writes
  // exactly as many pixels as it holds. An empty grab has no pixels and skips the driver.
  if (image->pixels()) Video().DirectGrab(x, y, w, h, image->pixels());
  ReturnSurface(c, std::move(image), "GrabSurface() failed!!");
}

const NativeSpec kSurfaceFunctions[] = {
    {"CreateSurface", Native<ksCreateSurface>, 3, "width, height, color",
     "Returns a new surface of the size filled with the colour"},
    {"LoadSurface", Native<ksLoadSurface>, 1, "filename",
     "Loads a picture from images/ as a surface"},
    {"GrabSurface", Native<ksGrabSurface>, 4, "x, y, width, height",
     "Returns a new surface of a rectangle of the screen as drawn so far"},
};

}  // namespace

// image must not be null, because the getters and methods use the record's image without testing
// it.
JSObject* WrapSurface(JSContext* cx, std::unique_ptr<Image32> image) {
  auto record = std::make_unique<SurfaceRecord>();
  // Released only once the record exists, so the image has an owner at every step; from here the
  // record's destructor deletes it.
  record->image = image.release();
  return NewRecordObject(cx, kSurfaceClass, std::move(record), &kSurfaceProperties);
}

// Only the global functions are defined here; the methods and size getters arrive with each object
// through WrapSurface.
bool RegisterSurfacesFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kSurfaceFunctions);
}

const ClassReference kSurfacesClasses[] = {
    {&kSurfaceClass, "A picture in memory; width and height give its size", {kSurfaceMethods}, {}},
};

const GroupReference kSurfacesReference = {
    "Surfaces",
    "Pictures in memory to draw on, change, turn into images and save",
    kSurfaceFunctions,
    kSurfacesClasses,
};

}  // namespace kestal
