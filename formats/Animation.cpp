/*
 * Picks the animation reader by the name's ending alone, opens it and hands it over as an
 * IAnimation.
 */
#include "formats/Animation.h"

#include "formats/FlicAnimation.h"
#include "formats/MngAnimation.h"

namespace kestal {

namespace {
bool EndsWith(const std::string& name, const char* ending) {
  const std::string e(ending);
  // Case-sensitive, and something must precede the ending: ".mng" by itself does not match.
  return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
}
}  // namespace

std::unique_ptr<IAnimation> OpenAnimation(const std::string& name, IFileSystem& fs) {
  if (EndsWith(name, ".mng")) {
    auto mng = std::make_unique<MngAnimation>();
    // A failed open gives null; the other format is not tried.
    if (!mng->Open(name, fs)) return nullptr;
    return mng;
  }
  if (EndsWith(name, ".flic") || EndsWith(name, ".flc") || EndsWith(name, ".fli")) {
    auto flic = std::make_unique<FlicAnimation>();
    if (!flic->Open(name, fs)) return nullptr;
    return flic;
  }
  return nullptr;
}

}  // namespace kestal
