// The system resources: the font, window style and three arrow images named
// in system/system.ini, loaded once at start-up (any failure is fatal), and
// the drawable copies each game run makes of them. Also the system scripts
// directory, from which RequireSystemScript and EvaluateSystemScript read.
#pragma once

#include <memory>
#include <string>

#include "formats/FontFile.h"
#include "formats/WindowStyleFile.h"
#include "graphics/Image32.h"
#include "graphics/KFont.h"
#include "graphics/WindowStyle.h"
#include "platform/DriverInterface.h"

namespace kestal {

struct SystemObjects {
  FontModel font;
  WindowStyleModel window_style;
  Image32 arrow, up_arrow, down_arrow;
};

// Run with the base directory current; returns to it. Ends the process with
// the matching message when the system directory, its scripts directory,
// system.ini or any of the five resources is missing or unreadable.
void LoadSystemObjects();
const SystemObjects& GetSystemObjects();
// Absolute path of system/scripts, as recorded by LoadSystemObjects.
const std::string& SystemScriptsDirectory();

// The text of a system script (exact letter case of the name), cut at its
// first zero byte; false when it cannot be read.
bool GetSystemScriptText(const std::string& name, std::string& text);

// A game run's drawable copies, owned by its GameEngine.
struct GameSystemObjects {
  std::unique_ptr<KFONT> font;
  std::unique_ptr<WindowStyle> window_style;
  IMAGE arrow = nullptr, up_arrow = nullptr, down_arrow = nullptr;
};

// Needs the screen size set. Each failure is fatal.
void CreateGameSystemObjects(GameSystemObjects& objects);
void DestroyGameSystemObjects(GameSystemObjects& objects);

}  // namespace kestal
