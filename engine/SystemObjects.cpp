/*
 * Loads the shared system resources once into g_system as plain models and images, then builds
 * driver-side copies of them for each game run. LoadSystemObjects has to run first, since
 * CreateGameSystemObjects and GetSystemScriptText both rely on what it stored.
 * DestroyGameSystemObjects releases one run's copies and leaves g_system untouched, so the next
 * run can build its own.
 */
#include "engine/SystemObjects.h"

#include "files/ConfigFile.h"
#include "files/DefaultFileSystem.h"
#include "files/Directory.h"
#include "files/WholeFile.h"
#include "graphics/ImageFile.h"
#include "platform/VideoDriver.h"
#include "platform/Window.h"

namespace kestal {
namespace {

SystemObjects g_system;
std::string g_scripts_directory;

void LoadImageOrDie(Image32& image, const std::string& name, const char* what) {
  if (!LoadImageFile(image, name, DiskFileSystem()))
    FatalError(std::string("Error: Could not load system ") + what + ": '" + name + "'");
}

IMAGE MakeImageOrDie(const Image32& image, const char* what) {
  IMAGE made = CreateDriverImage(image);
  if (!made) FatalError(std::string("Could not create system ") + what);
  return made;
}

}  // namespace

void LoadSystemObjects() {
  if (!EnterDirectory("system")) FatalError("System directory not found");
  if (!EnterDirectory("scripts")) FatalError("System scripts directory not found");
  // Recorded as a full path so that GetSystemScriptText can enter it later from whichever
  // directory is current.
  g_scripts_directory = GetCurrentDirectoryPath();
  LeaveDirectory();

  ConfigFile ini;
  if (!ini.Load("system.ini", &DiskFileSystem())) FatalError("Unable to open system.ini");
  // The empty section holds keys written before any [header]. A missing key yields "unknown",
  // which is then tried as a file name, so a failure message shows that word.
  const std::string font = ini.ReadString("", "Font", "unknown");
  const std::string style = ini.ReadString("", "WindowStyle", "unknown");
  const std::string arrow = ini.ReadString("", "Arrow", "unknown");
  const std::string up = ini.ReadString("", "UpArrow", "unknown");
  const std::string down = ini.ReadString("", "DownArrow", "unknown");

  if (!ReadFontFile(font, DiskFileSystem(), g_system.font))
    FatalError("Error: Could not load system font: '" + font + "'");
  if (!ReadWindowStyleFile(style, DiskFileSystem(), g_system.window_style))
    FatalError("Error: Could not load system window style: '" + style + "'");
  LoadImageOrDie(g_system.arrow, arrow, "arrow");
  LoadImageOrDie(g_system.up_arrow, up, "up arrow");
  LoadImageOrDie(g_system.down_arrow, down, "down arrow");
  LeaveDirectory();
}

const SystemObjects& GetSystemObjects() { return g_system; }
const std::string& SystemScriptsDirectory() { return g_scripts_directory; }

bool GetSystemScriptText(const std::string& name, std::string& text) {
  if (!EnterDirectory(g_scripts_directory)) return false;
  std::unique_ptr<IFile> file = DiskFileSystem().Open(name, kFileRead);
  if (!file) {
    // Each successful EnterDirectory needs its LeaveDirectory, so this early return restores the
    // directory too.
    LeaveDirectory();
    return false;
  }
  std::string data;
  const bool read = ReadWholeFile(*file, data);
  file.reset();
  LeaveDirectory();
  if (!read) return false;
  // A script holding the bytes a, b, 0, c comes back as "ab". The caller's text is assigned only
  // on success, so a failed read leaves it alone.
  const size_t zero = data.find('\0');
  if (zero != std::string::npos) data.resize(zero);
  text = std::move(data);
  return true;
}

void CreateGameSystemObjects(GameSystemObjects& objects) {
  objects.font = std::make_unique<KFONT>();
  if (!objects.font->create(g_system.font)) FatalError("Could not create system font");
  objects.window_style = std::make_unique<WindowStyle>();
  objects.window_style->create(g_system.window_style);
  if (!objects.window_style->complete()) FatalError("Could not create system window style");
  objects.arrow = MakeImageOrDie(g_system.arrow, "arrow");
  objects.up_arrow = MakeImageOrDie(g_system.up_arrow, "up arrow");
  objects.down_arrow = MakeImageOrDie(g_system.down_arrow, "down arrow");
}

void DestroyGameSystemObjects(GameSystemObjects& objects) {
  objects.font.reset();
  objects.window_style.reset();
  for (IMAGE* image : {&objects.arrow, &objects.up_arrow, &objects.down_arrow}) {
    // The driver may not supply DestroyImage, so it is tested before the call. Clearing the handle
    // makes a second call skip images already destroyed.
    if (*image && Video().DestroyImage) Video().DestroyImage(*image);
    *image = nullptr;
  }
}

}  // namespace kestal
