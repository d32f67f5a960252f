// Animation objects: a FLIC or MNG decoder and the current frame, drawn
// straight to the screen. A new object already holds its first frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "formats/Animation.h"
#include "platform/VideoDriver.h"
#include "script/Args.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// The record pairs a decoder with the pixel buffer it decodes into. WrapAnimation fills both,
// readNextFrame overwrites the buffer in place and the two draw methods only read it, so drawing
// twice without a readNextFrame in between shows the same picture.
struct AnimationRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x3A61C0D5;
  static constexpr const char* kBinding = "ksAnimation";
  AnimationRecord() : ScriptRecord(kMagic) {}
  std::unique_ptr<IAnimation> animation;
  // Holds width * height pixels, sized once in WrapAnimation. The decoder gets only a bare
  // pointer, so the buffer must keep matching the decoder's own size.
  std::vector<RGBA> frame;
  int width = 0, height = 0;
};

const JSClass kAnimationClass = RecordClass("animation");
extern const NativeSpec kAnimationMethods[5];

void ksAnimationGetNumFrames(Call& c) {
  AnimationRecord* a = c.Receiver<AnimationRecord>();
  if (a) c.ReturnInt(a->animation->GetNumFrames());
}

void ksAnimationGetDelay(Call& c) {
  AnimationRecord* a = c.Receiver<AnimationRecord>();
  if (a) c.ReturnInt(a->animation->GetDelay());
}

void ksAnimationReadNextFrame(Call& c) {
  AnimationRecord* a = c.Receiver<AnimationRecord>();
  if (a) a->animation->ReadNextFrameRGBA(a->frame.data());
}

void ksAnimationDrawFrame(Call& c) {
  AnimationRecord* a = c.Receiver<AnimationRecord>();
  if (!a || !c.AtLeast(2)) return;
  const int x = c.Int(0), y = c.Int(1);
  // The arguments are converted before SkipFrame is asked, so a bad one fails the call on a
  // skipped frame too.
  if (!c.ok() || c.SkipFrame()) return;
  Video().DirectBlit(x, y, a->width, a->height, a->frame.data());
}

void ksAnimationDrawZoomedFrame(Call& c) {
  AnimationRecord* a = c.Receiver<AnimationRecord>();
  if (!a || !c.AtLeast(3)) return;
  const int x = c.Int(0), y = c.Int(1);
  const double factor = c.Double(2);
  if (!c.ok() || c.SkipFrame()) return;
  // The scaled size is cut to whole pixels: 25 wide at factor 1.5 gives 37, not 37.5.
  const int w = int(a->width * factor), h = int(a->height * factor);
  // Corners run from the top left through top right and bottom right to bottom left. A 100x50
  // frame at (10, 20) with factor 1.5 gives (10,20), (160,20), (160,95), (10,95).
  int xs[4] = {x, x + w, x + w, x};
  int ys[4] = {y, y, y + h, y + h};
  Video().DirectTransformBlit(xs, ys, a->width, a->height, a->frame.data());
}

// The number in each entry becomes the function's declared argument count; the native's own
// AtLeast call is what enforces it.
const NativeSpec kAnimationMethods[5] = {
    {"getNumFrames", Native<ksAnimationGetNumFrames>, 0, "", "Returns the number of frames"},
    {"getDelay", Native<ksAnimationGetDelay>, 0, "",
     "Returns the time per frame as the file gives it"},
    {"readNextFrame", Native<ksAnimationReadNextFrame>, 0, "", "Decodes the next frame"},
    {"drawFrame", Native<ksAnimationDrawFrame>, 2, "x, y", "Draws the current frame at (x, y)"},
    {"drawZoomedFrame", Native<ksAnimationDrawZoomedFrame>, 3, "x, y, factor",
     "Draws the current frame at (x, y) scaled by factor"},
};

// The record must already be attached to the object, since it is dereferenced unchecked. Plain
// read-only values will do because the size is set once, before wrapping.
bool DefineAnimationSize(JSContext* cx, JS::HandleObject object) {
  const AnimationRecord& a = *GetRecord<AnimationRecord>(object);
  return JS_DefineProperty(cx, object, "width", a.width, kReadOnlyPermanent) &&
         JS_DefineProperty(cx, object, "height", a.height, kReadOnlyPermanent);
}

const OwnProperties kAnimationProperties{kAnimationMethods, {}, 0, DefineAnimationSize};

JSObject* WrapAnimation(JSContext* cx, std::unique_ptr<IAnimation> animation) {
  auto record = std::make_unique<AnimationRecord>();
  record->width = animation->GetWidth();
  record->height = animation->GetHeight();
  // Black until decoded, so a pixel the decoder leaves unwritten has a defined colour. The factors
  // are widened first so the product isn't computed in int.
  record->frame.assign(size_t(record->width) * size_t(record->height), kOpaqueBlack);
  // Must come before the move below, which leaves the local pointer null.
  animation->ReadNextFrameRGBA(record->frame.data());
  record->animation = std::move(animation);
  return NewRecordObject(cx, kAnimationClass, std::move(record), &kAnimationProperties);
}

void ksLoadAnimation(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (!c.ok()) return;
  if (!IsValidPath(name)) return c.Errorf("Invalid filename: '%s'", name.c_str());
  std::unique_ptr<IAnimation> animation = c.engine().LoadAnimation(name);
  if (!animation)
    return c.Error("Could not load animation '" + name + "'\n" +
                   c.engine().DescribeSearch("animations/", name));
  c.ReturnObject(WrapAnimation(c.cx, std::move(animation)));
}

const NativeSpec kAnimationFunctions[] = {
    {"LoadAnimation", Native<ksLoadAnimation>, 1, "filename",
     "Opens a FLIC (.fli, .flc, .flic) or MNG animation from animations/, its first frame decoded"},
};

}  // namespace

// False makes the host's constructor give up the whole script context, not just this group.
bool RegisterAnimationsFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kAnimationFunctions);
}

// Points at the same method table the objects use, so a method added there appears here too.
const ClassReference kAnimationsClasses[] = {
    {&kAnimationClass,
     "An animation holding its current frame; width and height give its size",
     {kAnimationMethods},
     {}},
};

const GroupReference kAnimationsReference = {
    "Animations",
    "FLIC and MNG animations played frame by frame",
    kAnimationFunctions,
    kAnimationsClasses,
};

}  // namespace kestal
