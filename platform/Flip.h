// The engine's frame flip: frame counter, message pumping every eighth flip,
// F12 screenshots and timed captures, then the driver's present.
#pragma once

#include <functional>
#include <string>

namespace kestal {

struct EngineConfig;

// Draws the frame counter's text ("FPS: <n>") at the top left of the back
// buffer; the engine hands one in while a game runs (with the game's system
// font) and none between games.
using CounterDrawer = std::function<void(const std::string& text)>;

void InitFlip(const EngineConfig& config, const std::string& screenshot_directory);
void FlipScreen();
// FlipScreen, then the back buffer cleared to opaque black for the next frame.
void FlipAndClearScreen();
void SetCounterDrawer(CounterDrawer draw);  // null: no counter
// Runs before the counter is drawn at every flip: the engine serves and
// draws its console there while a game runs (null: nothing).
void SetFlipOverlay(std::function<void()> overlay);
void ToggleFPSDisplay();
void RequestScreenshot();
void TakeScreenshot();

}  // namespace kestal
