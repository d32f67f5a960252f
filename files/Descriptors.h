// Running out of file descriptors. The files and sockets a script dropped
// keep their descriptors until the garbage collector finalizes them, so a
// script that never closes what it opens can use them all up before any
// collection runs. An opener that fails for want of descriptors (EMFILE,
// ENFILE) asks for relief (the script host collects garbage, which closes
// what was dropped) and tries once more.
#pragma once

#include <functional>

namespace kestal {

// The relief to run; an empty function removes it.
void SetDescriptorRelief(std::function<void()> relief);

// For an opener that failed with error (an errno value): true when it was a
// lack of descriptors and relief ran, so one more try may succeed. Relief
// never runs inside itself (a finalizer that opens a file while relief
// collects).
bool RelieveDescriptorShortage(int error);

}  // namespace kestal
