// Text drawing through the software driver with the built system font:
// drawText of an 80-character line and drawTextBox of a 2,000-character
// paragraph, against blitting the same glyph images one by one with
// BlitImage (and BlitImageMask, which text drawing uses). Counters are
// glyphs per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "graphics/KFont.h"
#include "platform/EngineConfig.h"
#include "platform/VideoDriver.h"
#include "platform/Window.h"

using namespace kestal;

namespace {

KFONT* g_font = nullptr;
std::vector<IMAGE> g_glyphs;  // driver images of the same glyphs, one per code

const std::string kLine =
    "Kestal draws this eighty character line of text with the system font, glyph by..";

std::string Paragraph() {
  const std::string words =
      "The quick brown fox jumps over the lazy dog while the engine wraps every word "
      "of this paragraph into a box as wide as the screen. ";
  std::string text;
  while (text.size() < 2000) text += words;
  text.resize(2000);
  return text;
}

int DrawnGlyphs(const std::string& text, bool skip_blanks) {
  int n = 0;
  for (unsigned char c : text)
    if (c < g_font->getNumCharacters() && !(skip_blanks && (c == ' ' || c == '\t' || c == '\n')))
      ++n;
  return n;
}

void BM_DrawText80(benchmark::State& state) {
  for (auto _ : state) g_font->drawText(0, 100, kLine, kOpaqueWhite);
  state.counters["glyphs/s"] = benchmark::Counter(
      double(state.iterations()) * DrawnGlyphs(kLine, false), benchmark::Counter::kIsRate);
}

// The same glyph images at the same positions, one driver call each.
template <bool masked>
void BM_BlitLine80(benchmark::State& state) {
  for (auto _ : state) {
    int x = 0;
    for (unsigned char c : kLine) {
      if (masked)
        Video().BlitImageMask(g_glyphs[c], x, 100, kOpaqueWhite);
      else
        Video().BlitImage(g_glyphs[c], x, 100);
      x += g_font->getCharacter(c).width();
    }
  }
  state.counters["glyphs/s"] = benchmark::Counter(
      double(state.iterations()) * DrawnGlyphs(kLine, false), benchmark::Counter::kIsRate);
}

void BM_DrawTextBox2000(benchmark::State& state) {
  const std::string text = Paragraph();
  for (auto _ : state) g_font->drawTextBox(0, 0, 320, 240, 0, text, kOpaqueWhite);
  state.counters["glyphs/s"] = benchmark::Counter(
      double(state.iterations()) * DrawnGlyphs(text, true), benchmark::Counter::kIsRate);
}

// The paragraph's visible glyphs blitted one by one along wrapped lines.
template <bool masked>
void BM_BlitParagraph2000(benchmark::State& state) {
  const std::string text = Paragraph();
  for (auto _ : state) {
    int x = 0, y = 0;
    for (unsigned char c : text) {
      const int w = g_font->getCharacter(c).width();
      if (x + w > 320) x = 0, y += g_font->getHeight();
      if (c != ' ') {
        if (masked)
          Video().BlitImageMask(g_glyphs[c], x, y, kOpaqueWhite);
        else
          Video().BlitImage(g_glyphs[c], x, y);
      }
      x += w;
    }
  }
  state.counters["glyphs/s"] = benchmark::Counter(
      double(state.iterations()) * DrawnGlyphs(text, true), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DrawText80);
BENCHMARK_TEMPLATE(BM_BlitLine80, false);
BENCHMARK_TEMPLATE(BM_BlitLine80, true);
BENCHMARK(BM_DrawTextBox2000);
BENCHMARK_TEMPLATE(BM_BlitParagraph2000, false);
BENCHMARK_TEMPLATE(BM_BlitParagraph2000, true);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (chdir(KESTAL_BASE_DIR) != 0 || !RegisterWindowClass() || !CreateMainWindow()) return 1;
  EngineConfig config;
  if (!LoadVideoDriver(MainWindow(), config)) return 1;
  SetScreenSize(320, 240);
  FontModel model;
  if (!ReadFontFile("system/system.rfn", DiskFileSystem(), model)) return 1;
  KFONT font;
  if (!font.create(model)) return 1;
  g_font = &font;
  for (int c = 0; c < font.getNumCharacters(); ++c) g_glyphs.push_back(font.getCharacterImage(c));

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (IMAGE image : g_glyphs) Video().DestroyImage(image);
  g_font = nullptr;
  UnloadVideoDriver();
  DestroyMainWindow();
  return 0;
}
