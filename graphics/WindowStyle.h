// The drawable window style: the nine pieces of a window style model with a
// driver image each, drawn on the screen around and inside a rectangle.
//
// Drawing order: background (over the inner rectangle grown by the four
// extensions), top, bottom, left and right edges, then the four corners.
// Tiled pieces are drawn under a clip rectangle of exactly the area they
// cover (cut to the screen), which replaces the current clip rectangle while
// they draw; it is restored after each piece. An opaque white mask draws with the plain
// driver blits, any other mask with the masked ones.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "formats/WindowStyleFile.h"
#include "platform/DriverInterface.h"

namespace kestal {

class IFileSystem;

class WindowStyle {
 public:
  WindowStyle() = default;  // nine 16x16 transparent pieces, no driver images
  ~WindowStyle();
  WindowStyle(const WindowStyle&) = delete;
  WindowStyle& operator=(const WindowStyle&) = delete;

  bool load(const std::string& filename, IFileSystem& fs);
  // Takes a copy of the model and makes the driver images.
  void create(const WindowStyleModel& model);
  std::unique_ptr<WindowStyle> clone() const;
  const WindowStyleModel& model() const { return model_; }
  // True when every piece has its driver image.
  bool complete() const;

  void drawWindow(int x, int y, int w, int h, RGBA mask) const;

 private:
  void createImages();
  void destroyImages();
  void blit(int piece, int64_t x, int64_t y, bool masked, RGBA mask) const;
  void tile(int piece, int64_t x, int64_t y, int64_t w, int64_t h, bool horizontal, bool vertical,
            bool masked, RGBA mask) const;

  WindowStyleModel model_;
  std::array<IMAGE, kWindowPieceCount> images_{};
};

}  // namespace kestal
