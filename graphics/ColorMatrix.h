// A colour matrix: twelve signed integers, three rows of an offset followed by
// the factors taken from red, green and blue.
#pragma once

#include <cstdint>

namespace kestal {

struct ColorMatrix {
  enum Index : int {
    kRedOffset, kRedFromRed, kRedFromGreen, kRedFromBlue,
    kGreenOffset, kGreenFromRed, kGreenFromGreen, kGreenFromBlue,
    kBlueOffset, kBlueFromRed, kBlueFromGreen, kBlueFromBlue,
    kCount
  };
  int32_t k[kCount];
};

}  // namespace kestal
