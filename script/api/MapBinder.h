// The map engine's bindings. A table entry names the engine operation; its
// native converts the script's arguments, calls the operation on the part of
// the map engine that has it, and returns the result, all as the
// operation's signature says:
//
//   MapFunction<&Persons::GetPersonX>("GetPersonX", "name", "Returns ..."),
//
// - The parameters taken by value or by const reference are the script's
//   arguments, converted first to last by MapArgument; how many they are is
//   the count the call requires and the count the function declares.
// - A last parameter taken by non-const reference is the result, returned by
//   MapResult.
// - An operation that returns bool reports success; a void one never fails.
//   A const one without a result parameter is a query that never fails: what
//   it returns is the result.
// A binding file adds the conversions of its own types by specialising
// MapArgument and MapResult before its table.
//
// One way for a map failure to become a script error (ReportMapFailure):
// "<headline>", a line feed and the map engine's last error, where the
// headline is "<Name>() failed"; or the last error alone when the engine
// left it as the whole message. After a stop request nothing is reported:
// the native fails and the script ends as the request asked.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/IEngine.h"
#include "mapengine/MapEngine.h"
#include "script/Args.h"

namespace kestal {

class Image32;

void ReportMapFailure(Call& c, const std::string& headline);

// The conversion of argument i to a parameter of type T: Get converts (and
// does nothing once an earlier argument failed), Pass hands the value on. A
// conversion of a binding's own that fails says so (Call::Refuse).
template <class T>
struct MapArgument;

template <class T, T (Call::*Convert)(unsigned)>
struct PlainArgument {
  static T Get(Call& c, unsigned i) { return (c.*Convert)(i); }
  static const T& Pass(const T& value) { return value; }
};
template <>
struct MapArgument<int> : PlainArgument<int, &Call::Int> {};
template <>
struct MapArgument<double> : PlainArgument<double, &Call::Double> {};
template <>
struct MapArgument<bool> : PlainArgument<bool, &Call::Bool> {};
template <>
struct MapArgument<std::string> : PlainArgument<std::string, &Call::String> {};
template <>
struct MapArgument<RGBA> : PlainArgument<RGBA, &Call::Color> {};
template <>
struct MapArgument<IMAGE> : PlainArgument<IMAGE, &Call::Image> {};
template <>
struct MapArgument<Image32> {  // a surface
  static Image32* Get(Call& c, unsigned i) { return c.Surface(i); }
  static const Image32& Pass(Image32* surface) { return *surface; }
};

// The result of type T.
template <class T>
struct MapResult;
template <>
struct MapResult<int> {
  static void Return(Call& c, int value) { c.ReturnInt(value); }
};
template <>
struct MapResult<double> {
  static void Return(Call& c, double value) { c.ReturnDouble(value); }
};
template <>
struct MapResult<bool> {
  static void Return(Call& c, bool value) { c.ReturnBool(value); }
};
template <>
struct MapResult<std::string> {
  static void Return(Call& c, const std::string& value) { c.ReturnString(value); }
};
template <>
struct MapResult<RGBA> {
  static void Return(Call& c, RGBA color);  // a new Color object
};
template <>
struct MapResult<std::vector<std::string>> {
  static void Return(Call& c, const std::vector<std::string>& texts);  // an array
};

namespace map_binding {

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <class T>
constexpr bool kIsResult =
    std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;

template <class... P>
struct Last {
  using type = void;
};
template <class T>
struct Last<T> {
  using type = T;
};
template <class T, class... P>
struct Last<T, P...> : Last<P...> {};

template <class... P>
struct Parameters {
  static constexpr bool kHasResult = kIsResult<typename Last<P...>::type>;
  static constexpr size_t kInputs = sizeof...(P) - (kHasResult ? 1 : 0);
  template <size_t I>
  using Input = Bare<std::tuple_element_t<I, std::tuple<P...>>>;
  using Result = Bare<typename Last<P...>::type>;
};

template <class Op>
struct Signature;
template <class R, class Room, class... P>
struct Signature<R (Room::*)(P...)> : Parameters<P...> {
  using Returns = R;
  using Part = Room;
  static constexpr bool kQuery = false;
};
template <class R, class Room, class... P>
struct Signature<R (Room::*)(P...) const> : Parameters<P...> {
  using Returns = R;
  using Part = Room;
  static constexpr bool kQuery = !Parameters<P...>::kHasResult;
};

// The map engine's part that has the operation.
template <class Room>
Room& PartOf(MapEngine& map) {
  if constexpr (std::is_same_v<Room, MapEngine>) return map;
  if constexpr (std::is_same_v<Room, Persons>) return map.persons();
  if constexpr (std::is_same_v<Room, ZonesAndTriggers>) return map.zones();
  if constexpr (std::is_same_v<Room, Hooks>) return map.hooks();
  if constexpr (std::is_same_v<Room, MapInput>) return map.input();
  if constexpr (std::is_same_v<Room, MapLayers>) return map.layers();
  if constexpr (std::is_same_v<Room, Camera>) return map.camera();
  if constexpr (std::is_same_v<Room, MapScripts>) return map.scripts();
}

// Calls Op with the converted arguments, reports its failure and returns
// its result.
template <auto Op, class S = Signature<decltype(Op)>, size_t... I, class... Held>
void Finish(Call& c, std::index_sequence<I...>, Held&... held) {
  if (!c.ok()) return;  // a conversion failed
  MapEngine* map = c.engine().GetMapEngine();
  if (!map) return ReportMapFailure(c, c.Name() + "() failed");
  auto& part = PartOf<typename S::Part>(*map);
  auto call = [&](auto&... result) {
    return (part.*Op)(MapArgument<typename S::template Input<I>>::Pass(held)..., result...);
  };
  if constexpr (S::kHasResult) {
    typename S::Result result{};
    if (call(result))
      MapResult<typename S::Result>::Return(c, std::move(result));
    else
      ReportMapFailure(c, c.Name() + "() failed");
  } else if constexpr (std::is_void_v<typename S::Returns>) {
    call();
  } else if constexpr (S::kQuery) {
    MapResult<Bare<typename S::Returns>>::Return(c, call());
  } else if (!call()) {
    ReportMapFailure(c, c.Name() + "() failed");
  }
}

// Converts the arguments from I on, first to last, each into a value of its
// own, then finishes.
template <auto Op, size_t I, class S = Signature<decltype(Op)>, class... Held>
void Convert(Call& c, Held&... held) {
  if constexpr (I == S::kInputs) {
    Finish<Op>(c, std::make_index_sequence<S::kInputs>{}, held...);
  } else {
    auto value = MapArgument<typename S::template Input<I>>::Get(c, I);
    Convert<Op, I + 1>(c, held..., value);
  }
}

template <auto Op>
void Native(Call& c) {
  if (c.AtLeast(unsigned(Signature<decltype(Op)>::kInputs))) Convert<Op, 0>(c);
}

}  // namespace map_binding

// The table entry of a function bound to Op.
template <auto Op>
constexpr NativeSpec MapFunction(const char* name, const char* arguments, const char* summary) {
  return {name, Native<map_binding::Native<Op>>,
          unsigned(map_binding::Signature<decltype(Op)>::kInputs), arguments, summary};
}

// For a native that converts its arguments itself: Op with args on the map
// engine's part, its failure reported as a bound function's.
template <auto Op, class... A>
bool MapCall(Call& c, A&&... args) {
  MapEngine* map = c.engine().GetMapEngine();
  using Part = typename map_binding::Signature<decltype(Op)>::Part;
  if (map && (map_binding::PartOf<Part>(*map).*Op)(std::forward<A>(args)...)) return true;
  ReportMapFailure(c, c.Name() + "() failed");
  return false;
}

}  // namespace kestal
