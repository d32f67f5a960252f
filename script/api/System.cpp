// System functions: versions, garbage collection, leaving or switching the
// game, the screen flip with its frame pacing (engine/FramePacer.h),
// clipping, tinting, the clock.
#include <js/Array.h>
#include <js/PropertyAndElement.h>

#include "engine/GamesList.h"
#include "engine/IEngine.h"
#include "mapengine/MapEngine.h"
#include "platform/Clock.h"
#include "platform/Flip.h"
#include "platform/VideoDriver.h"
#include "script/Args.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// Implements the script functions that act on the game as a whole: its version, its start and end,
// the screen and the clock. Functions that leave the game first make their request to the engine
// or host, then stop a running map engine, and finally end the script; Abort ends it with an
// error, the others without one. Frame rate calls share the host's pacer, so SetFrameRate affects
// later FlipScreen calls. Objects returned to scripts are snapshots with read-only properties.
const JSClass kGameEntryClass = PlainClass("object");
const JSClass kRectangleClass = PlainClass("base");

void ksGetVersion(Call& c) { c.ReturnDouble(KESTAL_VERSION_NUMBER); }
void ksGetVersionString(Call& c) { c.ReturnString(KESTAL_VERSION); }
void ksGarbageCollect(Call& c) { c.host.CollectGarbage(); }

void ksCreateStringFromCode(Call& c) {
  if (!c.AtLeast(1)) return;
  const int code = c.Int(0);
  if (!c.ok()) return;
  // Only the low 16 bits count: 65601 is 0x10041, so it gives 0x0041, the letter A, and -1 gives
  // 0xFFFF.
  const char16_t ch = char16_t(code & 0xFFFF);
  // Code 0 gets length 0, so the script receives an empty string instead of one holding a NUL
  // character.
  JSString* str = JS_NewUCStringCopyN(c.cx, &ch, ch ? 1 : 0);
  if (str) c.args.rval().setString(str);
}

// The string is rooted because defining a property can run the garbage collector. False covers
// both a failed string and a failed define, so callers need one test.
bool DefineText(JSContext* cx, JS::HandleObject object, const char* name, const std::string& text) {
  JS::RootedString str(cx, JS_NewStringCopyN(cx, text.data(), text.size()));
  return str && JS_DefineProperty(cx, object, name, str, kEnumerableReadOnly);
}

void ksGetGameList(Call& c) {
  std::vector<GameInfo> games;
  c.engine().GetGameList(games);
  // Created at its final length and filled by index below; with no games the script gets an empty
  // array, not null.
  JS::RootedObject list(c.cx, JS::NewArrayObject(c.cx, games.size()));
  if (!list) return c.ReturnNull();
  for (size_t i = 0; i < games.size(); ++i) {
    JS::RootedObject entry(c.cx, NewPlainObject(c.cx, kGameEntryClass));
    // The first failure ends the whole call with null, so a script never sees a list with missing
    // games or half-filled entries.
    if (!entry || !DefineText(c.cx, entry, "name", games[i].name) ||
        !DefineText(c.cx, entry, "directory", games[i].directory) ||
        !DefineText(c.cx, entry, "author", games[i].author) ||
        !DefineText(c.cx, entry, "description", games[i].description) ||
        !JS_SetElement(c.cx, list, uint32_t(i), entry))
      return c.ReturnNull();
  }
  c.ReturnObject(list);
}

// Inside the map engine the request also stops the engine, which then runs
// no further script and unwinds.
void StopMapEngine(Call& c) {
  // Outside the map engine the pointer is null and there is nothing to stop, so callers need no
  // test of their own.
  if (MapEngine* map = c.engine().GetMapEngine()) map->RequestStop();
}

// A bad argument returns before anything is requested, so the current game keeps running. Clearing
// the error before Terminate keeps this planned ending from being shown as a script failure.
void ksExecuteGame(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string directory = c.String(0);
  if (!c.ok()) return;
  c.engine().ExecuteGame(directory);
  StopMapEngine(c);
  c.host.ClearError();
  c.Terminate();
}

// Ends the script in the same way as ExecuteGame but takes no argument, so no check can stop it.
void ksRestartGame(Call& c) {
  c.engine().RestartGame();
  StopMapEngine(c);
  c.host.ClearError();
  c.Terminate();
}

void ksExit(Call& c) {
  StopMapEngine(c);
  // This mark sets Exit apart from ExecuteGame and RestartGame, which leave a request with the
  // engine instead.
  c.host.SetStopped();
  c.host.ClearError();
  c.Terminate();
}

// Ends through c.Error, with neither ClearError nor Terminate, because here the message has to
// reach the player. The map engine is stopped first, and only once the message has been read.
void ksAbort(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string message = c.String(0);
  if (!c.ok()) return;
  StopMapEngine(c);
  c.Error(message);
}

// The flip itself is passed in as a function, so the pacer controls when it runs and keeps the
// timing in one place.
void ksFlipScreen(Call& c) { c.host.Pacer().Flip(FlipAndClearScreen); }

void ksSetClippingRectangle(Call& c) {
  if (!c.AtLeast(4)) return;
  const int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  if (!c.ok()) return;
  Video().SetClippingRectangle(x, y, w, h);
}

// The object is a copy of the driver's current rectangle, so a script changes the clipping only
// through SetClippingRectangle.
void ksGetClippingRectangle(Call& c) {
  int x = 0, y = 0, w = 0, h = 0;
  Video().GetClippingRectangle(&x, &y, &w, &h);
  JS::RootedObject rect(c.cx, NewPlainObject(c.cx, kRectangleClass));
  if (!rect || !JS_DefineProperty(c.cx, rect, "x", x, kEnumerableReadOnly) ||
      !JS_DefineProperty(c.cx, rect, "y", y, kEnumerableReadOnly) ||
      !JS_DefineProperty(c.cx, rect, "width", w, kEnumerableReadOnly) ||
      !JS_DefineProperty(c.cx, rect, "height", h, kEnumerableReadOnly))
    return c.ReturnNull();
  c.ReturnObject(rect);
}

// The colour is validated even while the frame is skipped.
void ksApplyColorMask(Call& c) {
  if (!c.AtLeast(1)) return;
  const RGBA color = c.Color(0);
  // c.ok() has to come first: with the two tests swapped, the order would no longer show that a
  // bad colour is reported on skipped frames as well.
  if (!c.ok() || c.SkipFrame()) return;
  Video().DrawRectangle(0, 0, GetScreenWidth(), GetScreenHeight(), color);
}

void ksSetFrameRate(Call& c) {
  if (!c.AtLeast(1)) return;
  const int fps = c.Int(0);
  // Nothing is started for a bad argument, so the earlier rate stays in force.
  if (c.ok()) c.host.Pacer().Start(fps, 1);
}

void ksGetFrameRate(Call& c) { c.ReturnInt(c.host.Pacer().Rate()); }
void ksGetScreenWidth(Call& c) { c.ReturnInt(GetScreenWidth()); }
void ksGetScreenHeight(Call& c) { c.ReturnInt(GetScreenHeight()); }
// The clock is cut to 32 bits and read as signed to fit ReturnInt, so 2147483647 is followed by
// -2147483648, after nearly 25 days of milliseconds.
void ksGetTime(Call& c) { c.ReturnInt(int32_t(uint32_t(GetTickCountMs()))); }

// Registration and the reference both read this table, so one entry here both defines a function
// and documents it.
const NativeSpec kSystemFunctions[] = {
    {"GetVersion", Native<ksGetVersion>, 0, "", "Returns the engine's version as a number: 1.11"},
    {"GetVersionString", Native<ksGetVersionString>, 0, "",
     "Returns the engine's version as text: \"v1.11\""},
    {"GarbageCollect", Native<ksGarbageCollect>, 0, "",
     "Runs a full garbage collection of the script heap"},
    {"CreateStringFromCode", Native<ksCreateStringFromCode>, 1, "code",
     "Returns a one-character string of the 16-bit character code; 0 gives \"\""},
    {"GetGameList", Native<ksGetGameList>, 0, "",
     "Returns the installed games, each an object with name, directory, author and description"},
    {"ExecuteGame", Native<ksExecuteGame>, 1, "directory",
     "Stops this game and runs the game in games/directory; this game starts again after it"},
    {"RestartGame", Native<ksRestartGame>, 0, "",
     "Stops the game and runs it again from the start"},
    {"Exit", Native<ksExit>, 0, "",
     "Stops the game without an error; a running map engine ends too"},
    {"Abort", Native<ksAbort>, 1, "message",
     "Stops the game with the message shown as a script error"},
    {"FlipScreen", Native<ksFlipScreen>, 0, "",
     "Shows the frame drawn so far, clears the next one to black and keeps the frame rate"},
    {"SetClippingRectangle", Native<ksSetClippingRectangle>, 4, "x, y, width, height",
     "Limits screen drawing to the rectangle"},
    {"GetClippingRectangle", Native<ksGetClippingRectangle>, 0, "",
     "Returns the screen's clipping rectangle as an object with x, y, width and height"},
    {"ApplyColorMask", Native<ksApplyColorMask>, 1, "color",
     "Tints the whole screen with the colour, blended by its alpha"},
    {"SetFrameRate", Native<ksSetFrameRate>, 1, "fps",
     "Makes FlipScreen keep fps frames a second, skipping the drawing of late frames; 0 is "
     "unlimited"},
    {"GetFrameRate", Native<ksGetFrameRate>, 0, "",
     "Returns the rate set by SetFrameRate (0 when unlimited)"},
    {"GetScreenWidth", Native<ksGetScreenWidth>, 0, "", "Returns the screen's width in pixels"},
    {"GetScreenHeight", Native<ksGetScreenHeight>, 0, "", "Returns the screen's height in pixels"},
    {"GetTime", Native<ksGetTime>, 0, "", "Returns the engine's clock in milliseconds"},
};

}  // namespace

bool RegisterSystemFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kSystemFunctions);
}

// The class list is empty because the game entries and the rectangle are plain objects with
// properties but no methods.
const GroupReference kSystemReference = {
    "System",
    "The game as a whole: versions, leaving or switching games, the frame loop outside the map "
    "engine, clipping and the clock",
    kSystemFunctions,
    {},
};

}  // namespace kestal
