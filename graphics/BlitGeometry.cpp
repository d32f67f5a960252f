/*
 * Works out in double where the corners of a rotated or zoomed image fall, then passes computed
 * positions through ToCoordinate, since converting an out-of-range double or NaN to int is
 * undefined.
 */
#include "graphics/BlitGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kestal {

int ToCoordinate(double v) {
  if (std::isnan(v)) return 0;
  return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

void RotationCorners(int x, int y, int w, int h, double angle, int xs[4], int ys[4]) {
  constexpr double P = 3.1415927;
  const double r = std::sqrt(double(w) * w + double(h) * h) / 2;
  // An empty image has no diagonal; keep its corners finite.
  const double phi = (w == 0 && h == 0) ? 0 : std::atan(double(w) / h);
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const double corners[4] = {angle - phi, angle + phi, angle + (P - phi), angle + (phi + P)};
  for (int i = 0; i < 4; i++) {
    xs[i] = ToCoordinate(cx + r * std::sin(corners[i]));
    ys[i] = ToCoordinate(cy - r * std::cos(corners[i]));
  }
}

void ZoomCorners(int x, int y, int w, int h, double factor, int xs[4], int ys[4]) {
  // The zoomed width is truncated before x is added: x = -5, w = 3, factor 1.5 gives -5 + 4 = -1,
  // while truncating the sum -0.5 would give 0.
  const int right = ToCoordinate(x + double(ToCoordinate(w * factor)));
  const int bottom = ToCoordinate(y + double(ToCoordinate(h * factor)));
  xs[0] = x, ys[0] = y;
  xs[1] = right, ys[1] = y;
  xs[2] = right, ys[2] = bottom;
  xs[3] = x, ys[3] = bottom;
}

}  // namespace kestal
