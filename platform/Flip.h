// The engine's frame flip: frame counter, message pumping every eighth flip,
// F12 screenshots and timed captures, then the driver's present.
#pragma once

#include <string>

namespace kestal {

class KFONT;
struct EngineConfig;

void InitFlip(const EngineConfig& config, const std::string& screenshot_directory);
void FlipScreen();
void SetCounterFont(const KFONT* font);  // the running game's system font, or null
void ToggleFPSDisplay();
void RequestScreenshot();
void TakeScreenshot();

}  // namespace kestal
