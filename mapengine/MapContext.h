// What the parts of the map engine share: the game's services, the map most
// recently opened, whether the engine runs, the count of map opens, the
// frame schedule with its throttle and the exit request, the last error and
// the one way to run a script. MapEngine owns it and gives it to each part.
//
// Failures: a script-facing operation returns success and on failure leaves
// its text as the last error (Fail); the script function that called it
// reports "<Name>() failed", a line feed and the text, unless the text was
// left as the whole message (FailWithMessage). After a stop request the text
// stays empty: the script ends as the request asked, with nothing added.
#pragma once

#include <memory>
#include <string>

#include "engine/FramePacer.h"
#include "engine/IEngine.h"
#include "mapengine/ScriptRunner.h"

namespace kestal {

class IEngine;
class IFileSystem;
class RuntimeMap;

class MapContext {
 public:
  MapContext(IEngine& engine, IFileSystem& fs);
  ~MapContext();
  MapContext(const MapContext&) = delete;
  MapContext& operator=(const MapContext&) = delete;

  IEngine& engine;
  IFileSystem& fs;
  RuntimeMap& map() { return *map_; }
  const RuntimeMap& map() const { return *map_; }

  bool running = false;
  // Counts map opens and closes: a step that ran scripts over the map's
  // lists sees from it that a script changed the map under it.
  unsigned opened = 0;
  // Milliseconds x fps in 64 bits, at most ten renders skipped in a row.
  FramePacer schedule{10};
  bool throttle = true;         // F1 switches it
  bool exit_requested = false;  // the loop ends after the frame under way
  ScriptRunner scripts{*this};

  bool StopRequested() const { return stop_.Requested(); }
  // Always false, so an operation can end with return Fail(...).
  bool Fail(std::string text);
  bool FailWithMessage(std::string text);
  const std::string& LastError() const { return last_error_; }
  bool LastErrorIsMessage() const { return whole_message_; }
  void ClearLastError() { Fail(std::string()); }

  // The shared first checks: "<function>() called while map engine was not
  // running"; a layer check says "isn't running", then "Invalid layer
  // index: <layer>".
  bool NeedRunning(const char* function);
  bool NeedLayer(const char* function, int layer);

 private:
  const StopRequest& stop_;  // the game's services'
  std::unique_ptr<RuntimeMap> map_;
  std::string last_error_;
  bool whole_message_ = false;
};

}  // namespace kestal
