// kestal_gl.so's 3D entry points against the model its Scene.h documents:
// each test projects its corners with its own reading of that model and
// checks the screen, allowing one pixel at the edges.
#include <cmath>

#include "tests/driver/TwoDrivers.h"

namespace kestal::testing {
namespace {

constexpr RGBA kBack{0, 0, 0, 255};
constexpr RGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};
constexpr double kPi = 3.14159265358979323846;

struct Point {
  double x, y;
};

struct Camera {
  double position[3];
  double angles[3];  // degrees about x, y, z
};

// The documented projection: q = R^T (p - c) with R = Rz(Z) Rx(X) Ry(Y),
// drawn at (W/2 + F q.x / q.z, H/2 + F q.y / q.z), F = H/2.
Point Project(const Camera& cam, const double p[3]) {
  const double ax = cam.angles[0] * kPi / 180, ay = cam.angles[1] * kPi / 180,
               az = cam.angles[2] * kPi / 180;
  const double rz[3][3] = {{cos(az), sin(az), 0}, {-sin(az), cos(az), 0}, {0, 0, 1}};
  const double rx[3][3] = {{1, 0, 0}, {0, cos(ax), -sin(ax)}, {0, sin(ax), cos(ax)}};
  const double ry[3][3] = {{cos(ay), 0, sin(ay)}, {0, 1, 0}, {-sin(ay), 0, cos(ay)}};
  double zx[3][3] = {}, r[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) zx[i][j] += rz[i][k] * rx[k][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += zx[i][k] * ry[k][j];
  double q[3] = {};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) q[i] += r[k][i] * (p[k] - cam.position[k]);
  const double f = kH / 2.0;
  return {kW / 2.0 + f * q[0] / q[2], kH / 2.0 + f * q[1] / q[2]};
}

// How far the pixel centre (x + 0.5, y + 0.5) lies inside the convex
// polygon, in pixels (negative outside).
double Depth(const std::vector<Point>& polygon, int x, int y) {
  double area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point& a = polygon[i];
    const Point& b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  double inside = 1e9;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point& a = polygon[i];
    const Point& b = polygon[(i + 1) % polygon.size()];
    const double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
    const double cross = ex * (y + 0.5 - a.y) - ey * (x + 0.5 - a.x);
    inside = std::min(inside, (area > 0 ? cross : -cross) / len);
  }
  return inside;
}

class Scene3D : public TwoDrivers {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Load("kestal_gl.so"));
    Video().SetClippingRectangle(0, 0, kW, kH);
    Video().DrawRectangle(0, 0, kW, kH, kBack);
  }
  static void Look(const Camera& c) {
    Video().Set3DCameraPositionDr(c.position[0], c.position[1], c.position[2]);
    Video().Set3DCameraAnglesDr(c.angles[0], c.angles[1], c.angles[2]);
  }
  static IMAGE Plain(RGBA colour, int w = 4, int h = 4) {
    const std::vector<RGBA> pixels(size_t(w) * h, colour);
    return Video().CreateImage(w, h, pixels.data());
  }
  static void Quad(IMAGE image, const double corners[4][3]) {
    double x[4], y[4], z[4];
    for (int i = 0; i < 4; ++i) x[i] = corners[i][0], y[i] = corners[i][1], z[i] = corners[i][2];
    Video().Transform3DBlitImage(image, x, y, z);
  }
  static void Triangle(IMAGE image, const int u[3], const int v[3], const double corners[3][3]) {
    int uu[3] = {u[0], u[1], u[2]}, vv[3] = {v[0], v[1], v[2]};
    double x[3], y[3], z[3];
    for (int i = 0; i < 3; ++i) x[i] = corners[i][0], y[i] = corners[i][1], z[i] = corners[i][2];
    Video().Triangle3DBlitImage(image, uu, vv, x, y, z);
  }
  template <size_t N>
  static std::vector<Point> Projected(const Camera& cam, const double (&corners)[N][3]) {
    std::vector<Point> polygon;
    for (const auto& c : corners) polygon.push_back(Project(cam, c));
    return polygon;
  }
  // Pixels more than a pixel inside `shape` that are not `inside`, and more
  // than a pixel outside every shape in `all` that are not the background.
  static int Misplaced(const std::vector<RGBA>& screen, const std::vector<Point>& shape,
                       RGBA inside, const std::vector<std::vector<Point>>& all) {
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const RGBA p = screen[size_t(y) * kW + x];
        bool outside_all = true;
        for (const auto& s : all) outside_all = outside_all && Depth(s, x, y) < -1;
        if (Depth(shape, x, y) > 1 && p != inside) ++wrong;
        if (outside_all && p != kBack) ++wrong;
      }
    return wrong;
  }
};

// A camera above the map plane z = 0, turned, tilted and rolled.
const Camera kCamera{{1.5, 1.0, -4.0}, {25, 10, 35}};
const double kQuad[4][3] = {{-1, -1, 0}, {3, -1, 0}, {3, 2, 0}, {-1, 2, 0}};
const double kTriangle[3][3] = {{0, 0, -1}, {2.5, 0.5, -1}, {0.5, 2.5, -1}};  // 1 unit nearer

TEST_F(Scene3D, AQuadAndATriangleLandWhereTheProjectionPutsThem) {
  Look(kCamera);
  IMAGE red = Plain(kRed), blue = Plain(kBlue);
  const int u[3] = {0, 4, 0}, v[3] = {0, 0, 4};
  // The mode at start draws in the order of the calls: the far quad, drawn
  // last, covers the near triangle where they overlap.
  Triangle(blue, u, v, kTriangle);
  Quad(red, kQuad);
  const auto quad = Projected(kCamera, kQuad), triangle = Projected(kCamera, kTriangle);
  const auto screen = Grab();
  EXPECT_EQ(Misplaced(screen, quad, kRed, {quad, triangle}), 0);
  int triangle_only = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (Depth(triangle, x, y) > 1 && Depth(quad, x, y) < -1) {
        ++triangle_only;
        EXPECT_EQ(screen[size_t(y) * kW + x], kBlue) << x << ", " << y;
      }
  EXPECT_GT(triangle_only, 150);
  Video().DestroyImage(red);
  Video().DestroyImage(blue);
}

TEST_F(Scene3D, InProjectiveModeTheNearerSurfaceWinsInEitherOrder) {
  Look(kCamera);
  IMAGE red = Plain(kRed), blue = Plain(kBlue);
  const int u[3] = {0, 4, 0}, v[3] = {0, 0, 4};
  const auto quad = Projected(kCamera, kQuad), triangle = Projected(kCamera, kTriangle);
  for (bool triangle_first : {true, false}) {
    Video().SwitchProjectiveMode(1);
    Video().DrawRectangle(0, 0, kW, kH, kBack);
    if (triangle_first) Triangle(blue, u, v, kTriangle);
    Quad(red, kQuad);
    if (!triangle_first) Triangle(blue, u, v, kTriangle);
    EXPECT_EQ(Misplaced(Grab(), triangle, kBlue, {quad, triangle}), 0) << triangle_first;
    Video().FlipScreen();
  }
  // Depth is cleared at each flip: the far quad now covers the screen where
  // the near triangle was.
  const double far[4][3] = {{-20, -20, 30}, {20, -20, 30}, {20, 20, 30}, {-20, 20, 30}};
  Look({{0, 0, 0}, {0, 0, 0}});
  Quad(red, far);
  EXPECT_EQ(Grab()[size_t(kH / 2) * kW + kW / 2], kRed);
  Video().SwitchProjectiveMode(0);
  Video().DestroyImage(red);
  Video().DestroyImage(blue);
}

TEST_F(Scene3D, CornersTakeTheImageCornersInTheOrderGiven) {
  // Facing the camera at rest: x and y as on the screen, z = 1 is F pixels
  // per unit, so the unit square at z = 1 spans F = kH / 2 pixels.
  Look({{0, 0, 0}, {0, 0, 0}});
  const RGBA four[4] = {kRed, kGreen, kBlue, RGBA{255, 255, 0, 255}};
  IMAGE image = Video().CreateImage(2, 2, four);  // red green / blue yellow
  const double square[4][3] = {{-0.5, -0.5, 1}, {0.5, -0.5, 1}, {0.5, 0.5, 1}, {-0.5, 0.5, 1}};
  const int q = kH / 8;  // a quarter of the square's side
  auto at = [&](const std::vector<RGBA>& s, int dx, int dy) {
    return s[size_t(kH / 2 + dy) * kW + kW / 2 + dx];
  };
  Quad(image, square);
  auto screen = Grab();
  EXPECT_EQ(at(screen, -q, -q), kRed);
  EXPECT_EQ(at(screen, q, -q), kGreen);
  EXPECT_EQ(at(screen, -q, q), kBlue);
  EXPECT_EQ(at(screen, q, q), RGBA({255, 255, 0, 255}));
  // The corners listed from the bottom-right: the image turns half round.
  const double turned[4][3] = {{0.5, 0.5, 1}, {-0.5, 0.5, 1}, {-0.5, -0.5, 1}, {0.5, -0.5, 1}};
  Quad(image, turned);
  screen = Grab();
  EXPECT_EQ(at(screen, q, q), kRed);
  EXPECT_EQ(at(screen, -q, q), kGreen);
  EXPECT_EQ(at(screen, q, -q), kBlue);
  EXPECT_EQ(at(screen, -q, -q), RGBA({255, 255, 0, 255}));
  Video().DestroyImage(image);
}

TEST_F(Scene3D, TriangleTexturePositionsAreImagePixelsAndRepeat) {
  Look({{0, 0, 0}, {0, 0, 0}});
  // 4 x 2: the left half green, the right half blue.
  const RGBA pixels[8] = {kGreen, kGreen, kBlue, kBlue, kGreen, kGreen, kBlue, kBlue};
  IMAGE image = Video().CreateImage(4, 2, pixels);
  const double corners[3][3] = {{-1, -0.5, 1}, {1, -0.5, 1}, {-1, 0.5, 1}};
  const auto shape = Projected(Camera{{0, 0, 0}, {0, 0, 0}}, corners);
  for (int shift : {0, 4, -8}) {
    const int u[3] = {2 + shift, 4 + shift, 2 + shift}, v[3] = {0, 0, 2};
    Triangle(image, u, v, corners);
    EXPECT_EQ(Misplaced(Grab(), shape, kBlue, {shape}), 0) << shift;
    const int green[3] = {shift, 2 + shift, shift};
    Triangle(image, green, v, corners);
    EXPECT_EQ(Misplaced(Grab(), shape, kGreen, {shape}), 0) << shift;
  }
  Video().DestroyImage(image);
}

TEST_F(Scene3D, TransparentTexelsLeaveNoDepthAndTheClipCuts) {
  Look({{0, 0, 0}, {0, 0, 0}});
  Video().SwitchProjectiveMode(1);
  IMAGE clear = Plain(RGBA{255, 255, 255, 0}), red = Plain(kRed);
  const double near[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
  const double far[4][3] = {{-4, -4, 4}, {4, -4, 4}, {4, 4, 4}, {-4, 4, 4}};
  Quad(clear, near);
  Video().SetClippingRectangle(0, 0, kW / 2, kH);
  Quad(red, far);
  const auto screen = Grab();
  EXPECT_EQ(screen[size_t(kH / 2) * kW + kW / 4], kRed);
  EXPECT_EQ(screen[size_t(kH / 2) * kW + kW * 3 / 4], kBack);
  Video().SwitchProjectiveMode(0);
  Video().DestroyImage(clear);
  Video().DestroyImage(red);
}

TEST_F(Scene3D, TheCameraReadsBackWhatWasSet) {
  Look({{1.25, -2.5, 3.75}, {10, -20, 370}});
  EXPECT_EQ(Video().Get3DCameraXDr(), 1.25);
  EXPECT_EQ(Video().Get3DCameraYDr(), -2.5);
  EXPECT_EQ(Video().Get3DCameraZDr(), 3.75);
  EXPECT_EQ(Video().Get3DCameraAngleXDr(), 10);
  EXPECT_EQ(Video().Get3DCameraAngleYDr(), -20);
  EXPECT_EQ(Video().Get3DCameraAngleZDr(), 370);
}

}  // namespace
}  // namespace kestal::testing
