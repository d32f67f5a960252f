/*
 * Resolves a person's direction name to an index in its current spriteset and reads frame counts,
 * delays and images through that index. The index is cached, so a change of spriteset has to
 * resolve it again before frames are wrapped. Without directions the index is -1, the frame count
 * is 0, and the queries answer 0 or -1 instead of reaching the spriteset.
 */
#include "mapengine/Person.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "graphics/LoadedSpriteset.h"
#include "mapengine/Numbers.h"

namespace kestal {

const Spriteset& Person::model() const { return spriteset_->spriteset(); }

// A position that is not a number stands at 0, where scripts read it.
Rect Person::StandingNow() const {
  // The exact centre keeps halves until the sides are cut: base 0 to 15 at x = 10 gives ox = 2.5
  // and sides 2 and 17.
  const double ox = (std::isnan(x_) ? 0 : x_) - base_.ExactCentreX();
  const double oy = (std::isnan(y_) ? 0 : y_) - base_.ExactCentreY();
  return {WholePixels(ox + base_.x1), WholePixels(oy + base_.y1), WholePixels(ox + base_.x2),
          WholePixels(oy + base_.y2)};
}

void Person::SetDirection(const std::string& name) {
  direction_ = name;
  const Spriteset& s = model();
  const int found = s.directionIndex(name);
  direction_found_ = found >= 0;
  // An unknown name is kept in direction_ but shows direction 0.
  direction_index_ = s.numDirections() == 0 ? -1 : std::max(0, found);
}

int Person::FrameCount() const {
  return direction_index_ < 0 ? 0 : model().numFrames(direction_index_);
}

int Person::FrameDelay(int f) const {
  if (f < 0 || f >= FrameCount()) return 0;
  return model().frameDelay(direction_index_, f);
}

int Person::FrameImage() const {
  if (frame < 0 || frame >= FrameCount()) return -1;
  return model().frameIndex(direction_index_, frame);
}

int Person::Wrapped(int f) const {
  const int count = FrameCount();
  return count > 0 ? int(FloorMod(f, count)) : 0;
}

void Person::Animate(bool moved) {
  if (moved) {
    still_count = 0;
    const int before = frame_delay_left;
    if (before > INT_MIN) frame_delay_left = before - 1;
    // A delay of 3 counts 3, 2, 1, so the frame lasts three moving calls.
    if (before <= 1) {
      if (FrameCount() > 0) frame = Wrapped(int(std::min<int64_t>(int64_t(frame) + 1, INT_MAX)));
      frame_delay_left = FrameDelay(frame);
    }
    return;
  }
  if (frame_revert <= 0) return;
  const int before = still_count;
  if (still_count < INT_MAX) ++still_count;
  // Tests the count before this call: with a revert of 2, the third still call resets the frame.
  if (before >= frame_revert && frame != 0) {
    frame = 0;
    frame_delay_left = FrameDelay(0);
  }
}

void Person::Scale(double sx, double sy) {
  const Spriteset& s = model();
  width = int(SaturateTrunc(s.frameWidth() * sx, 1, INT_MAX));
  height = int(SaturateTrunc(s.frameHeight() * sy, 1, INT_MAX));
  scale_x = sx;
  scale_y = sy;
}

void Person::ScaleTo(int w, int h) {
  const Spriteset& s = model();
  width = std::max(1, w);
  height = std::max(1, h);
  scale_x = double(w) / s.frameWidth();
  scale_y = double(h) / s.frameHeight();
}

void Person::UseSpriteset(LoadedSpriteset* spriteset, bool keep_direction) {
  // Must come first, since model() reads it.
  spriteset_ = spriteset;
  const Spriteset& s = model();
  if (!keep_direction || s.directionIndex(direction_) < 0)
    direction_ = s.numDirections() > 0 ? s.directionName(0) : std::string();
  SetDirection(direction_);
  frame = frame < 0 ? 0 : Wrapped(frame);
  width = std::max(1, s.frameWidth());
  height = std::max(1, s.frameHeight());
  int x1, y1, x2, y2;
  s.getBase(x1, y1, x2, y2);
  // Sorted because BaseRect promises x1 <= x2 and y1 <= y2.
  base_ = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace kestal
