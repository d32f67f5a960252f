// Helpers for the map engine's bindings. A native converts its arguments,
// then hands the engine call to WithMap, which reports a failure as
// "<Name>() failed" followed by the map engine's last error:
//
//   void ksGetLayerWidth(Call& c) {
//     if (!c.AtLeast(1)) return;
//     const int layer = c.Int(0);
//     int width = 0;
//     if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetLayerWidth(layer, width); }))
//       c.ReturnInt(width);
//   }
//
// After a stop request (Exit, Abort, RestartGame, ExecuteGame inside the map
// engine) a failure is not reported: the script ends as the request asked.
#pragma once

#include <string>
#include <type_traits>

#include "engine/IEngine.h"
#include "mapengine/MapEngine.h"
#include "script/Args.h"

namespace kestal {

// Reports "<headline>\n<the map engine's last error>"; nothing after a stop
// request, which ends the script by itself.
void ReportMapFailure(Call& c, const std::string& headline);

template <class F>
bool WithMap(Call& c, F operation) {
  MapEngine* map = c.engine().GetMapEngine();
  if (map && operation(*map)) return true;
  ReportMapFailure(c, c.Name() + "() failed");
  return false;
}

// Natives of the common shapes, for the tables: F() with no result (a void
// F never fails), a flag that never fails, or a text; F() and F(int) with an
// int result, F(int), F(string) and F(int, int) with none.
template <auto Op>
void ksMapDo(Call& c) {
  WithMap(c, [](MapEngine& m) {
    if constexpr (std::is_void_v<decltype((m.*Op)())>) {
      (m.*Op)();
      return true;
    } else {
      return (m.*Op)();
    }
  });
}

template <bool (MapEngine::*Is)() const>
void ksMapIs(Call& c) {
  MapEngine* map = c.engine().GetMapEngine();
  c.ReturnBool(map && (map->*Is)());
}

template <bool (MapEngine::*Get)(std::string&)>
void ksMapText(Call& c) {
  std::string text;
  if (WithMap(c, [&](MapEngine& m) { return (m.*Get)(text); })) c.ReturnString(text);
}

template <bool (MapEngine::*Get)(int&)>
void ksMapInt(Call& c) {
  int value = 0;
  if (WithMap(c, [&](MapEngine& m) { return (m.*Get)(value); })) c.ReturnInt(value);
}

template <bool (MapEngine::*Get)(int, int&)>
void ksMapIntOf(Call& c) {
  if (!c.AtLeast(1)) return;
  const int index = c.Int(0);
  int value = 0;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Get)(index, value); }))
    c.ReturnInt(value);
}

template <bool (MapEngine::*Set)(int)>
void ksMapOfInt(Call& c) {
  if (!c.AtLeast(1)) return;
  const int value = c.Int(0);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(value); });
}

template <bool (MapEngine::*Set)(const std::string&)>
void ksMapOfText(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string text = c.String(0);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(text); });
}

template <bool (MapEngine::*Set)(int, int)>
void ksMapSetInt(Call& c) {
  if (!c.AtLeast(2)) return;
  const int index = c.Int(0), value = c.Int(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(index, value); });
}

}  // namespace kestal
