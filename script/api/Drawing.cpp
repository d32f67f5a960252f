// Screen drawing primitives: each goes straight to the video driver's back
// buffer, clipped to its clipping rectangle. While a frame is being skipped
// they return at once, before converting their arguments.
#include "platform/VideoDriver.h"
#include "script/Args.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// The argument count is tested before the frame skip, so a call with too few arguments fails on
// every frame, while an argument of the wrong type goes unnoticed on a skipped one.
void ksPoint(Call& c) {
  if (!c.AtLeast(3) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1);
  const RGBA color = c.Color(2);
  // Checked once after all conversions, so a call with a bad argument draws nothing at all.
  if (c.ok()) Video().DrawPoint(x, y, color);
}

void ksLine(Call& c) {
  if (!c.AtLeast(5) || c.SkipFrame()) return;
  int x[2], y[2];
  // The comma operator runs these from left to right, which keeps the conversions in the script's
  // order. Index 0 is the start of the line and index 1 its end.
  x[0] = c.Int(0), y[0] = c.Int(1), x[1] = c.Int(2), y[1] = c.Int(3);
  const RGBA color = c.Color(4);
  if (c.ok()) Video().DrawLine(x, y, color);
}

void ksGradientLine(Call& c) {
  if (!c.AtLeast(6) || c.SkipFrame()) return;
  int x[2], y[2];
  x[0] = c.Int(0), y[0] = c.Int(1), x[1] = c.Int(2), y[1] = c.Int(3);
  RGBA colors[2];
  // Each colour has the index of its end point: argument 4 belongs to (x[0], y[0]) and argument 5
  // to (x[1], y[1]).
  colors[0] = c.Color(4), colors[1] = c.Color(5);
  if (c.ok()) Video().DrawGradientLine(x, y, colors);
}

void ksTriangle(Call& c) {
  if (!c.AtLeast(7) || c.SkipFrame()) return;
  int x[3], y[3];
  // Corners arrive as x, y pairs: corner 2 takes arguments 4 and 5, which leaves argument 6 for
  // the colour.
  for (int i = 0; i < 3; i++) x[i] = c.Int(2 * i), y[i] = c.Int(2 * i + 1);
  const RGBA color = c.Color(6);
  if (c.ok()) Video().DrawTriangle(x, y, color);
}

void ksGradientTriangle(Call& c) {
  if (!c.AtLeast(9) || c.SkipFrame()) return;
  int x[3], y[3];
  for (int i = 0; i < 3; i++) x[i] = c.Int(2 * i), y[i] = c.Int(2 * i + 1);
  RGBA colors[3];
  // The colours follow the six coordinates, so corner i has argument 6 + i, up to 8.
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
  // Arguments 4 to 7 are the corners clockwise from the upper left, the order in which the driver
  // gets them.
  for (int i = 0; i < 4; i++) colors[i] = c.Color(4 + i);
  if (c.ok()) Video().DrawGradientRectangle(x, y, w, h, colors);
}

// The number in each entry equals the count its function demands through AtLeast; change both
// together, along with the parameter text.
const NativeSpec kDrawingFunctions[] = {
    {"Point", Native<ksPoint>, 3, "x, y, color", "Draws one pixel"},
    {"Line", Native<ksLine>, 5, "x1, y1, x2, y2, color", "Draws a line from (x1, y1) to (x2, y2)"},
    {"GradientLine", Native<ksGradientLine>, 6, "x1, y1, x2, y2, color1, color2",
     "Draws a line shading from color1 at (x1, y1) to color2 at (x2, y2)"},
    {"Triangle", Native<ksTriangle>, 7, "x1, y1, x2, y2, x3, y3, color", "Fills a triangle"},
    {"GradientTriangle", Native<ksGradientTriangle>, 9,
     "x1, y1, x2, y2, x3, y3, color1, color2, color3",
     "Fills a triangle shaded between the colours of its corners"},
    {"Rectangle", Native<ksRectangle>, 5, "x, y, width, height, color", "Fills a rectangle"},
    {"GradientRectangle", Native<ksGradientRectangle>, 8,
     "x, y, width, height, color1, color2, color3, color4",
     "Fills a rectangle shaded between the colours of its upper left, upper right, lower right and "
     "lower left corners"},
};

}  // namespace

bool RegisterDrawingFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kDrawingFunctions);
}

// The empty last member says that this group has no object classes; colours are described in their
// own group.
const GroupReference kDrawingReference = {
    "Drawing on the screen",
    "Primitives draw into the frame being built, blended by the colour's alpha and clipped to the "
    "clipping rectangle; FlipScreen shows the frame",
    kDrawingFunctions,
    {},
};

}  // namespace kestal
