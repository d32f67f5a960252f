// Spriteset objects. The tree is plain data: a spriteset object with images,
// directions, base and filename; scripts edit it by putting new direction and
// frame objects into the arrays, and save, clone and the person functions read
// it afresh each time. Image objects do not own their driver images (the
// LoadedSpriteset does) and keep the spriteset object alive through their
// spriteset property, so an image outlives a dropped spriteset object safely.
#include "script/api/Spritesets.h"

#include <memory>
#include <string>
#include <vector>

#include <js/Array.h>

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "graphics/LoadedSpriteset.h"
#include "platform/VideoDriver.h"
#include "script/Args.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"
#include "script/api/Images.h"

namespace kestal {
namespace {

// Spritesets are translated here in both directions between engine data and script objects.
// WrapSpriteset builds the tree around a LoadedSpriteset, and SpritesetFromObject checks a tree
// and copies it into a plain Spriteset. Loading and creating use the first, saving the second, and
// cloning runs the second and then the first. The record behind the spriteset object holds one use
// of the LoadedSpriteset and gives it back to the engine when it is destroyed, so the engine must
// still exist then. The reading helpers report their own error and return a failure value, after
// which callers just stop.
struct SpritesetRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x5B81E6C4;
  static constexpr const char* kBinding = "ksSpriteset";
  SpritesetRecord() : ScriptRecord(kMagic) {}
  ~SpritesetRecord() override {
    // The pointer is still null if the script object could not be made. WrapSpriteset gives the
    // use back itself in that case, and this test keeps it from being given back twice.
    if (spriteset) engine->DestroySpriteset(spriteset);
  }
  // Every image three times: the model's, its driver image and the flipped one.
  size_t HeldBytes() const override {
    if (!spriteset) return 0;
    const Spriteset& s = spriteset->spriteset();
    // Ten images of 32 by 48 are 15360 pixels, three times that is 46080, and with a 4-byte RGBA
    // the result is 184320 bytes. The casts keep the product out of int.
    return 3 * size_t(s.numImages()) * size_t(s.frameWidth()) * size_t(s.frameHeight()) *
           sizeof(RGBA);
  }
  IEngine* engine = nullptr;
  LoadedSpriteset* spriteset = nullptr;
};

const JSClass kSpritesetClass = RecordClass("spriteset");
// Directions, frames and the base carry no record. The class is not checked when a tree is read
// back, so ordinary script objects with the right properties serve as well.
const JSClass kDirectionClass = PlainClass("direction");
const JSClass kFrameClass = PlainClass("frame");
const JSClass kBaseClass = PlainClass("base");
// WrapSpriteset needs these properties, while their table holds clone, which calls WrapSpriteset;
// the early declaration breaks that circle.
extern const OwnProperties kSpritesetProperties;

// Read-only applies to the property, not to what it refers to: a script cannot put another array
// in place of images or frames, but it can still change the elements of the array that is there.
constexpr unsigned kData = kEnumerableReadOnly;
// Used for a direction's name, which scripts may assign but not delete.
constexpr unsigned kWritable = JSPROP_ENUMERATE | JSPROP_PERMANENT;

bool DefineString(JSContext* cx, JS::HandleObject object, const char* name,
                  const std::string& text, unsigned attributes) {
  // The length is passed along, so the text need not end at a zero byte. The string is rooted
  // because defining the property can allocate and so start a collection.
  JS::RootedString str(cx, JS_NewStringCopyN(cx, text.data(), text.size()));
  return str && JS_DefineProperty(cx, object, name, str, attributes);
}

JSObject* MakeImages(JSContext* cx, const LoadedSpriteset& loaded, JS::HandleObject owner) {
  const int count = loaded.spriteset().numImages();
  JS::RootedObject images(cx, JS::NewArrayObject(cx, 0));
  if (!images) return nullptr;
  for (int i = 0; i < count; ++i) {
    IMAGE image = loaded.image(i);
    // One missing image makes the whole list fail, and WrapSpriteset then returns null instead of
    // a tree with gaps.
    if (!image) return nullptr;  // the spriteset has no driver images
    JS::RootedObject object(cx, WrapImage(cx, image, false));
    // Read-only so that a script cannot point it elsewhere: this reference is what keeps the
    // driver image's owner alive while the image object is in use.
    if (!object || !JS_DefineProperty(cx, object, "spriteset", owner, kData) ||
        !JS_SetElement(cx, images, uint32_t(i), object))
      return nullptr;
  }
  return images;
}

JSObject* MakeDirections(JSContext* cx, const Spriteset& s) {
  JS::RootedObject directions(cx, JS::NewArrayObject(cx, 0));
  if (!directions) return nullptr;
  for (int d = 0; d < s.numDirections(); ++d) {
    // New objects are rooted at once, since each later allocation in these loops may start a
    // collection. A direction enters the outer array after its frames are complete, and any
    // failure abandons the whole tree.
    JS::RootedObject direction(cx, NewPlainObject(cx, kDirectionClass));
    JS::RootedObject frames(cx, JS::NewArrayObject(cx, 0));
    if (!direction || !frames) return nullptr;
    for (int f = 0; f < s.numFrames(d); ++f) {
      JS::RootedObject frame(cx, NewPlainObject(cx, kFrameClass));
      if (!frame || !JS_DefineProperty(cx, frame, "index", s.frameIndex(d, f), kData) ||
          !JS_DefineProperty(cx, frame, "delay", s.frameDelay(d, f), kData) ||
          !JS_SetElement(cx, frames, uint32_t(f), frame))
        return nullptr;
    }
    if (!DefineString(cx, direction, "name", s.directionName(d), kWritable) ||
        !JS_DefineProperty(cx, direction, "frames", frames, kData) ||
        !JS_SetElement(cx, directions, uint32_t(d), direction))
      return nullptr;
  }
  return directions;
}

JSObject* MakeBase(JSContext* cx, const Spriteset& s) {
  int x1, y1, x2, y2;
  s.getBase(x1, y1, x2, y2);
  JS::RootedObject base(cx, NewPlainObject(cx, kBaseClass));
  // The corners are stored from ints, which is the form SpritesetFromObject demands through
  // IsInt32Value when the tree is read back.
  if (!base || !JS_DefineProperty(cx, base, "x1", x1, kData) ||
      !JS_DefineProperty(cx, base, "y1", y1, kData) ||
      !JS_DefineProperty(cx, base, "x2", x2, kData) ||
      !JS_DefineProperty(cx, base, "y2", y2, kData))
    return nullptr;
  return base;
}

// --- Tree to spriteset ---

bool GetProperty(JSContext* cx, JS::HandleObject object, const char* name,
                 JS::MutableHandleValue value) {
  // This fails when the lookup itself throws, as a getter may. A property that is simply absent
  // succeeds with undefined, so a true result does not prove that it exists. The exception is
  // cleared to let the caller report its own message instead.
  if (JS_GetProperty(cx, object, name, value)) return true;
  JS_ClearPendingException(cx);
  return false;
}

bool GetElement(JSContext* cx, JS::HandleObject array, uint32_t i, JS::MutableHandleValue value) {
  // As with properties, a hole in the array succeeds and gives undefined, so callers go on to test
  // what they received.
  if (JS_GetElement(cx, array, i, value)) return true;
  JS_ClearPendingException(cx);
  return false;
}

// An array's length, or -1 when it is not an array (arrays_error) or its
// length cannot be read (length_error); both report.
int ArrayLength(Call& c, JS::HandleValue value, JS::MutableHandleObject array,
                const std::string& array_error, const std::string& length_error) {
  bool is_array = false;
  // The array test can itself fail with an exception, for instance on a revoked proxy, so anything
  // pending is cleared before the error is reported.
  if (!value.isObject() || !JS::IsArrayObject(c.cx, value, &is_array) || !is_array) {
    JS_ClearPendingException(c.cx);
    c.Error(array_error);
    return -1;
  }
  array.set(&value.toObject());
  uint32_t length = 0;
  // Script arrays can be up to 4294967295 long. Refusing lengths above INT32_MAX keeps the result
  // a valid int, and -1 free to mean failure.
  if (!JS::GetArrayLength(c.cx, array, &length) || length > uint32_t(INT32_MAX)) {
    JS_ClearPendingException(c.cx);
    c.Error(length_error);
    return -1;
  }
  return int(length);
}

bool ReadImages(Call& c, JS::HandleObject images, int count, std::vector<Image32>& out) {
  try {
    // A script can set an array's length to a huge number without filling it, so the reservation
    // may throw; the exception is turned into a script error here. After it succeeds, the
    // push_back calls below do not reallocate.
    out.reserve(size_t(count));
  } catch (const std::exception&) {
    c.Errorf("Cannot allocate space for spriteset.images (%d)", count);
    return false;
  }
  JS::RootedValue element(c.cx);
  for (int i = 0; i < count; ++i) {
    if (!GetElement(c.cx, images, uint32_t(i), &element)) {
      c.Errorf("Invalid image %d", i);
      return false;
    }
    IMAGE image = ArgImage(c.cx, element);
    if (!image) {
      c.Errorf("Invalid image: spriteset.images[%d]", i);
      return false;
    }
    // Both sizes are tested before the lock, so the early returns for a bad size leave nothing
    // locked.
    const int w = Video().GetImageWidth(image), h = Video().GetImageHeight(image);
    if (w < 1) {
      c.Errorf("Invalid image width %d %d", w, i);
      return false;
    }
    if (h < 1) {
      c.Errorf("Invalid image height %d %d", h, i);
      return false;
    }
    const RGBA* pixels = Video().LockImage(image);
    if (!pixels) {
      c.Error("LockImage failed");
      return false;
    }
    // The pixels are copied while the image is locked, so the spriteset being built does not
    // depend on driver memory or on the script's image object.
    Image32 copy(w, h, pixels);
    Video().UnlockImage(image, 0);
    // The constructor has no return value, so a copy whose size differs from the one asked for is
    // taken as a failed allocation. The test follows the unlock, so this way out leaves the image
    // unlocked too.
    if (copy.width() != w || copy.height() != h) {
      c.Error("Temporary image allocation failed");
      return false;
    }
    out.push_back(std::move(copy));
  }
  // A spriteset has one frame size, taken from image 0, so the others must match it. With images
  // of 32x48, 32x48 and 32x64 the loop stops at i = 2 and reports the numbers 2, 48 and 64. A
  // single image passes without a comparison.
  for (int i = 1; i < count; ++i) {
    if (out[i].width() != out[0].width()) {
      c.Errorf("Invalid frame width %d %d %d", i, out[0].width(), out[i].width());
      return false;
    }
    if (out[i].height() != out[0].height()) {
      c.Errorf("Invalid frame height %d %d %d", i, out[0].height(), out[i].height());
      return false;
    }
  }
  return true;
}

bool ReadFrames(Call& c, int d, JS::HandleObject direction, Spriteset& out) {
  JS::RootedValue value(c.cx);
  if (!GetProperty(c.cx, direction, "name", &value)) {
    c.Errorf("spriteset.directions[%d].name property doesn't appear to exist.", d);
    return false;
  }
  // Writes straight into out, so create() must already have made direction d.
  out.setDirectionName(d, ArgString(c.cx, value));
  if (!GetProperty(c.cx, direction, "frames", &value)) {
    c.Errorf("spriteset.directions[%d].frames property doesn't appear to exist.", d);
    return false;
  }
  JS::RootedObject frames(c.cx);
  // One text serves both failures, so a value that is not an array and a length that cannot be
  // read give the same message.
  const std::string length_error = Format("Invalid spriteset.directions[%d].frames array length.", d);
  const int count = ArrayLength(c, value, &frames, length_error, length_error);
  if (count < 0) return false;
  // A direction without frames is refused, matching CreateSpriteset, which demands at least one.
  if (count == 0) {
    c.Errorf("Invalid spriteset.directions[%d].frames length", d);
    return false;
  }
  JS::RootedObject frame(c.cx);
  for (int f = 0; f < count; ++f) {
    if (!GetElement(c.cx, frames, uint32_t(f), &value) || !value.isObject()) {
      c.Errorf("Invalid spriteset.directions[%d].frames[%d] object", d, f);
      return false;
    }
    // The frame moves to its own root because value is about to be overwritten by the index and
    // then by the delay.
    frame = &value.toObject();
    if (!GetProperty(c.cx, frame, "index", &value)) {
      c.Errorf("spriteset.directions[%d].frames[%d].index property doesn't appear to exist.", d, f);
      return false;
    }
    const int index = ArgInt(c.cx, value);
    // A failed conversion is recorded in the call, so this test has to come before index is used;
    // otherwise a second error could follow the first.
    if (!c.ok()) return false;
    // Needs the image count that create() gave out. With 8 images the indexes 0 to 7 pass and 8 is
    // refused. The same image may be used by several frames.
    if (index < 0 || index >= out.numImages()) {
      c.Errorf("spriteset.directions[%d].frames[%d].index is an invalid image index of %d", d, f,
               index);
      return false;
    }
    if (!GetProperty(c.cx, frame, "delay", &value)) {
      c.Errorf("spriteset.directions[%d].frames[%d].delay property doesn't appear to exist.", d, f);
      return false;
    }
    const int delay = ArgInt(c.cx, value);
    if (!c.ok()) return false;
    if (delay < 0) {
      c.Errorf("spriteset.directions[%d].frames[%d].delay has an invalid value", d, f);
      return false;
    }
    // Reached after both numbers have passed. Appending gives the right order and count because
    // SpritesetFromObject creates the directions with 0 frames.
    out.appendFrame(d, index, delay);
  }
  return true;
}

// --- Functions and methods ---

LoadedSpriteset* CloneOf(Call& c, JS::HandleValue tree) {
  // The copy is taken from the script's tree, so edits made there are in it. When the tree is
  // refused, the error has already been reported and null tells the caller to stop. A returned
  // LoadedSpriteset is for the caller to pass on to WrapSpriteset.
  Spriteset s;
  if (!SpritesetFromObject(c, tree, s)) return nullptr;
  return LoadedSpriteset::FromSpriteset(s);
}

void ksSpritesetSave(Call& c) {
  // The receiver is checked for its type, but its record is not used: what gets saved is read from
  // the properties of the this object.
  if (!c.Receiver<SpritesetRecord>() || !c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (!c.ok()) return;
  if (!IsValidPath(name)) return c.Errorf("Invalid filename: '%s'", name.c_str());
  Spriteset s;
  if (!SpritesetFromObject(c, c.args.thisv(), s)) return;
  // A failed write is not a script error; the script learns of it from the returned false.
  const bool written = c.engine().SaveSpriteset(s, name);
  JS_MaybeGC(c.cx);
  c.ReturnBool(written);
}

void ksSpritesetClone(Call& c) {
  if (!c.Receiver<SpritesetRecord>()) return;
  LoadedSpriteset* copy = CloneOf(c, c.args.thisv());
  if (!copy) return;
  // WrapSpriteset takes over the copy whether or not it succeeds, so there is nothing to release
  // here.
  c.ReturnObject(WrapSpriteset(c.cx, c.engine(), copy));
  JS_MaybeGC(c.cx);
}

const NativeSpec kSpritesetMethods[] = {
    {"save", Native<ksSpritesetSave>, 1, "filename",
     "Writes the spriteset, as its objects now stand, to spritesets/; returns whether it was "
     "written"},
    {"clone", Native<ksSpritesetClone>, 0, "",
     "Returns a new spriteset made from the objects as they now stand"},
};
const OwnProperties kSpritesetProperties{kSpritesetMethods};

void ksLoadSpriteset(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (!c.ok()) return;
  // A collection at this point can destroy the records of dropped spritesets, and so give their
  // images back, before the new one is loaded.
  JS_MaybeGC(c.cx);
  if (!IsValidPath(name)) return c.Errorf("Invalid filename: '%s'", name.c_str());
  LoadedSpriteset* spriteset = c.engine().LoadSpriteset(name);
  if (!spriteset)
    return c.Error("Could not load spriteset '" + name + "'\n" +
                   c.engine().DescribeSearch("spritesets/", name));
  // No script object has been made for the new spriteset yet, so this collection cannot touch the
  // result. Once the wrapper returns, its bare pointer goes directly to ReturnObject.
  JS_MaybeGC(c.cx);
  c.ReturnObject(WrapSpriteset(c.cx, c.engine(), spriteset));
}

void ksCreateSpriteset(Call& c) {
  if (!c.AtLeast(5)) return;
  const int w = c.Int(0), h = c.Int(1), images = c.Int(2), directions = c.Int(3),
            frames = c.Int(4);
  // One test covers the five conversions above, so the range checks below work on numbers that
  // were really converted.
  if (!c.ok()) return;
  if (w < 1 || h < 1)
    return c.Errorf("Frame width and height must be greater than 1 (w=%d, h=%d)", w, h);
  if (images < 1 || directions < 1 || frames < 1)
    return c.Error("Must be atleast one image/direction/frame in a spriteset");
  Spriteset s;
  if (!s.create(w, h, images, directions, frames)) return c.Error("CreateSpriteset() failed!!");
  // The base starts as the whole frame: for 32 by 48 it runs from (0, 0) to (32, 48).
  s.setBase(0, 0, w, h);
  // A copy whose images or driver images cannot be made wraps as null.
  JSObject* object = WrapSpriteset(c.cx, c.engine(), LoadedSpriteset::FromSpriteset(s));
  if (!object) return c.Error("CreateSpriteset() failed!!");
  c.ReturnObject(object);
}

const NativeSpec kSpritesetFunctions[] = {
    {"LoadSpriteset", Native<ksLoadSpriteset>, 1, "filename",
     "Loads a spriteset (.rss) from spritesets/"},
    {"CreateSpriteset", Native<ksCreateSpriteset>, 5,
     "frame_width, frame_height, images, directions, frames",
     "Returns a new spriteset of black images, each direction with that many frames showing image "
     "0"},
};

}  // namespace

JSObject* WrapSpriteset(JSContext* cx, IEngine& engine, LoadedSpriteset* spriteset) {
  // Takes over the caller's use of spriteset in success and failure alike, so callers must not
  // destroy it afterwards.
  auto record = std::make_unique<SpritesetRecord>();
  record->engine = &engine;
  // The record goes in with its spriteset pointer still null. If this call fails, the record's
  // destructor does nothing and the branch below gives the use back exactly once.
  JS::RootedObject object(cx, NewRecordObject(cx, kSpritesetClass, std::move(record),
                                              &kSpritesetProperties));
  if (!object) {
    engine.DestroySpriteset(spriteset);
    return nullptr;
  }
  // From here the record gives the use back when the object is collected.
  SpritesetRecord* held = GetRecord<SpritesetRecord>(object);
  held->spriteset = spriteset;
  // Must follow the assignment above, because HeldBytes() returns 0 while the record has no
  // spriteset.
  TellHeldMemory(object, held);
  const Spriteset& s = spriteset->spriteset();
  // Each part is built just when the one before it succeeded, so testing base alone covers all
  // three. On failure the half-built object is dropped, and its record returns the spriteset when
  // it is collected.
  JS::RootedObject images(cx, MakeImages(cx, *spriteset, object));
  JS::RootedObject directions(cx, images ? MakeDirections(cx, s) : nullptr);
  JS::RootedObject base(cx, directions ? MakeBase(cx, s) : nullptr);
  if (!base || !JS_DefineProperty(cx, object, "images", images, kData) ||
      !JS_DefineProperty(cx, object, "directions", directions, kData) ||
      !JS_DefineProperty(cx, object, "base", base, kData) ||
      !DefineString(cx, object, "filename", spriteset->fileName(), kData))
    return nullptr;
  return object;
}

bool SpritesetFromObject(Call& c, JS::HandleValue value, Spriteset& out) {
  JSContext* cx = c.cx;
  // Any object is accepted, whatever its class. The checks up to the directions' length leave out
  // untouched, but a failure after create() leaves it partly filled, so callers use it just when
  // the result is true.
  if (!value.isObject()) {
    c.Error("Invalid object.");
    return false;
  }
  JS::RootedObject tree(cx, &value.toObject());
  JS::RootedValue images_value(cx), base_value(cx), v(cx);
  if (!GetProperty(cx, tree, "images", &images_value)) {
    c.Error("spriteset.images array property doesn't appear to exist.");
    return false;
  }
  if (!GetProperty(cx, tree, "base", &base_value)) {
    c.Error("spriteset.base object property doesn't appear to exist.");
    return false;
  }
  if (!base_value.isObject()) {
    c.Error("spriteset.base object is not a valid object.");
    return false;
  }
  JS::RootedObject base(cx, &base_value.toObject());
  JS::RootedValue x1(cx), y1(cx), x2(cx), y2(cx);
  // The corners are fetched here but their types are tested after the images are read, so a bad
  // image is reported before a bad corner.
  if (!GetProperty(cx, base, "x1", &x1) || !GetProperty(cx, base, "y1", &y1) ||
      !GetProperty(cx, base, "x2", &x2) || !GetProperty(cx, base, "y2", &y2)) {
    c.Error("spriteset.base object is invalid.");
    return false;
  }
  JS::RootedObject images(cx);
  const int count = ArrayLength(c, images_value, &images, "Invalid spriteset.images array.",
                                "Invalid spriteset.images array length.");
  if (count < 0) return false;
  if (count == 0) {
    c.Error("Invalid spriteset.images length");
    return false;
  }
  // The pictures are gathered outside the spriteset first, since create() needs the frame size
  // from the first one and the number of directions, which is read further down.
  std::vector<Image32> pictures;
  if (!ReadImages(c, images, count, pictures)) return false;

  const char* names[4] = {"spriteset.base.x1 is invalid", "spriteset.base.y1 is invalid",
                          "spriteset.base.x2 is invalid", "spriteset.base.y2 is invalid"};
  const JS::RootedValue* corners[4] = {&x1, &y1, &x2, &y2};
  // Requires real int32 numbers instead of converting, so a string such as "5" is refused. The
  // later toNumber() calls depend on this test.
  for (int i = 0; i < 4; ++i) {
    if (!IsInt32Value(*corners[i])) {
      c.Error(names[i]);
      return false;
    }
  }

  if (!GetProperty(cx, tree, "directions", &v)) {
    c.Error("spriteset.directions array property doesn't appear to exist.");
    return false;
  }
  JS::RootedObject directions(cx);
  const int num_directions =
      ArrayLength(c, v, &directions, "Invalid spriteset.directions array.",
                  "Invalid spriteset.directions array length.");
  if (num_directions < 0) return false;
  if (num_directions == 0) {
    c.Error("Invalid spriteset.directions length");
    return false;
  }

  // Index 0 is valid because an empty images array was refused above. Zero frames per direction
  // are asked for, since ReadFrames appends them one by one.
  if (!out.create(pictures[0].width(), pictures[0].height(), count, num_directions, 0)) {
    c.Error("Unable to allocate memory for spriteset");
    return false;
  }
  // ReadImages filled exactly count pictures of equal size, so each slot gets one; moving avoids a
  // second copy of the pixels.
  for (int i = 0; i < count; ++i) out.image(i) = std::move(pictures[size_t(i)]);
  out.setBase(int(x1.toNumber()), int(y1.toNumber()), int(x2.toNumber()), int(y2.toNumber()));

  JS::RootedObject direction(cx);
  // Directions come last because the frame index check compares with the image count that create()
  // has set by now.
  for (int d = 0; d < num_directions; ++d) {
    if (!GetElement(cx, directions, uint32_t(d), &v) || !v.isObject()) {
      c.Errorf("Invalid spriteset.directions[%d] object", d);
      return false;
    }
    direction = &v.toObject();
    if (!ReadFrames(c, d, direction, out)) return false;
  }
  return true;
}

bool RegisterSpritesetsFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kSpritesetFunctions);
}

// The entry for direction, frame and base objects is folded into this summary, as they have no
// methods of their own to list.
const ClassReference kSpritesetsClasses[] = {
    {&kSpritesetClass,
     "A spriteset as objects to read and change: images (image objects), directions (each with a "
     "name and frames of index and delay), base (x1, y1, x2, y2) and filename",
     {kSpritesetMethods},
     {}},
};

const GroupReference kSpritesetsReference = {
    "Spritesets",
    "The pictures of persons: frame images, directions of frames and a base rectangle",
    kSpritesetFunctions,
    kSpritesetsClasses,
};

}  // namespace kestal
