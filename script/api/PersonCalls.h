// Natives of the common person shapes, for the person tables: the person's
// name first, then an int, a bool, a double or two doubles, in or out.
#pragma once

#include <string>
#include <vector>

#include "script/ScriptClass.h"
#include "script/api/MapCalls.h"

namespace kestal {

template <bool (MapEngine::*Get)(const std::string&, int&)>
void ksPersonInt(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  int value = 0;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Get)(name, value); })) c.ReturnInt(value);
}

template <bool (MapEngine::*Set)(const std::string&, int)>
void ksSetPersonInt(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const int value = c.Int(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(name, value); });
}

template <bool (MapEngine::*Get)(const std::string&, bool&)>
void ksPersonBool(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  bool value = false;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Get)(name, value); }))
    c.ReturnBool(value);
}

template <bool (MapEngine::*Set)(const std::string&, bool)>
void ksSetPersonBool(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const bool value = c.Bool(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(name, value); });
}

template <bool (MapEngine::*Get)(const std::string&, double&)>
void ksPersonDouble(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  double value = 0;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Get)(name, value); }))
    c.ReturnDouble(value);
}

template <bool (MapEngine::*Set)(const std::string&, double, double)>
void ksSetPersonDoubles(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0);
  const double a = c.Double(1), b = c.Double(2);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(name, a, b); });
}

}  // namespace kestal
