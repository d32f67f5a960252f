// What standard32 shows in the window. Under SDL's offscreen and dummy video
// drivers there is no GPU to use, so the back buffer is drawn into the window
// surface: each screen pixel a scale x scale square, centred on black in full
// screen. Linear filtering goes through an SDL renderer instead. Either way a
// mouse event reaches the engine in screen pixels. The window surface is read
// back through SDL's own pixel conversion.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "tests/driver/LoadedDriver.h"

namespace kestal {
namespace {

namespace fs = std::filesystem;

// A copy of the driver beside its own standard32.ini.
struct DriverCopy {
  test::ScratchDir dir;
  std::unique_ptr<Driver> driver;
  explicit DriverCopy(const std::string& ini) {
    fs::copy_file(kDriverPath, dir.path("standard32.so"));
    std::ofstream(dir.path("standard32.ini")) << ini;
    driver = std::make_unique<Driver>(dir.path("standard32.so"));
  }
};

// The window surface as RGBA rows.
struct Shown {
  int width = 0, height = 0;
  std::vector<RGBA> pixels;
  RGBA at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

Shown ReadWindow(SDL_Window* window) {
  Shown shown;
  SDL_Surface* copy =
      SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window), SDL_PIXELFORMAT_ABGR8888, 0);
  if (!copy) return shown;
  shown.width = copy->w;
  shown.height = copy->h;
  for (int y = 0; y < copy->h; ++y) {
    const auto* row = reinterpret_cast<const RGBA*>(static_cast<uint8_t*>(copy->pixels) +
                                                    y * copy->pitch);
    shown.pixels.insert(shown.pixels.end(), row, row + copy->w);
  }
  SDL_FreeSurface(copy);
  return shown;
}

// Where a mouse move to window pixel (x, y) arrives.
SDL_Point MouseMovedTo(SDL_Window* window, int x, int y) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = SDL_GetWindowID(window);
  move.motion.x = x;
  move.motion.y = y;
  SDL_PushEvent(&move);
  SDL_Point got{-1, -1};
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_MOUSEMOTION) got = {e.motion.x, e.motion.y};
  return got;
}

// Checks the whole window: the screen at a whole-pixel scale, as large as
// fits, centred, and black around it; a mouse move onto the middle of screen
// pixel (50, 30) arrives as (50, 30).
void ExpectScreenShown(SDL_Window* window, const std::vector<RGBA>& screen, int w, int h) {
  const Shown shown = ReadWindow(window);
  ASSERT_GT(shown.width, 0);
  const int scale = std::min(shown.width / w, shown.height / h);
  ASSERT_GE(scale, 1);
  const int left = (shown.width - w * scale) / 2, top = (shown.height - h * scale) / 2;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      const int sx = (x - left) / scale, sy = (y - top) / scale;
      const bool inside = x >= left && y >= top && sx < w && sy < h;
      RGBA want = inside ? screen[size_t(sy) * w + sx] : kOpaqueBlack;
      want.alpha = 255;
      ASSERT_EQ(shown.at(x, y), want) << "window pixel " << x << "," << y << " at scale " << scale;
    }
  const SDL_Point mouse = MouseMovedTo(window, left + 50 * scale + scale / 2, top + 30 * scale);
  EXPECT_EQ(mouse.x, 50);
  EXPECT_EQ(mouse.y, 30);
}

std::vector<RGBA> DrawNoise(Driver& drv, int w, int h) {
  std::vector<RGBA> screen(size_t(w) * h);
  std::mt19937 rng(7);
  for (RGBA& p : screen) {
    const uint32_t r = rng();
    p = RGBA{uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), 255};
  }
  drv.DirectBlit(0, 0, w, h, screen.data());
  return screen;
}

TEST(Present, WindowSurfaceShowsScaledPixelsWindowedAndCentredInFullScreen) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = NewWindow();
  {
    Driver drv(kDriverPath);
    ASSERT_NE(drv.lib, nullptr) << dlerror();
    ASSERT_TRUE(drv.InitVideoDriver(window, 320, 240));
    EXPECT_EQ(SDL_GetRenderer(window), nullptr);
    const std::vector<RGBA> screen = DrawNoise(drv, 320, 240);
    drv.FlipScreen();
    ExpectScreenShown(window, screen, 320, 240);
    EXPECT_EQ(ReadWindow(window).width, 640);

    ASSERT_TRUE(drv.ToggleFullScreen());
    ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    drv.FlipScreen();
    ExpectScreenShown(window, screen, 320, 240);
    ASSERT_TRUE(drv.ToggleFullScreen());
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    drv.CloseVideoDriver();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}

// Linear filtering is what SDL's renderers do; the mouse is mapped through
// the renderer's logical size then. VSync is on by default, but without a
// display there is no refresh to wait for, and SDL's sleeping in its stead
// would slow every headless run.
TEST(Present, LinearFilteringPresentsThroughARendererWithTheSameMouseMapping) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = NewWindow();
  {
    DriverCopy copy("Filter=linear\n");
    Driver& drv = *copy.driver;
    ASSERT_NE(drv.lib, nullptr) << dlerror();
    ASSERT_TRUE(drv.InitVideoDriver(window, 320, 240));
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
    EXPECT_FALSE(info.flags & SDL_RENDERER_PRESENTVSYNC);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    EXPECT_EQ(lw, 320);
    EXPECT_EQ(lh, 240);
    drv.FlipScreen();
    const SDL_Point mouse = MouseMovedTo(window, 101, 61);
    EXPECT_EQ(mouse.x, 50);
    EXPECT_EQ(mouse.y, 30);
    drv.CloseVideoDriver();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}

// A window smaller than the screen shows the whole screen shrunk into it, on
// both paths; the mouse follows the shrunk picture.
TEST(Present, AWindowSmallerThanTheScreenShowsItAllShrunk) {
  for (const char* ini : {"", "Filter=linear\n"}) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = NewWindow();
    {
      DriverCopy copy(ini);
      Driver& drv = *copy.driver;
      ASSERT_NE(drv.lib, nullptr) << dlerror();
      ASSERT_TRUE(drv.InitVideoDriver(window, 320, 240));
      SDL_SetWindowSize(window, 160, 120);
      std::vector<RGBA> screen(320 * 240, RGBA{0, 0, 255, 255});
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) screen[size_t(y) * 320 + x] = RGBA{255, 0, 0, 255};
      drv.DirectBlit(0, 0, 320, 240, screen.data());
      drv.FlipScreen();
      // The red quarter fills the window's top-left quarter, the blue the rest.
      std::vector<RGBA> shown(160 * 120);
      if (SDL_Renderer* renderer = SDL_GetRenderer(window))
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, shown.data(), 160 * 4);
      else
        shown = ReadWindow(window).pixels;
      ASSERT_EQ(shown.size(), size_t(160 * 120)) << ini;
      for (const SDL_Point p : {SDL_Point{5, 5}, SDL_Point{75, 55}, SDL_Point{85, 5},
                                SDL_Point{5, 65}, SDL_Point{155, 115}}) {
        const RGBA got = shown[size_t(p.y) * 160 + p.x];
        const bool red = p.x < 80 && p.y < 60;
        EXPECT_EQ(got.red, red ? 255 : 0) << ini << " at " << p.x << "," << p.y;
        EXPECT_EQ(got.blue, red ? 0 : 255) << ini << " at " << p.x << "," << p.y;
      }
      const SDL_Point mouse = MouseMovedTo(window, 101, 61);
      EXPECT_EQ(mouse.x, 202) << ini;
      EXPECT_EQ(mouse.y, 122) << ini;
      drv.CloseVideoDriver();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
}

// A copy of the driver next to its own standard32.ini reads it, whatever the
// current directory is when the screen is set up.
TEST(DriverSettings, ScaleComesFromTheIniBesideTheDriver) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  const fs::path dir = fs::temp_directory_path() / ("kestal_driver_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(kDriverPath, dir / "standard32.so", fs::copy_options::overwrite_existing);
  std::ofstream(dir / "standard32.ini") << "[Video]\nScale = 3\nFilter=bogus\nnonsense line\n";
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  {
    Driver drv("./standard32.so");
    ASSERT_NE(drv.lib, nullptr) << dlerror();
    fs::current_path(cwd);
    SDL_Window* w = NewWindow();
    ASSERT_TRUE(drv.InitVideoDriver(w, 100, 50));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(ww, 300);
    EXPECT_EQ(wh, 150);
    drv.CloseVideoDriver();
    std::ofstream(dir / "standard32.ini") << "Scale=0\n";  // out of range: the default
    ASSERT_TRUE(drv.InitVideoDriver(w, 100, 50));
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(ww, 200);
    drv.CloseVideoDriver();
    SDL_DestroyWindow(w);
  }
  fs::remove_all(dir);
  SDL_Quit();
}

// SDL's dummy video driver too (in a child process, since SDL picks its
// video driver once).
TEST(DriverSettings, RunsUnderTheDummyVideoDriverAndPresentsScaled) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(2);
    SDL_Window* w = NewWindow();
    Driver drv(kDriverPath);
    if (!w || !drv.lib || !drv.InitVideoDriver(w, 64, 32)) _exit(3);
    drv.DrawRectangle(0, 0, 64, 32, RGBA{1, 2, 3, 255});
    drv.DrawPoint(1, 0, RGBA{250, 128, 7, 255});
    drv.FlipScreen();
    const Shown shown = ReadWindow(w);
    if (shown.width != 128 || shown.height != 64) _exit(4);
    const RGBA ink{250, 128, 7, 255}, back{1, 2, 3, 255};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 128; ++x)
        if (shown.at(x, y) != (x / 2 == 1 && y / 2 == 0 ? ink : back)) _exit(5);
    drv.CloseVideoDriver();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kestal
