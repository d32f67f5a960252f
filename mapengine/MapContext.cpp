/*
 * Keeps the text of the latest failure and provides the checks that write it. Each failing path
 * goes through Fail, whose constant false lets a caller report and return in one statement.
 */
#include "mapengine/MapContext.h"

#include "engine/IEngine.h"
#include "mapengine/RuntimeMap.h"

namespace kestal {

MapContext::MapContext(IEngine& engine, IFileSystem& fs)
    : engine(engine), fs(fs), stop_(engine.Stop()), map_(std::make_unique<RuntimeMap>()) {}

MapContext::~MapContext() = default;

bool MapContext::Fail(std::string text) {
  last_error_ = StopRequested() ? std::string() : std::move(text);
  whole_message_ = false;
  return false;
}

bool MapContext::FailWithMessage(std::string text) {
  Fail(std::move(text));
  // Set after the call because Fail resets it.
  whole_message_ = true;
  return false;
}

bool MapContext::NeedRunning(const char* function) {
  if (running) return true;
  return Fail(std::string(function) + "() called while map engine was not running");
}

bool MapContext::NeedLayer(const char* function, int layer) {
  // Tested first, so a bad index given while the engine is stopped reports the engine.
  if (!running) return Fail(std::string(function) + "() called while map engine isn't running");
  if (!map_->IsLayer(layer)) return Fail("Invalid layer index: " + std::to_string(layer));
  return true;
}

}  // namespace kestal
