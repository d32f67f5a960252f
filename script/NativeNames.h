// The script name of a native, from the binding tables: "LoadImage()" for a
// global function, "<class>.<method>()" for a method. Reads constant data
// only, so any thread may ask.
#pragma once

#include <jsapi.h>

#include <string>

namespace kestal {

std::string NativeName(JSNative native);

}  // namespace kestal
