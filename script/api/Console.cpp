// The console functions, Kestal's own: console.log, console.warn,
// console.error and print write their arguments, separated by spaces, to
// standard error after the calling script's file and line, and to the
// console's overlay (platform/Console.h).
#include "platform/Console.h"

#include <js/PropertyAndElement.h>

#include "script/Args.h"
#include "script/ScriptClass.h"
#include "script/ScriptConsole.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// Turns a script's print and console calls into one line of text with a severity level and a
// place. The entry points differ only in the level they pass to Write, which joins the arguments,
// asks CallerPlace for the calling line and hands the result to ConsoleWrite. The global print is
// bound to the same native as console.log, so a change to one changes both.
const JSClass kConsoleClass = PlainClass("console");

// "<file>:<line>" of the calling script line.
std::string CallerPlace(JSContext* cx) {
  JS::AutoFilename filename;
  unsigned line = 0;
  // Without a scripted caller there is no place to name. Clearing the exception keeps a mere log
  // call from leaving an error pending in the script.
  if (!JS::DescribeScriptedCaller(cx, &filename, &line)) {
    JS_ClearPendingException(cx);
    return std::string();
  }
  const char* file = filename.get() && *filename.get() ? filename.get() : "(no filename)";
  return std::string(file) + ":" + std::to_string(line);
}

// With no arguments the text stays empty and a line is still written.
void Write(Call& c, ConsoleLevel level) {
  std::string text;
  for (unsigned i = 0; i < c.Count(); ++i) {
    if (i) text += ' ';
    text += DescribeValue(c.cx, c.Value(i));
  }
  ConsoleWrite(level, CallerPlace(c.cx), text);
}

void ksLog(Call& c) { Write(c, ConsoleLevel::kLog); }
void ksWarn(Call& c) { Write(c, ConsoleLevel::kWarn); }
void ksError(Call& c) { Write(c, ConsoleLevel::kError); }

const NativeSpec kConsoleFunctions[] = {
    {"print", Native<ksLog>, 1, "value...",
     "Kestal's own: writes the values to standard error and the console, as console.log"},
};

const NativeSpec kConsoleMethods[] = {
    {"log", Native<ksLog>, 1, "value...",
     "Writes the values, separated by spaces, to standard error after the script's file and line, "
     "and to the console"},
    {"warn", Native<ksWarn>, 1, "value...", "The same, marked as a warning"},
    {"error", Native<ksError>, 1, "value...", "The same, marked as an error; the game goes on"},
};

const ClassReference kConsoleClasses[] = {
    {&kConsoleClass,
     "Kestal's own: the global console object. Objects and arrays are written as JSON, other "
     "values as their string",
     kConsoleMethods,
     {}},
};

}  // namespace

bool RegisterConsoleFunctions(JSContext* cx, JS::HandleObject global) {
  // Rooted, since defining the methods can run the collector. The attributes of 0 leave console
  // replaceable by scripts and out of enumeration.
  JS::RootedObject console(cx, JS_DefineObject(cx, global, "console", &kConsoleClass, 0));
  return console && DefineFunctions(cx, console, kConsoleMethods) &&
         DefineFunctions(cx, global, kConsoleFunctions);
}

const GroupReference kConsoleReference = {
    "Console",
    "Kestal's own: output for the game maker while a game runs. The guide's section on the edit "
    "loop shows the console's overlay and its input line",
    kConsoleFunctions,
    kConsoleClasses,
};

}  // namespace kestal
