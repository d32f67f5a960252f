// How the console shows a script value.
#pragma once

#include <jsapi.h>

#include <string>

namespace kestal {

std::string DescribeValue(JSContext* cx, JS::HandleValue value);

}  // namespace kestal
