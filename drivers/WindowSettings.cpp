/*
 * Reads the drivers' window settings from a key=value text file and finds the directory the driver
 * library was loaded from. Parsing is lenient: a line or value it cannot use leaves the setting as
 * it was, so the defaults in Settings survive a missing or partly wrong file.
 */
#include "drivers/WindowSettings.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace kestal::driver {
namespace {

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::string Lower(std::string s) {
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool ParseBool(const std::string& v, bool fallback) {
  const std::string s = Lower(v);
  if (s == "true" || s == "yes" || s == "on" || s == "1") return true;
  if (s == "false" || s == "no" || s == "off" || s == "0") return false;
  return fallback;
}

}  // namespace

Settings LoadSettings(const std::string& path) {
  Settings s;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    // Section headings are skipped like comments, so a key counts the same under any heading, and
    // the last valid value wins.
    if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Lower(Trim(line.substr(0, eq))), value = Trim(line.substr(eq + 1));
    if (key == "scale") {
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      // The whole value must be a number from 1 to 8: "2x", "9" and an empty value all keep the
      // previous scale.
      if (end != value.c_str() && *end == '\0' && n >= 1 && n <= 8) s.scale = int(n);
    } else if (key == "fullscreen") {
      s.fullscreen = ParseBool(value, s.fullscreen);
    } else if (key == "filter") {
      const std::string f = Lower(value);
      if (f == "linear") s.filter = true;
      else if (f == "nearest") s.filter = false;
    } else if (key == "vsync") {
      s.vsync = ParseBool(value, s.vsync);
    }
  }
  return s;
}

namespace {

// Resolved when the library is loaded, since the engine may change its
// current directory later and the loader's path can be relative.
std::string ResolveDriverDirectory() {
  Dl_info info{};
  // Looks up this function's own address, which yields the file of the library containing it
  // rather than the main program's.
  if (!dladdr(reinterpret_cast<void*>(&ResolveDriverDirectory), &info) || !info.dli_fname)
    return "";
  char* real = realpath(info.dli_fname, nullptr);
  const std::string path = real ? real : info.dli_fname;
  free(real);
  const size_t slash = path.rfind('/');
  // Keeps the trailing slash so a file name can be appended directly: "/a/b/x.so" gives "/a/b/".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const std::string g_directory = ResolveDriverDirectory();

}  // namespace

std::string DriverDirectory() { return g_directory; }

}  // namespace kestal::driver
