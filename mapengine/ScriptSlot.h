// An owned compiled script: the slot gives its script back (Release) when it
// is refilled, emptied or destroyed, so no owner writes a destroy of its own.
// A script that is running holds a reference of its own and survives its
// slot being refilled from inside it.
#pragma once

#include <utility>

#include "engine/IScriptHost.h"

namespace kestal {

class ScriptSlot {
 public:
  ScriptSlot() = default;
  ~ScriptSlot() { Reset(); }
  ScriptSlot(ScriptSlot&& other) noexcept : script_(std::exchange(other.script_, nullptr)) {}
  ScriptSlot& operator=(ScriptSlot&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.script_, nullptr));
    return *this;
  }
  ScriptSlot(const ScriptSlot&) = delete;
  ScriptSlot& operator=(const ScriptSlot&) = delete;

  CompiledScript* get() const { return script_; }
  explicit operator bool() const { return script_ != nullptr; }
  bool Running() const { return script_ && script_->IsRunning(); }

  // Takes over script (null: empties the slot), giving back the old one.
  void Reset(CompiledScript* script = nullptr) {
    if (CompiledScript* old = std::exchange(script_, script)) old->Release();
  }

 private:
  CompiledScript* script_ = nullptr;
};

}  // namespace kestal
