// Small readers shared by the Tiled readers: the files a map names, an
// element's custom properties, an object's class, and the outline of a Tiled
// shape (rectangle, polygon or polyline) as segments.
#pragma once

#include <tinyxml2.h>

#include <map>
#include <string>
#include <vector>

#include "formats/Tileset.h"

namespace kestal {

class IFileSystem;

// Where a Tiled file's own files are read from. Confined, a name that climbs
// out of the file system's root (the game) or is absolute is refused.
struct TiledFiles {
  IFileSystem& fs;
  bool confined = true;
};

// The path of name, written in the file at path, as the file system knows
// it: joined to path's directory and with "." and ".." steps resolved. False
// when the files are confined and the name leads outside.
bool ResolveTiledName(const TiledFiles& files, const std::string& path, const std::string& name,
                      std::string& out);

// Parses the XML file at path (at most 64 MB); false with a message.
bool LoadTiledXml(const TiledFiles& files, const std::string& path,
                  tinyxml2::XMLDocument& doc, std::string& error);

using Properties = std::map<std::string, std::string>;

// The <properties> of an element by name; a value may also be the element's text.
Properties ReadProperties(const tinyxml2::XMLElement* element);
std::string Get(const Properties& props, const char* key);
int GetInt(const Properties& props, const char* key, int fallback);
double GetDouble(const Properties& props, const char* key, double fallback);

// The object's class, or its type as older Tiled versions write it.
std::string ClassOf(const tinyxml2::XMLElement* object);

// The edges of a shape object moved by (dx, dy): a rectangle's four sides,
// a polygon's closed outline or a polyline's open one. Points and ellipses
// have no edges.
std::vector<Segment> ShapeSegments(const tinyxml2::XMLElement* object, int dx, int dy);

}  // namespace kestal
