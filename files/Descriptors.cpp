/*
 * Holds one process-wide callback and runs it when an opener reports that descriptors ran out.
 */
#include "files/Descriptors.h"

#include <cerrno>

namespace kestal {
namespace {

// Built on first use, so a static initializer elsewhere may already call it.
std::function<void()>& Relief() {
  static std::function<void()> relief;
  return relief;
}

bool g_relieving = false;

}  // namespace

void SetDescriptorRelief(std::function<void()> relief) { Relief() = std::move(relief); }

bool RelieveDescriptorShortage(int error) {
  if ((error != EMFILE && error != ENFILE) || !Relief() || g_relieving) return false;
  g_relieving = true;
  Relief()();
  g_relieving = false;
  return true;
}

}  // namespace kestal
