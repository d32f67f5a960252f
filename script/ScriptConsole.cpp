// The script side of the console: values as the console shows them and the
// lines typed into it, evaluated in the game's global scope.
#include "script/ScriptConsole.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/JSON.h>
#include <js/Object.h>

#include "script/ScriptHost.h"

namespace kestal {
namespace {

bool AppendJson(const char16_t* chars, uint32_t length, void* data) {
  auto* text = static_cast<std::string*>(data);
  for (uint32_t i = 0; i < length; ++i) *text += char(chars[i] & 0xFF);
  return true;
}

std::string Text(JSContext* cx, JS::HandleValue value) {
  JS::RootedString str(cx, JS::ToString(cx, value));
  JS::UniqueChars chars = str ? JS_EncodeStringToLatin1(cx, str) : nullptr;
  return chars ? chars.get() : std::string();
}

}  // namespace

// Plain objects and arrays as JSON, so their contents show; everything
// else (and what JSON cannot write) as its string.
std::string DescribeValue(JSContext* cx, JS::HandleValue value) {
  if (value.isObject()) {
    JS::RootedObject object(cx, &value.toObject());
    const JSClass* cls = JS::GetClass(object);
    bool is_array = false;
    JS::IsArrayObject(cx, object, &is_array);
    if (is_array || std::string(cls->name) == "Object") {
      std::string json;
      JS::RootedValue copy(cx, value);
      if (JS_Stringify(cx, &copy, nullptr, JS::NullHandleValue, AppendJson, &json) && !json.empty())
        return json;
      JS_ClearPendingException(cx);
    }
  }
  std::string text = Text(cx, value);
  JS_ClearPendingException(cx);
  return text;
}

std::string ScriptHost::EvaluateConsoleLine(const std::string& text, bool& failed) {
  failed = false;
  if (!cx_) return std::string();
  const std::string saved_error = error_;
  const bool saved_stop = stop_;
  error_.clear();
  stop_ = false;
  quiet_ = true;
  JS::RootedValue result(cx_);
  const bool ok = EvaluateNested(text, kConsoleFile, &result);
  quiet_ = false;
  if (ok) {
    std::string shown = DescribeValue(cx_, result);
    error_ = saved_error;
    stop_ = saved_stop;
    return shown;
  }
  if (error_.empty()) {  // Exit, RestartGame or ExecuteGame: the game stops
    stop_ = true;
    return std::string();
  }
  failed = true;
  std::string shown = error_;
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  error_ = saved_error;
  stop_ = saved_stop;
  return shown;
}

}  // namespace kestal
