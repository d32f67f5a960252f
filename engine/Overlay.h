// What the engine draws over a game: the console's overlay at each flip
// while it is open, and the runaway guard's notice, presented at once
// because the script that runs away flips no more. Both draw with the
// game's system font and leave the clipping rectangle as they found it.
#pragma once

#include <string>

namespace kestal {

class KFONT;

void DrawConsoleOverlay(const KFONT* font);
void DrawNotice(const KFONT* font, const std::string& text);

}  // namespace kestal
