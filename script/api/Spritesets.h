// Spriteset objects: the tree of plain script objects a script sees for a
// spriteset, and the conversion of such a tree back into a Spriteset. The
// person functions use both conversions too.
#pragma once

#include <jsapi.h>

namespace kestal {

class Call;
class IEngine;
class LoadedSpriteset;
class Spriteset;

// Builds the tree for spriteset. The object takes over one use of it (given
// back through IEngine::DestroySpriteset when the object is collected); on
// failure the use is given back at once and the result is null.
JSObject* WrapSpriteset(JSContext* cx, IEngine& engine, LoadedSpriteset* spriteset);

// Reads a tree (any objects with the right properties) into out. False after
// reporting the first problem as a script error.
bool SpritesetFromObject(Call& c, JS::HandleValue value, Spriteset& out);

}  // namespace kestal
