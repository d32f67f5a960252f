/*
 * Measures drawing speed by counting how often each call in a fixed table completes in one second.
 * RunBenchmark prepares images and buffers, then for each table entry redraws the list, times the
 * closure and stores its count in the entry. The same table feeds the closing screen and the text
 * file, so its order sets theirs. The closures hold the images and buffers by reference, so these
 * must outlive the timing loop.
 */
#include "engine/Benchmark.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/SystemObjects.h"
#include "files/UserDirectories.h"
#include "graphics/KFont.h"
#include "platform/Clock.h"
#include "platform/Flip.h"
#include "platform/Input.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

constexpr int kWidth = 320, kHeight = 240;

struct BenchmarkTest {
  const char* name;
  std::function<void(int iteration)> run;
  int result = 0;
};

// Every channel gets the same byte, alpha included: 0 gives transparent black, 255 opaque white.
std::vector<RGBA> Pixels(int count, int byte) {
  std::vector<RGBA> pixels(static_cast<size_t>(count));
  std::memset(pixels.data(), byte, pixels.size() * sizeof(RGBA));
  return pixels;
}

std::vector<RGBA> RandomPixels(int count) {
  std::vector<RGBA> pixels(static_cast<size_t>(count));
  for (RGBA& p : pixels)
    p = {uint8_t(rand() % 256), uint8_t(rand() % 256), uint8_t(rand() % 256),
         uint8_t(rand() % 256)};
  return pixels;
}

// The clock is read before each call, so the last call may end after the second is over and still
// counts; a call slower than a second scores 1. run receives 0, 1, 2 and so on, which lets a test
// vary its work.
int TimeOneSecond(const std::function<void(int)>& run) {
  const uint64_t end = GetTickCountMs() + 1000;
  int count = 0;
  while (GetTickCountMs() < end) run(count++);
  return count;
}

// running is the index of the test about to be timed, or negative once all are done. With running
// at 2, rows 0 to 2 are drawn and row 2 has no count yet.
void DrawScreen(const KFONT& font, const std::vector<BenchmarkTest>& tests, int running) {
  const DriverTable& v = Video();
  v.DrawRectangle(0, 0, kWidth, kHeight, kOpaqueBlack);
  const int rows = running < 0 ? int(tests.size()) : running + 1;
  for (int j = 0; j < rows; ++j) {
    const int y = j * font.getHeight();
    font.drawText(0, y, tests[j].name, kOpaqueWhite);
    font.drawText(font.getStringWidth(tests[j].name), y, "... ", kOpaqueWhite);
    if (j == running) continue;
    const std::string count = std::to_string(tests[j].result);
    // Counts end at x = 180: one that is 30 pixels wide starts at 150.
    font.drawText(180 - font.getStringWidth(count), y, count, kOpaqueWhite);
  }
  // Twenty tests fill rows 0 to 19, so row 21 leaves one blank line; a longer table must move this
  // down.
  if (running < 0) font.drawText(0, 21 * font.getHeight(), "Press any key to exit", kOpaqueWhite);
  FlipScreen();
}

void WriteResults(const std::vector<BenchmarkTest>& tests) {
  FILE* file = std::fopen(PathForWriting("results.txt").c_str(), "w");
  if (!file) return;
  for (const BenchmarkTest& t : tests) std::fprintf(file, "%-20s... %10d\n", t.name, t.result);
  std::fclose(file);
}

}  // namespace

void RunBenchmark() {
  SetScreenSize(kWidth, kHeight);
  KFONT font;
  if (!font.create(GetSystemObjects().font)) return;
  const DriverTable& v = Video();

  auto image = [&](std::vector<RGBA> pixels, int w, int h) {
    return v.CreateImage(w, h, pixels.data());
  };
  IMAGE empty = image(Pixels(256, 0), 16, 16), filled = image(Pixels(256, 255), 16, 16);
  IMAGE random1 = image(RandomPixels(256), 16, 16), random2 = image(RandomPixels(256), 16, 16);
  IMAGE random3 = image(RandomPixels(256), 16, 16);
  IMAGE screen = image(Pixels(kWidth * kHeight, 255), kWidth, kHeight);
  std::vector<RGBA> direct = RandomPixels(256);
  // grab must hold the 32 * 32 = 1024 pixels that DirectGrab is asked for.
  std::vector<RGBA> grab(1024), memset_buffer(size_t(kWidth) * kHeight);
  const RGBA white128{255, 255, 255, 128};
  int line_x[2] = {0, kWidth}, line_y[2] = {0, kHeight};
  int tri_x[3] = {0, 32, 32}, tri_y[3] = {16, 0, 32};
  // The top edge slides right with the iteration while the bottom edge stays at x 8 to 24: n = 0
  // gives (0,0), (16,0), (24,16), (8,16), and n = 100 puts the top at 100 to 116.
  auto corners = [](int n, int* x, int* y) {
    const int xs[4] = {n, n + 16, 24, 8}, ys[4] = {0, 0, 16, 16};
    std::memcpy(x, xs, sizeof xs), std::memcpy(y, ys, sizeof ys);
  };

  // The GrabImage entry destroys each image it grabs, so images don't pile up during its second
  // and its count covers both calls.
  std::vector<BenchmarkTest> tests = {
      {"BlitImage (empty)", [&](int) { v.BlitImage(empty, 0, 0); }},
      {"BlitImage (filled)", [&](int) { v.BlitImage(filled, 0, 0); }},
      {"BlitImage (random)", [&](int) { v.BlitImage(random1, 15, 15); }},
      {"BlitImageMask",
       [&](int) {
         v.BlitImageMask(random2, 0, 0, RGBA{128, 128, 128, 128});
       }},
      {"TransformBlit",
       [&](int n) {
         int x[4], y[4];
         corners(n, x, y);
         v.TransformBlitImage(random3, x, y);
       }},
      {"DirectBlit", [&](int) { v.DirectBlit(0, 0, 16, 16, direct.data()); }},
      {"DirectTransformBlit",
       [&](int n) {
         int x[4], y[4];
         corners(n, x, y);
         v.DirectTransformBlit(x, y, 16, 16, direct.data());
       }},
      {"Points", [&](int) { v.DrawPoint(0, 0, white128); }},
      {"Lines", [&](int) { v.DrawLine(line_x, line_y, white128); }},
      {"Gradient Lines",
       [&](int) {
         RGBA c[2] = {{255, 255, 255, 0}, {255, 255, 255, 255}};
         v.DrawGradientLine(line_x, line_y, c);
       }},
      {"Triangles", [&](int) { v.DrawTriangle(tri_x, tri_y, white128); }},
      {"Gradient Triangles",
       [&](int) {
         RGBA c[3] = {{255, 0, 0, 128}, {0, 255, 0, 192}, {0, 0, 255, 255}};
         v.DrawGradientTriangle(tri_x, tri_y, c);
       }},
      {"Rectangles",
       [&](int) {
         v.DrawRectangle(0, 0, 32, 32, RGBA{128, 128, 128, 128});
       }},
      {"Gradient Rectangles",
       [&](int) {
         RGBA c[4] = {{128, 128, 128, 128},
                      {255, 128, 128, 255},
                      {128, 255, 128, 255},
                      {128, 128, 255, 255}};
         v.DrawGradientRectangle(0, 0, 32, 32, c);
       }},
      {"GrabImage", [&](int) { v.DestroyImage(v.GrabImage(0, 0, 32, 32)); }},
      {"DirectGrab", [&](int) { v.DirectGrab(0, 0, 32, 32, grab.data()); }},
      {"ClearScreen", [&](int) { v.DrawRectangle(0, 0, kWidth, kHeight, kOpaqueBlack); }},
      {"ClearScreenMemset",
       [&](int) { std::memset(memset_buffer.data(), 0, memset_buffer.size() * sizeof(RGBA)); }},
      {"test_BlitImageBlackScreen", [&](int) { v.BlitImage(screen, 0, 0); }},
      {"FlipScreen", [&](int) { FlipScreen(); }},
  };

  for (size_t i = 0; i < tests.size(); ++i) {
    DrawScreen(font, tests, int(i));
    tests[i].result = TimeOneSecond(tests[i].run);
  }
  // The closures still refer to these handles, but from here on only names and results are read.
  for (IMAGE done : {empty, filled, random1, random2, random3, screen}) v.DestroyImage(done);
  while (!AreKeysLeft()) DrawScreen(font, tests, -1);
  GetKey();
  WriteResults(tests);
}

}  // namespace kestal
