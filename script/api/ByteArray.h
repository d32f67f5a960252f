// Byte array objects, shared by raw files and sockets.
#pragma once

#include <cstdint>
#include <vector>

#include <jsapi.h>

namespace kestal {

// A new byte array object holding bytes; null when it cannot be made.
JSObject* CreateByteArrayObject(JSContext* cx, std::vector<uint8_t> bytes);

}  // namespace kestal
