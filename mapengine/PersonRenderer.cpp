/*
 * Turns the list of persons into image blits on the video driver, layer by layer. Collect must run
 * first: it groups the visible persons by layer and sorts each group, and both drawing passes read
 * those groups. Place is the shared path that picks the image, computes the corners and hands them
 * to a callback, which either blits to the screen or scales the corners into tile units. The
 * groups hold raw pointers to persons, so they are valid only until a person is removed.
 */
#include "mapengine/PersonRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "graphics/BlitGeometry.h"
#include "graphics/LoadedSpriteset.h"
#include "mapengine/Camera.h"
#include "mapengine/PersonList.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

bool FitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// A screen coordinate from a position computed in floating point; false when
// it is not a number or lies beyond the int range.
bool ScreenCoordinate(double v, int64_t& out) {
  // The limits lie one beyond the int range because the cast truncates: 2147483647.9 still becomes
  // INT_MAX. The test has to come before the cast, which is undefined for values that do not fit.
  if (!std::isfinite(v) || v <= double(INT_MIN) - 1 || v >= double(INT_MAX) + 1) return false;
  out = int64_t(v);
  return true;
}

// The four corners of the person's drawing rectangle at (x, y); false when
// they do not fit the int range.
bool Corners(const Person& p, int64_t x, int64_t y, int xs[4], int ys[4]) {
  if (!FitsInt(x) || !FitsInt(y)) return false;
  if (p.angle != 0) {
    RotationCorners(int(x), int(y), p.width, p.height, p.angle, xs, ys);
    return true;
  }
  // Added in 64 bits so that a person near the int limit is rejected, not wrapped round. The
  // corners run clockwise from the top left: a 32 by 48 person at (10, 20) gives xs 10, 42, 42, 10
  // and ys 20, 20, 68, 68.
  const int64_t right = x + p.width, bottom = y + p.height;
  if (!FitsInt(right) || !FitsInt(bottom)) return false;
  xs[0] = xs[3] = int(x);
  xs[1] = xs[2] = int(right);
  ys[0] = ys[1] = int(y);
  ys[2] = ys[3] = int(bottom);
  return true;
}

// Tests the box around the corners, since rotation can put any corner leftmost or topmost. A
// rotated person may pass although only an empty part of its box touches the screen.
bool OffScreen(const int xs[4], const int ys[4], int sw, int sh) {
  const auto [x0, x1] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
  const auto [y0, y1] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
  return x1 < 0 || y1 < 0 || x0 >= sw || y0 >= sh;
}

void Blit(IMAGE image, const Person& p, int xs[4], int ys[4]) {
  const Spriteset& s = p.model();
  const bool masked = !(p.mask == kOpaqueWhite);
  // Judged by the corners, not by angle or scale, so whatever ends up upright at exactly the frame
  // size takes the plain blit. The differences are taken in 64 bits because the corners can lie at
  // opposite ends of the int range.
  const bool plain = xs[0] == xs[3] && xs[1] == xs[2] && ys[0] == ys[1] && ys[2] == ys[3] &&
                     int64_t(xs[1]) - xs[0] == s.frameWidth() &&
                     int64_t(ys[3]) - ys[0] == s.frameHeight();
  if (plain && masked) return Video().BlitImageMask(image, xs[0], ys[0], p.mask);
  if (plain) return Video().BlitImage(image, xs[0], ys[0]);
  if (masked) return Video().TransformBlitImageMask(image, xs, ys, p.mask);
  Video().TransformBlitImage(image, xs, ys);
}

// The image an item shows on the pass, or null when it would change nothing.
IMAGE PassImage(const Person& p, bool reflection) {
  const int index = p.FrameImage();
  IMAGE image = reflection ? p.spriteset()->flippedImage(index) : p.spriteset()->image(index);
  if (!image || p.mask.alpha == 0 || !std::isfinite(p.angle)) return nullptr;
  return image;
}

}  // namespace

void PersonRenderer::Collect(PersonList& persons, int num_layers) {
  layers_.resize(size_t(std::max(num_layers, 0)));
  for (std::vector<Item>& group : layers_) group.clear();
  uint32_t position = 0;
  persons.ForEach([&](Person& p) {
    // Counted before the visibility test, so positions follow the list and no two items share one.
    ++position;
    if (!p.visible || p.layer() < 0 || p.layer() >= num_layers) return true;
    const int64_t key = p.WholeY();
    // Subtracting INT_MIN makes the key non-negative, so that unsigned comparison orders negative
    // y correctly: -1 becomes 2147483647 and 0 becomes 2147483648. The key fills the upper 32 bits
    // and the list position breaks ties below, which is why the unstable std::sort is enough.
    const uint64_t order = (uint64_t(key - int64_t(INT_MIN)) << 32) | position;
    layers_[size_t(p.layer())].push_back({order, &p});
    return true;
  });
  for (std::vector<Item>& group : layers_)
    std::sort(group.begin(), group.end(),
              [](const Item& a, const Item& b) { return a.order < b.order; });
}

// The shared part of both passes: each item of the layer that shows
// something, with its drawing rectangle's corners at
// half + (position - base centre - camera - offset) on each axis.
template <class F>
void PersonRenderer::Place(int layer, bool reflection, const Origin& o, F draw) const {
  if (layer < 0 || size_t(layer) >= layers_.size()) return;
  for (const Item& item : layers_[size_t(layer)]) {
    const Person& p = *item.person;
    IMAGE image = PassImage(p, reflection);
    if (!image) continue;
    const int64_t bx = p.base().CentreX(), by = p.base().CentreY();
    int64_t x, y;
    if (!ScreenCoordinate(o.half_x + (p.x() - double(bx) - o.camera_x - o.offset_x), x) ||
        !ScreenCoordinate(o.half_y + (p.y() - double(by) - o.camera_y - o.offset_y), y))
      continue;
    // Puts the top of the flipped image on the base centre's row. With half 120, position and
    // camera both 100 and a base centre of 30, y is 90 on the normal pass and 120 on the
    // reflection.
    if (reflection) y += by;
    int xs[4], ys[4];
    if (Corners(p, x, y, xs, ys)) draw(image, p, xs, ys);
  }
}

void PersonRenderer::Draw(int layer, bool reflection, const Viewpoint& camera, const LayerView& view,
                          int sw, int sh) const {
  const Origin origin{double(sw / 2), double(sh / 2), double(camera.x), double(camera.y),
                      double(view.offset_x), double(view.offset_y)};
  Place(layer, reflection, origin, [&](IMAGE image, const Person& p, int xs[4], int ys[4]) {
    if (!OffScreen(xs, ys, sw, sh)) Blit(image, p, xs, ys);
  });
}

void PersonRenderer::DrawProjective(int layer, bool reflection, int tile_width,
                                    int tile_height) const {
  // The tile size is a divisor below, so zero or less draws nothing.
  if (tile_width <= 0 || tile_height <= 0) return;
  // An origin of all zeros leaves the corners in map pixels, so no screen test applies here. With
  // tiles 16 wide, x = 40 becomes 2.5.
  Place(layer, reflection, Origin{}, [&](IMAGE image, const Person&, int xs[4], int ys[4]) {
    double tx[4], ty[4], tz[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      tx[i] = double(xs[i]) / tile_width;
      ty[i] = double(ys[i]) / tile_height;
    }
    Video().Transform3DBlitImage(image, tx, ty, tz);
  });
}

}  // namespace kestal
