// kestal_gl.so against standard32.so: every primitive, blit, mask, clip and
// grab drawn by both on the same opaque random backdrop (which both draw
// exactly). Coverage, texel choice and gradient colours must be the same:
// opaque drawing is pixel-exact, many operations on one screen. A blend may
// differ from the exact rule by at most 1 per channel, so blending cases
// draw each operation on a fresh backdrop, and a triangle's middle row,
// which the rule blends twice, may differ by 2. Each case prints what it
// measured.
#include <cmath>
#include <cstdlib>

#include "tests/driver/TwoDrivers.h"

namespace kestal::testing {
namespace {

struct Case {
  std::string name;
  int tolerance;  // per channel
  std::vector<Drawing> drawings;
  std::vector<int> twice = {};  // per drawing: a row blended twice (tolerance + 1), or -1
};

const DriverTable& V() { return Video(); }

// The backdrop: opaque random pixels, the same for every case.
void Backdrop() {
  Dice dice(7);
  const std::vector<RGBA> pixels = dice.Pixels(kW * kH, true);
  V().DirectBlit(0, 0, kW, kH, pixels.data());
}

// What one operation is given: its number, corners (those of every seventh
// far off the screen), colours, two sizes and whether all is opaque.
struct Args {
  int i;
  int x[4], y[4];
  RGBA c[4];
  int w, h;
  bool opaque;

  // An image of random pixels, opaque when the arguments are.
  IMAGE Image(int width, int height) const {
    Dice dice(unsigned(i) + 100);
    const std::vector<RGBA> pixels = dice.Pixels(width * height, opaque);
    return V().CreateImage(width, height, pixels.data());
  }
};
using Operation = std::function<void(Args&)>;

// `count` operations with random arguments: opaque ones all on one screen,
// blended ones each on a screen of its own. `middle` gets each blended
// operation's middle y.
std::vector<Drawing> Random(int count, bool opaque, unsigned seed, const Operation& op,
                            std::vector<int>* middle = nullptr) {
  Dice dice(seed);
  std::vector<Args> all;
  for (int i = 0; i < count; ++i) {
    Args a{i, {}, {}, {}, dice.Int(-5, 90), dice.Int(-5, 90), opaque};
    const bool far = i % 7 == 6;
    for (int k = 0; k < 4; ++k) {
      a.x[k] = far ? dice.Int(-100000, 100000) : dice.Int(-40, kW + 40);
      a.y[k] = far ? dice.Int(-100000, 100000) : dice.Int(-40, kH + 40);
      a.c[k] = opaque ? dice.Opaque() : dice.Colour();
    }
    all.push_back(a);
  }
  if (opaque)
    return {[=] {
      Backdrop();
      for (Args a : all) op(a);
    }};
  std::vector<Drawing> drawings;
  for (const Args& one : all) {
    int y[3] = {one.y[0], one.y[1], one.y[2]};
    std::sort(y, y + 3);
    if (middle) middle->push_back(y[1]);
    drawings.push_back([=] {
      Backdrop();
      Args a = one;
      op(a);
    });
  }
  return drawings;
}

// The operation opaque (exact) and blended. A triangle's middle row is
// blended twice.
void Both(std::vector<Case>& cases, const std::string& name, int count, const Operation& op,
          bool triangle = false) {
  const unsigned seed = unsigned(cases.size()) + 1;
  cases.push_back({name, 0, Random(count, true, seed, op)});
  std::vector<int> middle;
  cases.push_back({name + ", blended", 1, Random(count, false, seed, op, &middle)});
  if (triangle) cases.back().twice = middle;
}

void Primitives(std::vector<Case>& cases) {
  Both(cases, "points", 300, [](Args& a) { V().DrawPoint(a.x[0], a.y[0], a.c[0]); });
  Both(cases, "lines", 60, [](Args& a) { V().DrawLine(a.x, a.y, a.c[0]); });
  Both(cases, "lines of every slope", 64, [](Args& a) {
    const double angle = a.i * 3.14159265 / 32;
    int x[2] = {kW / 2, kW / 2 + int(70 * std::cos(angle))};
    int y[2] = {kH / 2, kH / 2 + int(70 * std::sin(angle))};
    if (a.i % 2) std::swap(x[0], x[1]), std::swap(y[0], y[1]);
    V().DrawLine(x, y, a.c[0]);
  });
  Both(cases, "gradient lines", 60, [](Args& a) { V().DrawGradientLine(a.x, a.y, a.c); });
  Both(cases, "rectangles", 60,
       [](Args& a) { V().DrawRectangle(a.x[0], a.y[0], a.w, a.h, a.c[0]); });
  Both(cases, "gradient rectangles", 40,
       [](Args& a) { V().DrawGradientRectangle(a.x[0], a.y[0], a.w, a.h, a.c); });
  Both(cases, "triangles", 40, [](Args& a) { V().DrawTriangle(a.x, a.y, a.c[0]); }, true);
  Both(cases, "gradient triangles", 40, [](Args& a) { V().DrawGradientTriangle(a.x, a.y, a.c); },
       true);
}

// Corners of a rectangle from (x0, y0) to (x1, y1): stretched, and mirrored
// when x1 < x0 or y1 < y0.
void Rectangle(Args& a) {
  const int x0 = a.x[0] / 2, y0 = a.y[0] / 2, x1 = x0 + a.w - 30, y1 = y0 + a.h - 30;
  const int x[4] = {x0, x1, x1, x0}, y[4] = {y0, y0, y1, y1};
  std::copy(x, x + 4, a.x);
  std::copy(y, y + 4, a.y);
}

void ImageOperations(std::vector<Case>& cases) {
  Both(cases, "blits", 40, [](Args& a) {
    IMAGE image = a.Image(23, 17);
    V().BlitImage(image, a.i == 39 ? -2000000000 : a.x[0], a.y[0]);
    V().DestroyImage(image);
  });
  Both(cases, "masked blits", 40, [](Args& a) {
    IMAGE image = a.Image(23, 17);
    V().BlitImageMask(image, a.x[0], a.y[0], a.c[0]);
    V().DestroyImage(image);
  });
  Both(cases, "transformed blits", 30, [](Args& a) {
    IMAGE image = a.Image(13, 9);
    V().TransformBlitImage(image, a.x, a.y);
    V().DestroyImage(image);
  });
  Both(cases, "stretched and mirrored blits", 30, [](Args& a) {
    IMAGE image = a.Image(13, 9);
    Rectangle(a);
    V().TransformBlitImage(image, a.x, a.y);
    V().DestroyImage(image);
  });
  Both(cases, "masked transformed blits", 30, [](Args& a) {
    IMAGE image = a.Image(13, 9);
    V().TransformBlitImageMask(image, a.x, a.y, a.c[0]);
    V().DestroyImage(image);
  });
  Both(cases, "direct blits", 20, [](Args& a) {
    const int w = a.w / 3 + 2, h = a.h / 3 + 2;
    const std::vector<RGBA> pixels = Dice(unsigned(a.i)).Pixels(w * h, a.opaque);
    V().DirectBlit(a.x[0], a.y[0], w, h, pixels.data());
  });
  Both(cases, "direct transformed blits", 20, [](Args& a) {
    const std::vector<RGBA> pixels = Dice(unsigned(a.i)).Pixels(8 * 5, a.opaque);
    V().DirectTransformBlit(a.x, a.y, 8, 5, pixels.data());
  });
}

// Clips, grabs and locked images: what the screen holds comes back.
void ScreenOperations(std::vector<Case>& cases) {
  cases.push_back({"everything inside a clip", 0, Random(12, true, 90, [](Args& a) {
                     V().SetClippingRectangle(30, 20, 70, 50);
                     IMAGE image = a.Image(9, 7);
                     V().DrawLine(a.x, a.y, a.c[0]);
                     V().DrawGradientTriangle(a.x, a.y, a.c);
                     V().DrawGradientRectangle(a.x[1], a.y[1], a.w, a.h, a.c);
                     V().BlitImageMask(image, a.x[2], a.y[2], a.c[1]);
                     V().TransformBlitImage(image, a.x, a.y);
                     V().DestroyImage(image);
                   })});
  cases.push_back({"grabs blitted back", 0, {[] {
                     Backdrop();
                     IMAGE grab = V().GrabImage(20, 10, 40, 30);
                     IMAGE edge = V().GrabImage(-10, kH - 20, 40, 30);  // partly off the screen
                     V().DrawRectangle(0, 0, kW, kH, RGBA{9, 8, 7, 255});
                     V().BlitImage(grab, 100, 70);
                     V().BlitImage(edge, 5, 5);
                     V().DestroyImage(grab);
                     V().DestroyImage(edge);
                   }}});
  cases.push_back({"locked grab written back", 0, {[] {
                     Backdrop();
                     IMAGE grab = V().GrabImage(0, 0, 50, 40);
                     RGBA* p = V().LockImage(grab);
                     for (int i = 0; p && i < 50 * 40; i += 3) p[i] = RGBA{uint8_t(i), 0, 255, 255};
                     V().UnlockImage(grab, 0);
                     V().BlitImage(grab, 60, 50);
                     V().DestroyImage(grab);
                   }}});
}

TEST_F(TwoDrivers, EveryOperationMatchesTheSoftwareDriver) {
  std::vector<Case> cases;
  Primitives(cases);
  ImageOperations(cases);
  ScreenOperations(cases);
  std::vector<Drawing> drawings = {Backdrop};
  for (const Case& c : cases) drawings.insert(drawings.end(), c.drawings.begin(), c.drawings.end());
  const auto exact = Render("standard32.so", drawings);
  const auto gl = Render("kestal_gl.so", drawings);
  ASSERT_EQ(exact.size(), drawings.size());
  ASSERT_EQ(gl.size(), drawings.size());
  EXPECT_EQ(Compare(exact[0], gl[0]).pixels, 0) << "the backdrop";
  size_t screen = 1;
  for (const Case& c : cases) {
    Difference most;
    int drawn = 0;  // pixels the operations changed
    for (size_t k = 0; k < c.drawings.size(); ++k, ++screen) {
      const Difference d =
          Compare(exact[screen], gl[screen], k < c.twice.size() ? c.twice[k] : -1);
      EXPECT_LE(d.largest, c.tolerance)
          << c.name << " #" << k << " at (" << d.first % kW << ", " << d.first / kW << "): "
          << ::testing::PrintToString(exact[screen][size_t(d.first)]) << " against "
          << ::testing::PrintToString(gl[screen][size_t(d.first)]);
      EXPECT_LE(d.largest_twice, c.tolerance + 1) << c.name << " #" << k;
      most.largest = std::max(most.largest, d.largest);
      most.largest_twice = std::max(most.largest_twice, d.largest_twice);
      most.pixels += d.pixels;
      drawn += Compare(exact[0], exact[screen]).pixels;
    }
    std::printf("%-38s largest difference %d, %d on a row blended twice; %d of %d drawn pixels "
                "differ\n",
                c.name.c_str(), most.largest, most.largest_twice, most.pixels, drawn);
  }
}

}  // namespace
}  // namespace kestal::testing
