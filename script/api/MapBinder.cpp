/*
 * Holds the untemplated part of the map bindings: the templates in the header call it to report
 * failures and to return colours and string lists.
 */
#include "script/api/MapBinder.h"

#include "script/Records.h"
#include "script/ScriptClass.h"

namespace kestal {

void ReportMapFailure(Call& c, const std::string& headline) {
  if (c.engine().Stop().Requested()) return;
  const MapEngine* map = c.engine().GetMapEngine();
  const std::string text = map ? map->LastError() : std::string();
  // Without a map engine the text is empty, and the error is the headline and a line feed.
  c.Error(map && map->LastErrorIsMessage() ? text : headline + "\n" + text);
}

void MapResult<RGBA>::Return(Call& c, RGBA color) { c.ReturnObject(WrapColor(c.cx, color)); }

void MapResult<std::vector<std::string>>::Return(Call& c, const std::vector<std::string>& texts) {
  c.ReturnObject(NewStringArray(c.cx, texts));
}

}  // namespace kestal
