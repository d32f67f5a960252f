/*
 * Reads the parts of Tiled's XML that the converters have in common. Custom properties are first
 * copied into a map of strings, and the getters then look values up there and convert them on
 * demand, using a fallback for what is absent. Shapes are reduced to a list of corner points in
 * whole pixels, which is then joined into segments, so rectangles, polygons and polylines share
 * one final loop.
 */
#include "tools/tiled/TiledXml.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace kestal {

using tinyxml2::XMLElement;

// An element without properties gives an empty map. A property without a name is skipped, one with
// neither value nor text is stored as empty, and a repeated name keeps the last value.
Properties ReadProperties(const XMLElement* element) {
  Properties out;
  const XMLElement* list = element->FirstChildElement("properties");
  for (const XMLElement* p = list ? list->FirstChildElement("property") : nullptr; p;
       p = p->NextSiblingElement("property")) {
    const char* name = p->Attribute("name");
    const char* value = p->Attribute("value");
    if (!value) value = p->GetText();
    if (name) out[name] = value ? value : "";
  }
  return out;
}

// A missing key and an empty value look the same to callers.
std::string Get(const Properties& props, const char* key) {
  auto it = props.find(key);
  return it == props.end() ? std::string() : it->second;
}

// The fallback covers a missing or empty value only; text that is not a number gives 0 through
// atoi.
int GetInt(const Properties& props, const char* key, int fallback) {
  const std::string text = Get(props, key);
  return text.empty() ? fallback : std::atoi(text.c_str());
}

double GetDouble(const Properties& props, const char* key, double fallback) {
  const std::string text = Get(props, key);
  return text.empty() ? fallback : std::atof(text.c_str());
}

// An empty class attribute also falls through to type.
std::string ClassOf(const XMLElement* object) {
  const char* c = object->Attribute("class");
  if (!c || !*c) c = object->Attribute("type");
  return c ? c : "";
}

std::vector<Segment> ShapeSegments(const XMLElement* object, int dx, int dy) {
  if (object->FirstChildElement("point") || object->FirstChildElement("ellipse")) return {};
  // The origin and each point are rounded separately and then added, so x 10.6 with a point at 4.6
  // gives 11 + 5 = 16.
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
    // An object with no size has no edges; one with just a width or a height still passes and
    // gives a flattened rectangle.
    if (w == 0 && h == 0) return {};
    points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  }
  std::vector<Segment> out;
  // A closed shape has as many edges as points, and a polyline one fewer: four points give 4 or 3.
  // For a polyline without points the subtraction wraps round, but the loop's test for more than
  // one point stops it.
  const size_t edges = closed || !shape ? points.size() : points.size() - 1;
  for (size_t i = 0; points.size() > 1 && i < edges; ++i) {
    const auto& a = points[i];
    // The remainder brings the last edge of a closed shape back to the first point.
    const auto& b = points[(i + 1) % points.size()];
    out.push_back({a.first, a.second, b.first, b.second});
  }
  return out;
}

}  // namespace kestal
