// The error screen: keys pressed in its first second are thrown away, so a
// key held while the game failed does not dismiss the message unread. F5
// leaves it at once, for the restart it asks for. In a run of an input
// script it ends the run as a failed test instead.
#include "engine/ErrorScreen.h"

#include "graphics/KFont.h"
#include "platform/Clock.h"
#include "platform/Flip.h"
#include "platform/Input.h"
#include "platform/Outside.h"
#include "platform/RunawayGuard.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

constexpr uint64_t kIgnoreKeysMs = 1000;
constexpr uint64_t kFrameMs = 16;  // redraws at about 60 frames a second

}  // namespace

void ShowErrorScreen(const std::string& message, const KFONT* font) {
  // A scripted play-through has no one to read it: the test has failed.
  if (outside::CurrentMode() == outside::Mode::kScript) outside::EndTest(false, message);
  if (Video().SwitchProjectiveMode) Video().SwitchProjectiveMode(0);
  const int width = GetScreenWidth(), height = GetScreenHeight();
  Video().SetClippingRectangle(0, 0, width, height);
  const uint64_t start = GetTickCountMs();
  bool keys_cleared = false;
  for (;;) {
    const uint64_t frame = GetTickCountMs();
    Video().DrawRectangle(0, 0, width, height, RGBA{0, 0, 0, 255});
    if (font) font->drawTextBox(0, 16, width, height, 0, message, RGBA{255, 255, 255, 255});
    FlipScreen();
    if (GameStopRequested()) return;
    if (GetTickCountMs() > start + kIgnoreKeysMs) {
      if (!keys_cleared) {
        ClearKeyQueue();
        keys_cleared = true;
      }
      if (AreKeysLeft()) return;
    }
    WaitUntilMs(frame + kFrameMs);
  }
}

}  // namespace kestal
