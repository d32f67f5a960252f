/*
 * Turns the text of Tiled files into plain values: LoadTiledXml reads and parses a file, and the
 * other functions pick properties, classes and outlines out of the parsed elements.
 * ResolveTiledName works on strings alone and opens nothing, so its result still has to be opened
 * through the file system. Nothing is kept between calls.
 */
#include "formats/tiled/TiledXml.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "files/File.h"
#include "files/WholeFile.h"

namespace kestal {

using tinyxml2::XMLElement;

namespace {

constexpr int64_t kMaxXmlBytes = int64_t(64) << 20;

// A leading or doubled slash gives an empty step, which ResolveTiledName skips.
std::vector<std::string> Steps(const std::string& path) {
  std::vector<std::string> steps;
  std::stringstream stream(path);
  for (std::string step; std::getline(stream, step, '/');) steps.push_back(step);
  return steps;
}

}  // namespace

bool ResolveTiledName(const TiledFiles& files, const std::string& path, const std::string& name,
                      std::string& out) {
  if (name.empty() || (files.confined && (name[0] == '/' || path.empty() || path[0] == '/')))
    return false;
  const size_t slash = path.rfind('/');
  const std::string joined =
      name[0] == '/' || slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
  const bool absolute = joined[0] == '/';
  std::vector<std::string> kept;
  size_t climbs = 0;  // ".." steps above the start, kept only when not confined
  for (const std::string& step : Steps(joined)) {
    if (step.empty() || step == ".") continue;
    // The first climbs entries of kept are ".." steps that nothing can cancel, so only entries
    // after them are popped. From maps/town/a.tmx the name ../tiles/b.png pops town and gives
    // maps/tiles/b.png.
    if (step != "..") kept.push_back(step);
    else if (kept.size() > climbs) kept.pop_back();
    else if (files.confined) return false;
    else kept.push_back(step), ++climbs;
  }
  out = absolute ? "/" : "";
  for (size_t i = 0; i < kept.size(); ++i) out += (i ? "/" : "") + kept[i];
  return !kept.empty();
}

bool LoadTiledXml(const TiledFiles& files, const std::string& path, tinyxml2::XMLDocument& doc,
                  std::string& error) {
  std::unique_ptr<IFile> file = files.fs.Open(path, kFileRead);
  std::string bytes;
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  // The size is tested first, so an oversized file is not loaded.
  if (file->Size() > kMaxXmlBytes || !ReadWholeFile(*file, bytes)) {
    error = path + " is too large to read";
    return false;
  }
  if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
    error = "cannot parse " + path + ": " + doc.ErrorStr();
    return false;
  }
  return true;
}

Properties ReadProperties(const XMLElement* element) {
  Properties out;
  const XMLElement* list = element->FirstChildElement("properties");
  for (const XMLElement* p = list ? list->FirstChildElement("property") : nullptr; p;
       p = p->NextSiblingElement("property")) {
    const char* name = p->Attribute("name");
    const char* value = p->Attribute("value");
    if (!value) value = p->GetText();
    // A repeated name keeps its last value; a property without a name is dropped.
    if (name) out[name] = value ? value : "";
  }
  return out;
}

std::string Get(const Properties& props, const char* key) {
  auto it = props.find(key);
  return it == props.end() ? std::string() : it->second;
}

// The fallback serves only a missing or empty property: text that starts with no number gives 0,
// and "12px" gives 12.
int GetInt(const Properties& props, const char* key, int fallback) {
  const std::string text = Get(props, key);
  if (text.empty()) return fallback;
  return int(std::clamp<long>(std::strtol(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

double GetDouble(const Properties& props, const char* key, double fallback) {
  const std::string text = Get(props, key);
  return text.empty() ? fallback : std::atof(text.c_str());
}

std::string ClassOf(const XMLElement* object) {
  const char* c = object->Attribute("class");
  // An empty class counts as missing.
  if (!c || !*c) c = object->Attribute("type");
  return c ? c : "";
}

std::vector<Segment> ShapeSegments(const XMLElement* object, int dx, int dy) {
  if (object->FirstChildElement("point") || object->FirstChildElement("ellipse")) return {};
  const int x = dx + int(std::lround(object->DoubleAttribute("x"))),
            y = dy + int(std::lround(object->DoubleAttribute("y")));
  const XMLElement* shape = object->FirstChildElement("polygon");
  const bool closed = shape != nullptr;
  if (!shape) shape = object->FirstChildElement("polyline");
  std::vector<std::pair<int, int>> points;
  if (shape) {
    std::stringstream stream(shape->Attribute("points") ? shape->Attribute("points") : "");
    for (std::string pair; stream >> pair;) {
      double px = 0, py = 0;
      if (std::sscanf(pair.c_str(), "%lf,%lf", &px, &py) == 2)
        points.push_back({x + int(std::lround(px)), y + int(std::lround(py))});
    }
  } else {
    const int w = int(std::lround(object->DoubleAttribute("width"))),
              h = int(std::lround(object->DoubleAttribute("height")));
    // With only one side zero the rectangle stays and folds into a line.
    if (w == 0 && h == 0) return {};
    points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  }
  std::vector<Segment> out;
  // Three points make three edges when closed and two when open. With no points the subtraction
  // wraps round to a huge count, and the size test in the loop keeps it from being used.
  const size_t edges = closed || !shape ? points.size() : points.size() - 1;
  for (size_t i = 0; points.size() > 1 && i < edges; ++i) {
    const auto& a = points[i];
    // The remainder leads the last point back to the first, which only a closed outline reaches.
    const auto& b = points[(i + 1) % points.size()];
    out.push_back({a.first, a.second, b.first, b.second});
  }
  return out;
}

}  // namespace kestal
