/*
 * Turns the text of an input script into sections of events. ParseInputScript resets the result,
 * opens a first section without a marker and hands the text over line by line: a line that starts
 * with a frame adds an event to the newest section, a wait line opens the next one. The first line
 * that cannot be read ends the parse, leaving the script partly filled.
 */
#include "platform/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/KeyCodes.h"
#include "platform/Window.h"

namespace kestal {
namespace {

// Also bounds the joystick indexes of events. They are not held against the script's own count,
// whose line may come later.
constexpr int kMostJoysticks = 2;

// KEY_ names through the engine's key table, anything else by SDL's name.
int ScancodeOf(const std::string& name) {
  for (const KeyInfo& key : kKeys) {
    if (name != key.name) continue;
    // If several scancodes give the host code, the lowest is taken; if none does, the name goes on
    // to SDL's lookup.
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
      if (ScancodeToVirtualKey(s) == key.host_key) return s;
  }
  return SDL_GetScancodeFromName(name.c_str());
}

bool State(std::istringstream& in, bool& down) {
  std::string word;
  if (!(in >> word) || (word != "down" && word != "up")) return false;
  down = word == "down";
  return true;
}

bool ReadEvent(std::istringstream& in, const std::string& kind, ScriptedEvent& e) {
  if (kind == "key") {
    std::string name;
    if (!State(in, e.down) || !(in >> name)) return false;
    e.kind = ScriptedEvent::kKey;
    e.a = ScancodeOf(name);
    return e.a != SDL_SCANCODE_UNKNOWN;
  }
  if (kind == "button") {
    e.kind = ScriptedEvent::kButton;
    return in >> e.a >> e.b && State(in, e.down) && e.a >= 0 && e.a < kMostJoysticks && e.b >= 0 && e.b < 32;
  }
  if (kind == "axis") {
    e.kind = ScriptedEvent::kAxis;
    return in >> e.a >> e.b >> e.value && e.a >= 0 && e.a < kMostJoysticks && (e.b == 0 || e.b == 1) &&
           e.value >= -32768 && e.value <= 32767;
  }
  if (kind == "mouse") {
    e.kind = ScriptedEvent::kMouseMove;
    return bool(in >> e.a >> e.b);
  }
  if (kind == "click") {
    std::string button;
    e.kind = ScriptedEvent::kClick;
    if (!(in >> button) || !State(in, e.down)) return false;
    // SDL's own button numbers, which the event carries on unchanged; 0 marks a word that names no
    // button.
    e.a = button == "left" ? 1 : button == "middle" ? 2 : button == "right" ? 3 : 0;
    return e.a != 0;
  }
  e.kind = ScriptedEvent::kQuit;
  return kind == "quit";
}

bool ReadLine(const std::string& line, InputScript& script) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::string first;
  if (!(in >> first)) return true;
  std::string rest;
  if (first == "joysticks")
    return in >> script.joysticks >> script.joystick_buttons && !(in >> rest) && script.joysticks >= 0 &&
           script.joysticks <= kMostJoysticks && script.joystick_buttons >= 0 && script.joystick_buttons <= 32;
  if (first == "seed") return in >> script.seed && !(in >> rest);
  if (first == "wait") {
    ScriptSection section;
    std::string frames;
    if (!(in >> section.marker)) return false;
    if (in >> frames) {
      char* end = nullptr;
      section.most_frames = std::strtol(frames.c_str(), &end, 10);
      // *end catches text after the digits, as in 10x. Zero is refused because in most_frames it
      // means no limit.
      if (*end || section.most_frames <= 0 || in >> rest) return false;
    }
    script.sections.push_back(section);
    return true;
  }
  ScriptedEvent e;
  std::string kind;
  if (!(std::istringstream(first) >> e.frame) || e.frame < 0 || !(in >> kind)) return false;
  if (!ReadEvent(in, kind, e) || in >> rest) return false;
  // Needs the section ParseInputScript adds before the first line, as back() must not be called on
  // an empty list.
  script.sections.back().events.push_back(e);
  return true;
}

}  // namespace

bool ParseInputScript(const std::string& text, InputScript& script, std::string& error) {
  script = InputScript();
  script.sections.emplace_back();
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ReadLine(line, script)) {
      error = "line " + std::to_string(number) + ": cannot read '" + line + "'";
      return false;
    }
  }
  // Stable, so that events of one frame keep the order of their lines: a down and an up at frame 5
  // stay in that order.
  for (ScriptSection& section : script.sections)
    std::stable_sort(section.events.begin(), section.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
  return true;
}

}  // namespace kestal
