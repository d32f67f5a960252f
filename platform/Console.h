// The game maker's console. What scripts write (console.log, warn and error,
// print) goes to standard error after the script's file and line, and into
// a list of recent lines that an overlay shows over the game.
//
// The overlay and its input line exist only while the console is switched
// on (engine.ini's Script/Console, or the watch mode): then the ` key opens
// and closes it, and while it is open every key goes to its input line and
// none to the game. The same switch gives the game maker F5, which restarts
// the game (platform/Window.h). Switched off, which is how players run
// games, both keys reach the game as any other. An entered line waits until the engine
// takes it (at the next flip) and evaluates it in the game's global scope.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace kestal {

enum class ConsoleLevel { kLog, kWarn, kError, kInput, kResult };

struct ConsoleLine {
  ConsoleLevel level;
  std::string text;
};

// Writes "<where>: <text>" (warnings and errors marked so) to standard
// error and keeps the line for the overlay; an empty where writes the text
// alone. Text is 8-bit, as scripts are.
void ConsoleWrite(ConsoleLevel level, const std::string& where, const std::string& text);

void SwitchConsole(bool on);  // closing the overlay when off
bool ConsoleSwitchedOn();
bool ConsoleOpen();

// The window's key and text events; true when the console took the key.
bool ConsoleKeyDown(int host_key);
void ConsoleText(const char* utf8);

// The lines entered since the last call, oldest first.
std::vector<std::string> TakeConsoleCommands();
const std::deque<ConsoleLine>& ConsoleLines();  // oldest first, at most kConsoleLinesKept
const std::string& ConsoleInputLine();
constexpr size_t kConsoleLinesKept = 200;

}  // namespace kestal
