// input.so: a test-only video driver that is standard32.so plus input at
// chosen frames. It is linked against standard32.so, so every entry point
// the engine looks up in it is standard32's, except FlipScreen: that one
// counts the flips, calls standard32's, and then pushes the SDL events that
// the event script gives for that flip (the first flip is 1). Keys arrive as
// SDL key events by scancode, exactly where the window's events enter;
// joysticks are SDL virtual joysticks, attached when the driver is loaded
// (before the engine opens its joysticks) or at a flip, set at their flips
// and detached at a flip; the engine sees all of it through its events.
//
// The event script comes from the environment: KESTAL_INPUT_EVENTS holds
// the lines themselves (";" also ends a line), KESTAL_INPUT_FILE names a file
// of them. A line is one of
//   joysticks <count> <buttons>          attach count virtual game controllers
//                                        with two axes (SDL maps them as they are)
//   <flip> plug pad|stick <vendor> <buttons> <axes>
//                                        attach a game controller (pad) or a plain
//                                        joystick (stick) with a USB vendor id (hex)
//                                        and product id 1, named "Virtual <vendor>";
//                                        flip 0 attaches it at load
//   <flip> unplug <joystick>             detach it
//   <flip> key down|up <scancode name>   SDL's names: Up, Left, Space, A, F1...
//   <flip> button <joystick> <button> down|up
//   <flip> axis <joystick> <axis> <value -32768..32767>
//   <flip> text <characters>             typed text, as the window system
//                                        sends it while text input is on
//   <flip> stall <milliseconds>          the present of that flip takes so long
//   <flip> quit                          the window's close
// and # starts a comment. A line that does not parse ends the process with a
// message, so a mistyped script never passes for an idle one. Joysticks are
// numbered in the order they are attached, from 0.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DriverExports.h"

namespace {

struct Event {
  std::string kind;  // key, button, axis, plug, unplug, text, stall, quit
  std::string text;
  int a = 0, b = 0, value = 0;
  bool down = false;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_JoystickType type = SDL_JOYSTICK_TYPE_UNKNOWN;  // plug
};

std::multimap<long, Event>& Script() {
  static std::multimap<long, Event> events;
  return events;
}

std::vector<SDL_Joystick*>& Joysticks() {
  static std::vector<SDL_Joystick*> sticks;
  return sticks;
}

[[noreturn]] void Refuse(const std::string& line) {
  std::fprintf(stderr, "input.so: cannot read event line '%s'\n", line.c_str());
  std::exit(3);
}

void Attach(SDL_JoystickType type, int vendor, int buttons, int axes) {
  // A headless window never has the focus, without which SDL drops joystick
  // changes.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) Refuse("joysticks (no joystick subsystem)");
  static std::vector<std::string> names;  // SDL keeps the pointer
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = Uint16(type);
  desc.naxes = Uint16(axes);
  desc.nbuttons = Uint16(buttons);
  desc.vendor_id = Uint16(vendor);
  if (vendor) {
    desc.product_id = 1;
    char name[32];
    std::snprintf(name, sizeof name, "Virtual %04x", vendor);
    names.emplace_back(name);
    desc.name = names.back().c_str();
  }
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  SDL_Joystick* stick = index < 0 ? nullptr : SDL_JoystickOpen(index);
  if (!stick) Refuse("joysticks (" + std::string(SDL_GetError()) + ")");
  Joysticks().push_back(stick);
}

void Detach(SDL_Joystick* stick) {
  const SDL_JoystickID instance = SDL_JoystickInstanceID(stick);
  SDL_JoystickClose(stick);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
}

void ReadLine(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::string first;
  if (!(in >> first)) return;
  if (first == "joysticks") {
    int count = 0, buttons = 0;
    if (!(in >> count >> buttons)) Refuse(line);
    for (int i = 0; i < count; ++i) Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, buttons, 2);
    return;
  }
  Event e;
  long flip = 0;
  std::string state;
  if (!(std::istringstream(first) >> flip) || !(in >> e.kind)) Refuse(line);
  if (e.kind == "key") {
    std::string name;
    if (!(in >> state) || !std::getline(in >> std::ws, name)) Refuse(line);
    e.scancode = SDL_GetScancodeFromName(name.c_str());
    if (e.scancode == SDL_SCANCODE_UNKNOWN) Refuse(line);
  } else if (e.kind == "button") {
    if (!(in >> e.a >> e.b >> state)) Refuse(line);
  } else if (e.kind == "axis") {
    if (!(in >> e.a >> e.b >> e.value)) Refuse(line);
  } else if (e.kind == "plug") {
    std::string type;
    if (!(in >> type >> std::hex >> e.value >> std::dec >> e.a >> e.b)) Refuse(line);
    if (type != "pad" && type != "stick") Refuse(line);
    e.type = type == "pad" ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    if (flip == 0) return Attach(e.type, e.value, e.a, e.b);
  } else if (e.kind == "unplug") {
    if (!(in >> e.a)) Refuse(line);
  } else if (e.kind == "text") {
    if (!std::getline(in >> std::ws, e.text)) Refuse(line);
  } else if (e.kind == "stall") {
    if (!(in >> e.value) || e.value < 0) Refuse(line);
  } else if (e.kind != "quit") {
    Refuse(line);
  }
  if (!state.empty() && state != "down" && state != "up") Refuse(line);
  e.down = state == "down";
  Script().emplace(flip, e);
}

void ReadScript(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line, '\n')) {
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, ';')) ReadLine(part);
  }
}

__attribute__((constructor)) void Load() {
  if (const char* text = std::getenv("KESTAL_INPUT_EVENTS")) ReadScript(text);
  if (const char* file = std::getenv("KESTAL_INPUT_FILE")) {
    std::ifstream in(file);
    if (!in) Refuse(std::string("file ") + file);
    std::stringstream text;
    text << in.rdbuf();
    ReadScript(text.str());
  }
}

SDL_Joystick* Stick(int index, const Event& e) {
  if (index < 0 || index >= int(Joysticks().size()) || !Joysticks()[size_t(index)])
    Refuse(e.kind + " of joystick " + std::to_string(index));
  return Joysticks()[size_t(index)];
}

void Push(const Event& e) {
  if (e.kind == "key") {
    SDL_Event k{};
    k.type = e.down ? SDL_KEYDOWN : SDL_KEYUP;
    k.key.state = e.down ? SDL_PRESSED : SDL_RELEASED;
    k.key.keysym.scancode = e.scancode;
    k.key.keysym.sym = SDL_GetKeyFromScancode(e.scancode);
    SDL_PushEvent(&k);
  } else if (e.kind == "button") {
    SDL_JoystickSetVirtualButton(Stick(e.a, e), e.b, e.down ? SDL_PRESSED : SDL_RELEASED);
  } else if (e.kind == "axis") {
    SDL_JoystickSetVirtualAxis(Stick(e.a, e), e.b, Sint16(e.value));
  } else if (e.kind == "plug") {
    Attach(e.type, e.value, e.a, e.b);
  } else if (e.kind == "unplug") {
    Detach(Stick(e.a, e));
    Joysticks()[size_t(e.a)] = nullptr;
  } else if (e.kind == "text") {
    // One event holds at most 31 bytes; longer text comes in pieces.
    for (size_t at = 0; at < e.text.size(); at += 31) {
      SDL_Event t{};
      t.type = SDL_TEXTINPUT;
      e.text.copy(t.text.text, 31, at);
      SDL_PushEvent(&t);
    }
  } else if (e.kind == "stall") {
    SDL_Delay(Uint32(e.value));
  } else {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

}  // namespace

extern "C" void FlipScreen() {
  static long flips = 0;
  static auto next = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "FlipScreen"));
  next();
  const auto due = Script().equal_range(++flips);
  for (auto e = due.first; e != due.second; ++e) Push(e->second);
}
