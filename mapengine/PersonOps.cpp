// The script-facing person properties with their rules: positions read as
// integers truncate toward zero (saturating far outside the int range, and 0
// for a position that is not a number), frames wrap into the current
// direction, drawing sizes stay at least 1, and a person that follows a
// leader ignores everything that would move or turn it.
#include "engine/IEngine.h"
#include "graphics/BlitGeometry.h"
#include "graphics/LoadedSpriteset.h"
#include "mapengine/MapEngine.h"

namespace kestal {
namespace {

// Persons::Add hands out handles from 1 upward, so 0 is free to mean that the person follows
// nobody.
bool Following(const Person& person) { return person.leader != 0; }

}  // namespace

// The stored position keeps its fraction and only the answer is cut: a person at 10.9 reads as 10
// and one at -0.5 as 0.
bool MapEngine::GetPersonX(const std::string& name, int& x) {
  return WithPerson(name, [&](Person& p) { x = ToCoordinate(p.x()); });
}

bool MapEngine::GetPersonY(const std::string& name, int& y) {
  return WithPerson(name, [&](Person& p) { y = ToCoordinate(p.y()); });
}

// The other axis is passed back as the stored double, so setting x does not round y. The write
// goes through persons_.Place because assigning the position alone would leave the obstruction
// grid with the old rectangle.
bool MapEngine::SetPersonX(const std::string& name, int x) {
  return WithPerson(name, [&](Person& p) {
    if (!Following(p)) persons_.Place(p, x, p.y());
  });
}

bool MapEngine::SetPersonY(const std::string& name, int y) {
  return WithPerson(name, [&](Person& p) {
    if (!Following(p)) persons_.Place(p, p.x(), y);
  });
}

// Both axes go in with one Place, so the grid never sees a half-made move. The values are not
// checked here: a NaN is stored as it is, reads as 0 through the integer getters and makes
// PersonRenderer skip the person.
bool MapEngine::SetPersonXYFloat(const std::string& name, double x, double y) {
  return WithPerson(name, [&](Person& p) {
    if (!Following(p)) persons_.Place(p, x, y);
  });
}

bool MapEngine::GetPersonXFloat(const std::string& name, double& x) {
  return WithPerson(name, [&](Person& p) { x = p.x(); });
}

bool MapEngine::GetPersonYFloat(const std::string& name, double& y) {
  return WithPerson(name, [&](Person& p) { y = p.y(); });
}

bool MapEngine::GetPersonLayer(const std::string& name, int& layer) {
  return WithPerson(name, [&](Person& p) { layer = p.layer(); });
}

// The layer is checked against the open map even for a follower.
bool MapEngine::SetPersonLayer(const std::string& name, int layer) {
  Person* p = NeedPerson(name);
  // The name is tested first, so when both the name and the layer are bad only the person's
  // failure is raised.
  if (!p || !NeedLayer("SetPersonLayer", layer)) return false;
  if (!Following(*p)) persons_.SetLayer(*p, layer);
  return true;
}

bool MapEngine::GetPersonDirection(const std::string& name, std::string& direction) {
  return WithPerson(name, [&](Person& p) { direction = p.direction(); });
}

bool MapEngine::SetPersonDirection(const std::string& name, const std::string& direction) {
  Person* p = NeedPerson(name);
  if (!p) return false;
  // Unlike in SetPersonLayer, the follower test comes before the argument check, so a direction
  // unknown to the spriteset is no failure for a follower.
  if (Following(*p)) return true;
  if (p->model().directionIndex(direction) < 0)
    return Fail("Person '" + name + "' direction '" + direction + "' doesn't exist");
  p->SetDirection(direction);
  // Directions may differ in their number of frames, so the frame carried over from the old
  // direction could lie past the end of the new one.
  p->frame = p->Wrapped(p->frame);
  return true;
}

bool MapEngine::GetPersonFrame(const std::string& name, int& frame) {
  return WithPerson(name, [&](Person& p) { frame = p.frame; });
}

bool MapEngine::SetPersonFrame(const std::string& name, int frame) {
  return WithPerson(name, [&](Person& p) {
    // A negative frame becomes 0 instead of wrapping back from the end, so -1 does not select the
    // last frame.
    if (!Following(p)) p.frame = frame < 0 ? 0 : p.Wrapped(frame);
  });
}

bool MapEngine::GetPersonFrameRevert(const std::string& name, int& frames) {
  return WithPerson(name, [&](Person& p) { frames = p.frame_revert; });
}

bool MapEngine::SetPersonFrameRevert(const std::string& name, int frames) {
  // Followers are not exempt here, since this neither moves nor turns the person.
  return WithPerson(name, [&](Person& p) { p.frame_revert = frames; });
}

bool MapEngine::SetPersonSpeedXY(const std::string& name, double x, double y) {
  return WithPerson(name, [&](Person& p) {
    // For a follower both speeds keep their old values and the call still counts as done.
    if (Following(p)) return;
    p.speed_x = x;
    p.speed_y = y;
  });
}

bool MapEngine::GetPersonSpeedX(const std::string& name, double& x) {
  return WithPerson(name, [&](Person& p) { x = p.speed_x; });
}

bool MapEngine::GetPersonSpeedY(const std::string& name, double& y) {
  return WithPerson(name, [&](Person& p) { y = p.speed_y; });
}

bool MapEngine::SetPersonScaleFactor(const std::string& name, double sx, double sy) {
  return WithPerson(name, [&](Person& p) { p.Scale(sx, sy); });
}

bool MapEngine::SetPersonScaleAbsolute(const std::string& name, int width, int height) {
  return WithPerson(name, [&](Person& p) { p.ScaleTo(width, height); });
}

// The person's own use of the spriteset ends in Persons::Remove or SetSpriteset, so the pointer
// goes out through ShareSpriteset rather than as the bare member.
bool MapEngine::GetPersonSpriteset(const std::string& name, LoadedSpriteset*& spriteset) {
  return WithPerson(name, [&](Person& p) { spriteset = engine_.ShareSpriteset(p.spriteset()); });
}

bool MapEngine::SetPersonSpriteset(const std::string& name, const Spriteset& spriteset) {
  return WithPerson(name, [&](Person& p) {
    // A new LoadedSpriteset is built from the caller's object, and persons_.SetSpriteset takes
    // over its use, releases the old one and enters the person in the grid again.
    persons_.SetSpriteset(p, LoadedSpriteset::FromSpriteset(spriteset));
  });
}

bool MapEngine::GetPersonBase(const std::string& name, BaseRect& base) {
  return WithPerson(name, [&](Person& p) { base = p.base(); });
}

bool MapEngine::GetPersonAngle(const std::string& name, double& angle) {
  return WithPerson(name, [&](Person& p) { angle = p.angle; });
}

// An angle of exactly 0 keeps the person on the unrotated path of the renderer, and one that is
// not finite leaves it undrawn.
bool MapEngine::SetPersonAngle(const std::string& name, double angle) {
  return WithPerson(name, [&](Person& p) { p.angle = angle; });
}

bool MapEngine::GetPersonMask(const std::string& name, RGBA& mask) {
  return WithPerson(name, [&](Person& p) { mask = p.mask; });
}

// A mask of alpha 0 hides the person from the renderer while IsPersonVisible still answers with
// the separate visible flag.
bool MapEngine::SetPersonMask(const std::string& name, RGBA mask) {
  return WithPerson(name, [&](Person& p) { p.mask = mask; });
}

bool MapEngine::IsPersonVisible(const std::string& name, bool& visible) {
  return WithPerson(name, [&](Person& p) { visible = p.visible; });
}

// The flag is read when PersonRenderer::Collect builds its groups, so a change shows from the next
// Collect on.
bool MapEngine::SetPersonVisible(const std::string& name, bool visible) {
  return WithPerson(name, [&](Person& p) { p.visible = visible; });
}

}  // namespace kestal
