// The console's lines, its switch and its input line. Typed characters come
// as the window system's text events, which are turned on only while the
// overlay is open, so the layout and dead keys of the player's keyboard
// apply; editing keys (Enter, Backspace, Escape, the arrows) come as keys.
#include "platform/Console.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace kestal {
namespace {

constexpr int kVkBackspace = 0x08, kVkEnter = 0x0D, kVkEscape = 0x1B, kVkUp = 0x26, kVkDown = 0x28,
              kVkGrave = 0xC0;
constexpr size_t kHistoryKept = 50;

struct ConsoleState {
  bool on = false;
  bool open = false;
  bool skip_grave = false;  // the text event of the key that opened the overlay
  std::deque<ConsoleLine> lines;
  std::string input;
  std::vector<std::string> commands;
  std::deque<std::string> history;
  size_t history_at = 0;  // history.size() while a new line is typed
};

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

const char* Mark(ConsoleLevel level) {
  switch (level) {
    case ConsoleLevel::kWarn:
      return "warning: ";
    case ConsoleLevel::kError:
      return "error: ";
    case ConsoleLevel::kInput:
      return "> ";
    default:
      return "";
  }
}

// One overlay line for each line of the text; empty ones are left out.
void Keep(ConsoleLevel level, const std::string& text) {
  ConsoleState& s = State();
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) s.lines.push_back({level, text.substr(start, end - start)});
    start = end + 1;
  }
  while (s.lines.size() > kConsoleLinesKept) s.lines.pop_front();
}

void SetOpen(bool open) {
  ConsoleState& s = State();
  if (s.open == open) return;
  s.open = open;
  SDL_EventState(SDL_TEXTINPUT, open ? SDL_ENABLE : SDL_IGNORE);
  if (open)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  s.skip_grave = open;
}

void Enter() {
  ConsoleState& s = State();
  if (s.input.empty()) return;
  s.commands.push_back(s.input);
  if (s.history.empty() || s.history.back() != s.input) s.history.push_back(s.input);
  while (s.history.size() > kHistoryKept) s.history.pop_front();
  s.history_at = s.history.size();
  s.input.clear();
}

void Recall(int step) {
  ConsoleState& s = State();
  if (step < 0 && s.history_at > 0) --s.history_at;
  if (step > 0 && s.history_at < s.history.size()) ++s.history_at;
  s.input = s.history_at < s.history.size() ? s.history[s.history_at] : std::string();
}

void EraseLast(std::string& text) {
  if (!text.empty()) text.pop_back();
}

}  // namespace

void ConsoleWrite(ConsoleLevel level, const std::string& where, const std::string& text) {
  const std::string line = (where.empty() ? std::string() : where + ": ") + Mark(level) + text;
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  Keep(level, line);
}

void SwitchConsole(bool on) {
  State().on = on;
  if (!on) SetOpen(false);
}

bool ConsoleSwitchedOn() { return State().on; }
bool ConsoleOpen() { return State().open; }

bool ConsoleKeyDown(int host_key) {
  ConsoleState& s = State();
  if (!s.on) return false;
  if (host_key == kVkGrave || (s.open && host_key == kVkEscape)) {
    SetOpen(!s.open);
    return true;
  }
  if (!s.open) return false;
  s.skip_grave = false;
  if (host_key == kVkEnter) Enter();
  if (host_key == kVkBackspace) EraseLast(s.input);
  if (host_key == kVkUp) Recall(-1);
  if (host_key == kVkDown) Recall(1);
  return true;
}

// Text comes as UTF-8; scripts are 8-bit, so characters past U+00FF are
// dropped.
void ConsoleText(const char* utf8) {
  ConsoleState& s = State();
  if (!s.open) return;
  std::string text(utf8);
  if (s.skip_grave && text == "`") text.clear();
  s.skip_grave = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = text[i];
    if (c < 0x80) {
      if (c >= 0x20) s.input += char(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
      const unsigned code = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
      if (code < 0x100) s.input += char(code);
      ++i;
    }
  }
}

std::vector<std::string> TakeConsoleCommands() {
  std::vector<std::string> taken;
  taken.swap(State().commands);
  return taken;
}

const std::deque<ConsoleLine>& ConsoleLines() { return State().lines; }
const std::string& ConsoleInputLine() { return State().input; }

}  // namespace kestal
