// The drawable font: one Image32 per character code (for saving, editing and
// drawing onto surfaces) and one driver image per character (for the screen).
//
// Text is a byte string; each byte is a character code. A code the font has
// no character for is skipped everywhere: not drawn, no advance, no width.
// Word-wrapped boxes break at spaces, tabs (three spaces wide) and line
// feeds; a word needs room for the gap after it, and a word wider than the
// box is broken where it reaches the edge. Something already at the start of
// a line never moves down, so no blank lines appear. The same line breaking
// drives getStringHeight, so it always equals the height drawTextBox fills.
// A box clips to itself within the current clip rectangle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/FontFile.h"
#include "graphics/Image32.h"
#include "platform/DriverInterface.h"

namespace kestal {

class IFileSystem;

class KFONT {
 public:
  KFONT() = default;
  ~KFONT();
  KFONT(const KFONT&) = delete;
  KFONT& operator=(const KFONT&) = delete;

  // Reads the file, then initialises; true only when both succeed.
  bool load(const std::string& filename, IFileSystem& fs);
  // Takes the model's characters, then initialises.
  bool create(const FontModel& model);
  // Writes version 2 through the disk file system.
  bool save(const std::string& filename) const;
  FontModel model() const;
  // A deep copy with its own driver images; null when that fails.
  std::unique_ptr<KFONT> clone() const;

  // Makes a driver image per character; needs at least one character.
  bool initialize();

  // A null surface draws on the screen through the driver.
  bool drawCharacter(int x, int y, int code, RGBA mask, Image32* surface = nullptr) const;
  void drawText(int x, int y, const std::string& text, RGBA mask, Image32* surface = nullptr) const;
  void drawZoomedText(int x, int y, double scale, const std::string& text, RGBA mask,
                      Image32* surface = nullptr) const;
  void drawTextBox(int x, int y, int w, int h, int offset, const std::string& text, RGBA mask,
                   Image32* surface = nullptr) const;

  int getStringWidth(const std::string& text) const;
  int getStringHeight(const std::string& text, int width) const;
  // The lines drawTextBox draws for the text at that width, by the same line
  // breaking: each line's words with the gaps between them (a tab as three
  // spaces), without the gaps that end it. There are getStringHeight / getHeight lines; a width of 0
  // gives the whole text as one line.
  std::vector<std::string> wordWrapString(const std::string& text, int width) const;
  int getHeight() const { return height_; }
  int getNumCharacters() const { return int(characters_.size()); }
  const Image32& getCharacter(int code) const { return characters_[size_t(code)]; }

  // A new driver image of the character (the caller owns it), or null.
  IMAGE getCharacterImage(int code) const;
  bool setCharacterImage(int code, IMAGE image);

 private:
  bool drawable(unsigned char c) const { return c < characters_.size(); }
  void destroyImages();
  template <typename Draw>
  int layoutTextBox(const std::string& text, int w, Draw draw) const;

  std::vector<Image32> characters_;
  std::vector<IMAGE> images_;
  int height_ = 0;
};

}  // namespace kestal
