// The corners of rotated and zoomed blits, shared by the image methods and the
// map renderer so both place an image on the same pixels.
//
// Corners come in the order the transformed blits take them: upper left,
// upper right, lower right, lower left. A rotation places them on a circle of
// half the diagonal around the image's centre, at the angle plus or minus
// atan(w / h), with the decimal constant 3.1415927 standing for pi and each
// coordinate truncated toward zero; so at angle 0 a corner can fall one pixel
// short of the unrotated rectangle. A zoom keeps the upper left corner and
// truncates the zoomed width and height.
#pragma once

namespace kestal {

// A coordinate far outside any screen cut to the int range; NaN (from an
// angle or factor of NaN) counts as 0.
int ToCoordinate(double v);

void RotationCorners(int x, int y, int w, int h, double angle, int xs[4], int ys[4]);
void ZoomCorners(int x, int y, int w, int h, double factor, int xs[4], int ys[4]);

}  // namespace kestal
