// The script-facing obstruction settings and queries of a person. The tests
// read the map most recently opened, so they work while the map engine is
// not running.
#include "mapengine/MapEngine.h"

namespace kestal {

// Reads or writes one person's obstruction settings, or puts a question to obstruction_, in a
// callback handed to WithPerson(), whose result is returned. Output arguments are assigned only
// inside the callback. The settings stored here take effect at the next test, which reads them
// from the person.
bool MapEngine::IgnorePersonObstructions(const std::string& name, bool ignore) {
  return WithPerson(name, [&](Person& p) { p.ignore_person_obstructions = ignore; });
}

bool MapEngine::IsIgnoringPersonObstructions(const std::string& name, bool& ignoring) {
  return WithPerson(name, [&](Person& p) { ignoring = p.ignore_person_obstructions; });
}

bool MapEngine::IgnoreTileObstructions(const std::string& name, bool ignore) {
  return WithPerson(name, [&](Person& p) { p.ignore_tile_obstructions = ignore; });
}

bool MapEngine::IsIgnoringTileObstructions(const std::string& name, bool& ignoring) {
  return WithPerson(name, [&](Person& p) { ignoring = p.ignore_tile_obstructions; });
}

bool MapEngine::GetPersonIgnoreList(const std::string& name, std::vector<std::string>& names) {
  return WithPerson(name, [&](Person& p) { names = p.ignore_list; });
}

// Replaces the whole list. Names are compared when a test runs, so they need not belong to an
// existing person yet.
bool MapEngine::SetPersonIgnoreList(const std::string& name, std::vector<std::string> names) {
  return WithPerson(name, [&](Person& p) { p.ignore_list = std::move(names); });
}

// Skips the layer's own segments and the person's ignore-tiles flag, so it can report a tile where
// IsPersonObstructed() gives false.
bool MapEngine::GetObstructingTile(const std::string& name, int x, int y, int& tile) {
  return WithPerson(name, [&](Person& p) { tile = obstruction_.ObstructingTile(p, x, y); });
}

// The ignore list and followers still count here, but the ignore-persons flag does not.
bool MapEngine::GetObstructingPerson(const std::string& name, int x, int y,
                                     std::string& obstructing) {
  return WithPerson(name, [&](Person& p) {
    const Person* q = obstruction_.ObstructingPerson(p, x, y);
    obstructing = q ? q->name() : std::string();
  });
}

bool MapEngine::IsPersonObstructed(const std::string& name, int x, int y, bool& obstructed) {
  return WithPerson(name, [&](Person& p) { obstructed = obstruction_.IsObstructed(p, x, y); });
}

}  // namespace kestal
