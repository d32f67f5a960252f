// The screen that shows a game's error text until a key is pressed.
#pragma once

#include <string>

namespace kestal {

class KFONT;

// Shows message word-wrapped in font (nothing is drawn without one). Keys
// pressed during the first second are ignored; the key that ends the screen
// is left in the queue.
void ShowErrorScreen(const std::string& message, const KFONT* font);

}  // namespace kestal
