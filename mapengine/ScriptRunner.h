// The one way the map engine runs a script.
//
// Once the game has asked to stop, nothing runs and every run fails (a
// script that asks for it fails too), so each caller unwinds as the same
// call would at top level. While a person's or a zone's script runs,
// GetCurrentPerson or GetCurrentZone answers it; nested runs see their own,
// and the other one stays as it was. A run that fails leaves its failure
// text followed by the script's error as the last error. A run that returns
// restarts the frame schedule as its pacing asks, so time lost inside a long
// script is not chased afterwards.
#pragma once

#include <string>

#include "mapengine/ScriptSlot.h"

namespace kestal {

class MapContext;

enum class Pacing {
  kKeep,      // the schedule goes on
  kIfBehind,  // restarted when the next frame is due already
  kRestart,   // restarted
};

// Whose script a run is: nobody's, a person's (by name) or a zone's.
struct Whose {
  const std::string* person = nullptr;
  int zone = -1;
};
inline Whose PersonScript(const std::string& name) { return {&name, -1}; }
inline Whose ZoneScript(int zone) { return {nullptr, zone}; }

class ScriptRunner {
 public:
  explicit ScriptRunner(MapContext& context) : context_(context) {}

  // Runs script; none (an empty slot) has nothing to run and succeeds.
  bool Run(CompiledScript* script, const std::string& failure, Pacing pacing = Pacing::kKeep,
           Whose whose = {});
  // Compiles text and runs it once as Run does; a compile error fails the
  // same way.
  bool RunText(const std::string& text, const std::string& failure, Pacing pacing = Pacing::kKeep,
               Whose whose = {});

  // Fills slot with text compiled. The old script goes first, so a failed
  // compile leaves none; false with the compiler's error in error.
  bool Compile(ScriptSlot& slot, const std::string& text, std::string& error);
  // The same, except that an empty text needs no script: the slot stays empty.
  bool CompileOptional(ScriptSlot& slot, const std::string& text, std::string& error);

  const std::string& CurrentPerson() const { return current_person_; }  // empty: none
  int CurrentZone() const { return current_zone_; }                     // -1: none

 private:
  bool Execute(CompiledScript* script, std::string& error, Whose whose);

  MapContext& context_;
  std::string current_person_;
  int current_zone_ = -1;
};

}  // namespace kestal
