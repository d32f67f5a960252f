// The camera of the map engine: its position, the person it follows, and
// map and screen coordinates.
#include "script/api/MapBinder.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// Exposes the camera to scripts by binding Camera member functions to global function names. Each
// table entry pairs a method, given as a template argument to MapFunction, with its script name,
// its argument names and its help text, so no argument handling is written here. The same table
// feeds both the registration and the function reference, so one new entry reaches both.
const NativeSpec kCameraFunctions[] = {
    MapFunction<&Camera::AttachCamera>("AttachCamera", "person",
                                       "Makes the camera follow the person"),
    MapFunction<&Camera::DetachCamera>("DetachCamera", "",
                                       "Stops the camera following; it stays where it is"),
    MapFunction<&Camera::IsCameraAttached>("IsCameraAttached", "",
                                           "Returns whether the camera follows a person"),
    MapFunction<&Camera::GetCameraPerson>("GetCameraPerson", "",
                                          "Returns the name of the person the camera follows"),
    MapFunction<&Camera::SetCameraX>("SetCameraX", "x", "Centres the camera on map pixel column x"),
    MapFunction<&Camera::SetCameraY>("SetCameraY", "y", "Centres the camera on map pixel row y"),
    MapFunction<&Camera::GetCameraX>("GetCameraX", "",
                                     "Returns the map x the camera is centred on"),
    MapFunction<&Camera::GetCameraY>("GetCameraY", "",
                                     "Returns the map y the camera is centred on"),
    MapFunction<&Camera::MapToScreenX>("MapToScreenX", "layer, x",
                                       "Returns the screen x where map x is drawn"),
    MapFunction<&Camera::MapToScreenY>("MapToScreenY", "layer, y",
                                       "Returns the screen y where map y is drawn"),
    MapFunction<&Camera::ScreenToMapX>("ScreenToMapX", "layer, x",
                                       "Returns the map x drawn at screen x"),
    MapFunction<&Camera::ScreenToMapY>("ScreenToMapY", "layer, y",
                                       "Returns the map y drawn at screen y"),
};

}  // namespace

// Returns false as soon as the definitions fail, leaving the caller to stop the setup.
bool RegisterCameraFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kCameraFunctions);
}

// The last, empty list is the classes of the group: these functions deal in numbers, names and
// booleans and bring no object type of their own.
const GroupReference kCameraReference = {
    "The camera",
    "The map pixel at the centre of the screen, the person it follows, and where map pixels are "
    "drawn",
    kCameraFunctions,
    {},
};

}  // namespace kestal
