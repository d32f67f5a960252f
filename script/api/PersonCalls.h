// Natives of the common person shapes, for the person tables: the person's
// name first, then one value to set or to read back (an int, a double, a
// boolean, a text or a colour), or two doubles to set.
//
//   {"GetPersonX", Native<ksPersonGet<int, &MapEngine::GetPersonX>>, 1},
//   {"SetPersonX", Native<ksPersonSet<int, &MapEngine::SetPersonX>>, 2},
#pragma once

#include <string>
#include <type_traits>

#include "script/api/MapCalls.h"

namespace kestal {
namespace person_calls {

inline void Return(Call& c, int value) { c.ReturnInt(value); }
inline void Return(Call& c, double value) { c.ReturnDouble(value); }
inline void Return(Call& c, bool value) { c.ReturnBool(value); }
inline void Return(Call& c, const std::string& value) { c.ReturnString(value); }

template <class T>
T Arg(Call& c, unsigned i);
template <>
inline int Arg<int>(Call& c, unsigned i) {
  return c.Int(i);
}
template <>
inline double Arg<double>(Call& c, unsigned i) {
  return c.Double(i);
}
template <>
inline bool Arg<bool>(Call& c, unsigned i) {
  return c.Bool(i);
}
template <>
inline std::string Arg<std::string>(Call& c, unsigned i) {
  return c.String(i);
}
template <>
inline RGBA Arg<RGBA>(Call& c, unsigned i) {
  return c.Color(i);
}

}  // namespace person_calls

template <class T, bool (MapEngine::*Get)(const std::string&, T&)>
void ksPersonGet(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  T value{};
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Get)(name, value); }))
    person_calls::Return(c, value);
}

template <class T, bool (MapEngine::*Set)(const std::string&, T)>
void ksPersonSet(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const std::decay_t<T> value = person_calls::Arg<std::decay_t<T>>(c, 1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(name, value); });
}

template <bool (MapEngine::*Set)(const std::string&, double, double)>
void ksSetPersonDoubles(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0);
  const double a = c.Double(1), b = c.Double(2);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(name, a, b); });
}

}  // namespace kestal
