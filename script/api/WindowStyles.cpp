// Window style objects and the functions that make them. A window style
// object holds the style (owned unless it is the game's system window style)
// and its own colour mask, initially opaque white; the mask tints the window
// only when it is not opaque white. Window styles cannot be cloned or saved
// from scripts.
#include <memory>

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "graphics/WindowStyle.h"
#include "script/Args.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// Script calls arrive through the two function tables. A getter or loader obtains a WindowStyle
// from the engine, WrapWindowStyle puts it in a new record behind a script object, and the
// object's methods reach the style and mask again through Receiver. Wrapping makes a new record on
// each call, so a mask set on one object does not tint windows drawn through another. The methods
// convert their arguments first and act only if ok() still holds, so a failed conversion changes
// and draws nothing.
struct WindowStyleRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x53F8D469;
  static constexpr const char* kBinding = "ksWindowStyle";
  WindowStyleRecord() : ScriptRecord(kMagic) {}
  ~WindowStyleRecord() override {
    if (owns) delete style;
  }
  // Must be false for a style the engine keeps, or the destructor would delete it while the engine
  // still uses it.
  bool owns = true;
  WindowStyle* style = nullptr;
  RGBA mask{255, 255, 255, 255};
};

const JSClass kWindowStyleClass = RecordClass("windowstyle");

// --- Methods ---

void ksWindowStyleDrawWindow(Call& c) {
  WindowStyleRecord* w = c.Receiver<WindowStyleRecord>();
  // The argument count is tested before SkipFrame, the conversions come after it: on a skipped
  // frame the arguments are never converted, so a wrong type is not noticed there.
  if (!w || !c.AtLeast(4) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1), width = c.Int(2), height = c.Int(3);
  if (c.ok()) w->style->drawWindow(x, y, width, height, w->mask);
}

void ksWindowStyleSetColorMask(Call& c) {
  WindowStyleRecord* w = c.Receiver<WindowStyleRecord>();
  if (!w || !c.AtLeast(1)) return;
  const RGBA mask = c.Color(0);
  if (c.ok()) w->mask = mask;
}

void ksWindowStyleGetColorMask(Call& c) {
  WindowStyleRecord* w = c.Receiver<WindowStyleRecord>();
  if (w) c.ReturnObject(WrapColor(c.cx, w->mask));
}

void ksWindowStyleClone(Call& c) {
  if (c.Receiver<WindowStyleRecord>()) c.ReturnNull();
}

void ksWindowStyleSave(Call& c) {
  if (!c.Receiver<WindowStyleRecord>() || !c.AtLeast(1)) return;
  // The name is converted only so that a bad argument still raises its error; the result is
  // dropped.
  c.String(0);
  if (c.ok()) c.ReturnBool(false);
}

// Both the script objects and the written reference use this table, so a changed row changes both.
// The number is the declared argument count and should agree with the method's AtLeast check.
const NativeSpec kWindowStyleMethods[] = {
    {"drawWindow", Native<ksWindowStyleDrawWindow>, 4, "x, y, width, height",
     "Draws the window's frame around the rectangle and its background inside it"},
    {"setColorMask", Native<ksWindowStyleSetColorMask>, 1, "color",
     "Sets the colour the window is tinted with"},
    {"getColorMask", Native<ksWindowStyleGetColorMask>, 0, "", "Returns the tint colour"},
    {"clone", Native<ksWindowStyleClone>, 0, "", "Returns null: window styles cannot be copied"},
    {"save", Native<ksWindowStyleSave>, 1, "filename",
     "Returns false: window styles cannot be saved"},
};
const OwnProperties kWindowStyleProperties{kWindowStyleMethods};

// A failed wrap deletes an owned style with the record.
JSObject* WrapWindowStyle(JSContext* cx, WindowStyle* style, bool owns) {
  auto record = std::make_unique<WindowStyleRecord>();
  record->style = style;
  // Set before the record is moved away, because from then on its destructor decides by this flag.
  record->owns = owns;
  return NewRecordObject(cx, kWindowStyleClass, std::move(record), &kWindowStyleProperties);
}

// --- Global functions ---

void ksGetSystemWindowStyle(Call& c) {
  c.ReturnObject(WrapWindowStyle(c.cx, c.engine().GetSystemWindowStyle(), false));
}

void ksLoadWindowStyle(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (!c.ok()) return;
  // Checked before the engine sees the name, so an invalid path never reaches the loader.
  if (!IsValidPath(name)) return c.Errorf("Invalid filename: '%s'", name.c_str());
  WindowStyle* style = c.engine().LoadWindowStyle(name);
  if (!style)
    return c.Error("Could not load windowstyle '" + name + "'\n" +
                   c.engine().DescribeSearch("windowstyles/", name));
  // Passing true hands the loaded style to the record, which deletes it when it is itself
  // destroyed.
  c.ReturnObject(WrapWindowStyle(c.cx, style, true));
}

const NativeSpec kWindowStyleFunctions[] = {
    {"GetSystemWindowStyle", Native<ksGetSystemWindowStyle>, 0, "",
     "Returns the engine's system window style"},
    {"LoadWindowStyle", Native<ksLoadWindowStyle>, 1, "filename",
     "Loads a window style (.rws) from windowstyles/"},
};

}  // namespace

bool RegisterWindowStylesFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kWindowStyleFunctions);
}

const ClassReference kWindowStylesClasses[] = {
    {&kWindowStyleClass,
     "A window style, with a colour mask that tints it",
     {kWindowStyleMethods},
     {}},
};

const GroupReference kWindowStylesReference = {
    "Window styles",
    "Frames and backgrounds of text boxes and menus; windowstyle_builder makes them from pictures",
    kWindowStyleFunctions,
    kWindowStylesClasses,
};

}  // namespace kestal
