// The window settings of the drivers that show the screen in a window
// (standard32.ini, kestal_gl.ini), read from the ini file beside the driver.
#pragma once

#include <string>

namespace kestal::driver {

struct Settings {
  int scale = 2;           // window pixels per screen pixel, 1..8
  bool fullscreen = false; // desktop full screen at start
  bool filter = false;     // linear filtering when scaling, else nearest
  bool vsync = true;       // wait for the display's refresh on flip
};

// Reads key=value lines (section headers and ';' or '#' comments ignored).
// A missing file or key keeps the default; a bad value keeps it too.
Settings LoadSettings(const std::string& path);

// The directory holding this driver's shared library, ending in '/'.
std::string DriverDirectory();

}  // namespace kestal::driver
