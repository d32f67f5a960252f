// Drawing the persons of a layer through the video driver.
//
// Once per render the visible persons are grouped by the layer they stand on
// and each group is sorted by y truncated toward zero; persons with equal keys
// keep list order, so a person created later covers an earlier one. Each
// person is drawn at its base centre's screen position with the image of its
// direction and frame (the vertically flipped image, moved down by the base
// centre's height, on a reflective layer's reflection pass), rotated by the
// corner rule when its angle is not 0, masked when its mask is not opaque
// white. A person whose corners form an unrotated rectangle of exactly the
// frame size is a plain blit; any other is a transformed blit onto its
// corners. Persons that would change nothing (off the screen, a mask of alpha
// 0, no image) and persons whose position or angle is not a usable number
// are left out.
//
// In a projective render the same items are laid in the plane z = 0 of the
// driver's 3D blit, in tile units: the drawing rectangle's corners at the
// person's map position divided by the tile size, without a mask.
#pragma once

#include <cstdint>
#include <vector>

namespace kestal {

struct Viewpoint;
class Person;
class PersonList;
struct LayerView;

class PersonRenderer {
 public:
  // Groups and sorts the persons of layers 0 to num_layers - 1. The groups
  // point into the list: collect again once a script may have changed it.
  void Collect(PersonList& persons, int num_layers);
  void Draw(int layer, bool reflection, const Viewpoint& camera, const LayerView& view,
            int screen_width, int screen_height) const;
  void DrawProjective(int layer, bool reflection, int tile_width, int tile_height) const;

 private:
  struct Item {
    uint64_t order;  // sort key above, list position below
    const Person* person;
  };
  struct Origin {
    double half_x = 0, half_y = 0, camera_x = 0, camera_y = 0, offset_x = 0, offset_y = 0;
  };
  template <class F>
  void Place(int layer, bool reflection, const Origin& origin, F draw) const;

  std::vector<std::vector<Item>> layers_;  // reused from render to render
};

}  // namespace kestal
