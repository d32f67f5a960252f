// Colour and colour matrix objects and the colour functions.
//
// A colour object is a plain value: a value object whose state is its RGBA
// as one 32-bit integer, read and written through the red, green, blue and
// alpha accessors (permanent, not enumerable). Writing a channel keeps the
// low 8 bits of the integer, while CreateColor clamps to 0..255.
#include <js/Object.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "script/Args.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// GetColor recognises a colour by comparing class addresses, so there must be one kColorClass and
// every colour has to be made with it. A second JSClass with the same name would not match.
const JSClass kColorClass = ValueClass("color");

// Copies the four channel bytes as they lie in memory into an int32, so the number depends on
// RGBA's layout and the byte order. Treat it as opaque and read it back with ColorOf. An int32 is
// not a garbage-collected value, so the slot holds nothing to trace.
JS::Value ColorValue(RGBA color) {
  int32_t bits;
  std::memcpy(&bits, &color, sizeof bits);
  return JS::Int32Value(bits);
}

// The caller must already know that object is a colour: the slot is read as an int32 without a
// test. The accessors get that from Receiver, GetColor from its class comparison.
RGBA ColorOf(JSObject* object) {
  const int32_t bits = JS::GetReservedSlot(object, kStateSlot).toInt32();
  RGBA color;
  std::memcpy(&color, &bits, sizeof color);
  return color;
}
const JSClass kColorMatrixClass = RecordClass("colormatrix");

// Accessors for one channel of the receiver's colour.
template <uint8_t RGBA::*Channel>
void ksColorGet(Call& c) {
  // A null receiver ends the call without a return value being set here.
  if (JSObject* self = c.Receiver(kColorClass, "ksColor")) c.ReturnInt(ColorOf(self).*Channel);
}

template <uint8_t RGBA::*Channel>
void ksColorSet(Call& c) {
  // Rooted because self is used again after ArgInt, which works on the context and may set off a
  // collection that moves the object.
  JS::RootedObject self(c.cx, c.Receiver(kColorClass, "ksColor"));
  if (!self) return;
  const int value = ArgInt(c.cx, c.Value(0));
  if (!c.ok()) return;
  // Read after the conversion, so the three channels left alone are those the object holds at the
  // moment of the write.
  RGBA color = ColorOf(self);
  // Wraps instead of clamping: 256 stores 0, 300 stores 44 and -1 stores 255.
  color.*Channel = uint8_t(value & 0xFF);
  JS::SetReservedSlot(self, kStateSlot, ColorValue(color));
}

// Getter and setter of each channel.
const NativeSpec kColorAccessors[] = {
    {"red", Native<ksColorGet<&RGBA::red>>, 0, "", "The red channel, 0 to 255"},
    {"red", Native<ksColorSet<&RGBA::red>>, 1, "value", "Stores the value's low 8 bits"},
    {"green", Native<ksColorGet<&RGBA::green>>, 0, "", "The green channel, 0 to 255"},
    {"green", Native<ksColorSet<&RGBA::green>>, 1, "value", "Stores the value's low 8 bits"},
    {"blue", Native<ksColorGet<&RGBA::blue>>, 0, "", "The blue channel, 0 to 255"},
    {"blue", Native<ksColorSet<&RGBA::blue>>, 1, "value", "Stores the value's low 8 bits"},
    {"alpha", Native<ksColorGet<&RGBA::alpha>>, 0, "",
     "The alpha channel, 0 (invisible) to 255 (opaque)"},
    {"alpha", Native<ksColorSet<&RGBA::alpha>>, 1, "value", "Stores the value's low 8 bits"},
};

const OwnProperties kColorProperties{{}, kColorAccessors, JSPROP_PERMANENT};

// Limits before narrowing, as a plain cast would wrap: 300 gives 255 rather than 44, and -5 gives
// 0 rather than 251.
uint8_t Clamp255(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

void ksCreateColor(Call& c) {
  if (!c.AtLeast(3)) return;
  // Separate declarators are evaluated left to right, so the arguments are converted in the order
  // the script wrote them.
  const int red = c.Int(0), green = c.Int(1), blue = c.Int(2);
  // The optional alpha reports only the converter's own message.
  const int alpha = c.ok() && c.Has(3) ? ArgInt(c.cx, c.Value(3)) : 255;
  // One test covers all the conversions above; no colour is made if any of them failed.
  if (!c.ok()) return;
  c.ReturnObject(
      WrapColor(c.cx, {Clamp255(red), Clamp255(green), Clamp255(blue), Clamp255(alpha)}));
}

void ksBlendColors(Call& c) {
  if (!c.AtLeast(2)) return;
  const RGBA a = c.Color(0), b = c.Color(1);
  if (!c.ok()) return;
  // The sum is taken in int, where 255 + 255 does not overflow, and halving drops the fraction: 10
  // and 13 give 11. Alpha is averaged like the other channels.
  auto mix = [](int x, int y) { return uint8_t((x + y) / 2); };
  c.ReturnObject(WrapColor(c.cx, {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue),
                                  mix(a.alpha, b.alpha)}));
}

void ksBlendColorsWeighted(Call& c) {
  if (!c.AtLeast(4)) return;
  const RGBA a = c.Color(0), b = c.Color(1);
  double wa = c.Double(2), wb = c.Double(3);
  if (!c.ok()) return;
  // Negative and NaN weights count as 0 (the comparison is false for NaN).
  if (!(wa >= 0)) wa = 0;
  // From here both weights are 0 or more, so their sum can be 0 only when both are.
  if (!(wb >= 0)) wb = 0;
  const double total = wa + wb;
  // Without this case the division below would be 0 / 0 in every channel.
  if (total == 0) {
    c.ReturnObject(WrapColor(c.cx, kOpaqueBlack));
    return;
  }
  // The weights need not add up to 1, since the result is divided by their total: 200 and 100 with
  // weights 3 and 1 give (600 + 100) / 4 = 175.
  auto mix = [&](int x, int y) {
    const double v = std::trunc((x * wa + y * wb) / total);
    // Converting NaN or infinity to an integer is undefined in C++, hence the test first. With an
    // infinite weight every channel becomes 0, alpha included, so the result is fully transparent.
    return uint8_t(std::isfinite(v) ? int64_t(v) & 0xFF : 0);  // infinite weights give NaN
  };
  c.ReturnObject(WrapColor(c.cx, {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue),
                                  mix(a.alpha, b.alpha)}));
}

void ksCreateColorMatrix(Call& c) {
  if (!c.AtLeast(12)) return;
  int32_t values[12];
  // The order is four values per output channel, the offset first: indices 0 to 3 are red's, 4 to
  // 7 green's and 8 to 11 blue's. The array is passed on only after the check that follows the
  // loop.
  for (unsigned i = 0; i < 12; i++) values[i] = c.Int(i);
  if (!c.ok()) return;
  c.ReturnObject(WrapColorMatrix(c.cx, values));
}

const NativeSpec kColorFunctions[] = {
    {"CreateColor", Native<ksCreateColor>, 4, "red, green, blue[, alpha]",
     "Returns a colour; each channel is clamped to 0 to 255, alpha is 255 (opaque) when left out"},
    {"BlendColors", Native<ksBlendColors>, 2, "color1, color2",
     "Returns the colour halfway between the two"},
    {"BlendColorsWeighted", Native<ksBlendColorsWeighted>, 4, "color1, color2, weight1, weight2",
     "Returns the mix of the two colours in proportion to their weights"},
    {"CreateColorMatrix", Native<ksCreateColorMatrix>, 12,
     "rn, rr, rg, rb, gn, gr, gg, gb, bn, br, bg, bb",
     "Returns a colour matrix for applyColorFX: per channel an offset and factors of red, green "
     "and blue, 255 standing for 1"},
};

}  // namespace

// Each call makes a new object with its own copy of the colour, so a script that changes a channel
// does not affect the RGBA the caller passed.
JSObject* WrapColor(JSContext* cx, RGBA color) {
  return NewValueObject(cx, kColorClass, ColorValue(color), &kColorProperties);
}

// Returns false without reporting an error and leaves out untouched, so the caller decides what a
// different object means. The object must not be null, because its class is read at once.
bool GetColor(JSObject* object, RGBA& out) {
  if (JS::GetClass(object) != &kColorClass) return false;
  out = ColorOf(object);
  return true;
}

// The twelve values are copied into the record, so the caller's array may be a local one, as in
// ksCreateColorMatrix. Ownership of the record passes on with the move.
JSObject* WrapColorMatrix(JSContext* cx, const int32_t values[12]) {
  auto record = std::make_unique<ColorMatrixRecord>();
  for (int i = 0; i < 12; i++) record->values[i] = values[i];
  return NewRecordObject(cx, kColorMatrixClass, std::move(record));
}

bool RegisterColorsFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kColorFunctions);
}

const ClassReference kColorsClasses[] = {
    {&kColorClass,
     "A colour: red, green, blue and alpha from 0 to 255, alpha 255 being opaque",
     {},
     {kColorAccessors}},
    {&kColorMatrixClass, "Twelve integers for a surface's applyColorFX; it has no methods", {}, {}},
};

const GroupReference kColorsReference = {
    "Colours",
    "Colours are objects that functions copy when called",
    kColorFunctions,
    kColorsClasses,
};

}  // namespace kestal
