// Screen drawing primitives: each goes straight to the video driver's back
// buffer, clipped to its clipping rectangle. While a frame is being skipped
// they return at once, before converting their arguments.
#include "platform/VideoDriver.h"
#include "script/Args.h"
#include "script/api/Groups.h"

namespace kestal {
namespace {

void ksPoint(Call& c) {
  if (!c.AtLeast(3) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1);
  const RGBA color = c.Color(2);
  if (c.ok()) Video().DrawPoint(x, y, color);
}

void ksLine(Call& c) {
  if (!c.AtLeast(5) || c.SkipFrame()) return;
  int x[2], y[2];
  x[0] = c.Int(0), y[0] = c.Int(1), x[1] = c.Int(2), y[1] = c.Int(3);
  const RGBA color = c.Color(4);
  if (c.ok()) Video().DrawLine(x, y, color);
}

void ksGradientLine(Call& c) {
  if (!c.AtLeast(6) || c.SkipFrame()) return;
  int x[2], y[2];
  x[0] = c.Int(0), y[0] = c.Int(1), x[1] = c.Int(2), y[1] = c.Int(3);
  RGBA colors[2];
  colors[0] = c.Color(4), colors[1] = c.Color(5);
  if (c.ok()) Video().DrawGradientLine(x, y, colors);
}

void ksTriangle(Call& c) {
  if (!c.AtLeast(7) || c.SkipFrame()) return;
  int x[3], y[3];
  for (int i = 0; i < 3; i++) x[i] = c.Int(2 * i), y[i] = c.Int(2 * i + 1);
  const RGBA color = c.Color(6);
  if (c.ok()) Video().DrawTriangle(x, y, color);
}

void ksGradientTriangle(Call& c) {
  if (!c.AtLeast(9) || c.SkipFrame()) return;
  int x[3], y[3];
  for (int i = 0; i < 3; i++) x[i] = c.Int(2 * i), y[i] = c.Int(2 * i + 1);
  RGBA colors[3];
  for (int i = 0; i < 3; i++) colors[i] = c.Color(6 + i);
  if (c.ok()) Video().DrawGradientTriangle(x, y, colors);
}

void ksRectangle(Call& c) {
  if (!c.AtLeast(5) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  const RGBA color = c.Color(4);
  if (c.ok()) Video().DrawRectangle(x, y, w, h, color);
}

void ksGradientRectangle(Call& c) {
  if (!c.AtLeast(8) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3);
  RGBA colors[4];
  for (int i = 0; i < 4; i++) colors[i] = c.Color(4 + i);
  if (c.ok()) Video().DrawGradientRectangle(x, y, w, h, colors);
}

const NativeSpec kDrawingFunctions[] = {
    {"Point", Native<ksPoint>, 3},
    {"Line", Native<ksLine>, 5},
    {"GradientLine", Native<ksGradientLine>, 6},
    {"Triangle", Native<ksTriangle>, 7},
    {"GradientTriangle", Native<ksGradientTriangle>, 9},
    {"Rectangle", Native<ksRectangle>, 5},
    {"GradientRectangle", Native<ksGradientRectangle>, 8},
};

}  // namespace

bool RegisterDrawingFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kDrawingFunctions);
}

}  // namespace kestal
