/*
 * Paints text on a shaded band over the game's picture, the console at the top or a notice at
 * mid-height. Both functions return early without a font, then hold a WholeScreen until they end,
 * so the game's clipping neither cuts the text nor gets lost. The console waits for the flip that
 * called it, while the notice flips through the driver itself.
 */
#include "engine/Overlay.h"

#include <algorithm>

#include "graphics/KFont.h"
#include "platform/Console.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

constexpr RGBA kShade{0, 0, 0, 200};
constexpr int kMargin = 2;

RGBA LineColor(ConsoleLevel level) {
  switch (level) {
    case ConsoleLevel::kWarn:
      return RGBA{255, 220, 96, 255};
    case ConsoleLevel::kError:
      return RGBA{255, 112, 112, 255};
    case ConsoleLevel::kInput:
      return RGBA{160, 200, 255, 255};
    default:
      return RGBA{255, 255, 255, 255};
  }
}

// Draws with the whole screen open, then gives the game its clipping back.
class WholeScreen {
 public:
  WholeScreen() {
    Video().GetClippingRectangle(&x_, &y_, &w_, &h_);
    Video().SetClippingRectangle(0, 0, GetScreenWidth(), GetScreenHeight());
  }
  ~WholeScreen() { Video().SetClippingRectangle(x_, y_, w_, h_); }

 private:
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
};

}  // namespace

// The newest lines that fit in the top half, above the input line.
void DrawConsoleOverlay(const KFONT* font) {
  if (!font || !ConsoleOpen()) return;
  WholeScreen clip;
  const int width = GetScreenWidth(), line_height = std::max(1, font->getHeight());
  // At least two rows leave space for the input line and one older line. A 240-pixel screen with a
  // 12-pixel font gives 120 / 12 = 10 rows, a band 124 high and the input line at 110.
  const int rows = std::max(2, GetScreenHeight() / 2 / line_height);
  const int height = rows * line_height + 2 * kMargin;
  Video().DrawRectangle(0, 0, width, height, kShade);
  const int input_y = height - kMargin - line_height;
  font->drawText(kMargin, input_y, "> " + ConsoleInputLine() + "_",
                 LineColor(ConsoleLevel::kInput));
  const auto& lines = ConsoleLines();
  int y = input_y;
  for (auto line = lines.rbegin(); line != lines.rend() && y - line_height >= kMargin; ++line) {
    y -= line_height;
    font->drawText(kMargin, y, line->text, LineColor(line->level));
  }
}

void DrawNotice(const KFONT* font, const std::string& text) {
  if (!font) return;
  WholeScreen clip;
  const int width = GetScreenWidth(), inner = width - 2 * kMargin;
  const int height = font->getStringHeight(text, inner) + 2 * kMargin;
  // A notice taller than the screen starts at 0, which keeps its first lines visible.
  const int y = std::max(0, (GetScreenHeight() - height) / 2);
  Video().DrawRectangle(0, y, width, height, kShade);
  font->drawTextBox(kMargin, y + kMargin, inner, height, 0, text, RGBA{255, 255, 255, 255});
  if (Video().FlipScreen) Video().FlipScreen();
}

}  // namespace kestal
