// The script-facing operations on layers, zone data and the camera, with
// their checks and messages. Sizes and values are validated before anything
// changes, so a failure leaves the map as it was.
#include "engine/IEngine.h"
#include "mapengine/MapEngine.h"
#include "mapengine/RuntimeMap.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

// Both ends are allowed: 1 and 4096 pass, 0 and 4097 do not.
bool IsLayerSize(int size) { return size >= 1 && size <= 4096; }

}  // namespace

// The shared check, then the access to the layer and its settings.
template <class F>
bool MapEngine::OnLayer(const char* function, int layer, F access) {
  // NeedLayer has already stored the message when it fails, and access is not run, so a getter
  // leaves its caller's output variable untouched. The return value reports the check alone; an
  // access that can itself fail needs its own code, as in SetLayerWidth.
  if (!NeedLayer(function, layer)) return false;
  access(map_->layer(layer), map_->settings(layer));
  return true;
}

bool MapEngine::GetNumLayers(int& count) {
  if (!NeedRunning("GetNumLayers")) return false;
  count = map_->NumLayers();
  return true;
}

bool MapEngine::GetLayerWidth(int layer, int& width) {
  return OnLayer("GetLayerWidth", layer, [&](Layer& l, LayerSettings& s) { width = l.width(); });
}

bool MapEngine::GetLayerHeight(int layer, int& height) {
  return OnLayer("GetLayerHeight", layer, [&](Layer& l, LayerSettings& s) { height = l.height(); });
}

bool MapEngine::GetLayerName(int layer, std::string& name) {
  return OnLayer("GetLayerName", layer, [&](Layer& l, LayerSettings& s) { name = l.name; });
}

bool MapEngine::IsLayerVisible(int layer, bool& visible) {
  return OnLayer("IsLayerVisible", layer, [&](Layer& l, LayerSettings& s) { visible = l.visible; });
}

bool MapEngine::SetLayerVisible(int layer, bool visible) {
  return OnLayer("SetLayerVisible", layer,
                 [&](Layer& l, LayerSettings& s) { l.visible = visible; });
}

bool MapEngine::IsLayerReflective(int layer, bool& reflective) {
  return OnLayer("IsLayerReflective", layer,
                 [&](Layer& l, LayerSettings& s) { reflective = l.reflective; });
}

bool MapEngine::SetLayerReflective(int layer, bool reflective) {
  return OnLayer("SetLayerReflective", layer,
                 [&](Layer& l, LayerSettings& s) { l.reflective = reflective; });
}

// The largest width and height are kept from the map's opening.
bool MapEngine::SetLayerWidth(int layer, int width) {
  if (!NeedLayer("SetLayerWidth", layer)) return false;
  if (!IsLayerSize(width)) return Fail("Invalid layer width: " + std::to_string(width));
  Layer& l = map_->layer(layer);
  // Only the width changes; the current height is passed back in. This does not go through OnLayer
  // because resize can fail, and OnLayer returns true whatever its access did.
  return l.resize(width, l.height()) ? true : Fail("Resize failed!");
}

bool MapEngine::SetLayerHeight(int layer, int height) {
  if (!NeedLayer("SetLayerHeight", layer)) return false;
  if (!IsLayerSize(height)) return Fail("Invalid layer height: " + std::to_string(height));
  Layer& l = map_->layer(layer);
  // The mirror of SetLayerWidth: the current width is passed back in with the new height.
  return l.resize(l.width(), height) ? true : Fail("Resize failed!");
}

bool MapEngine::SetLayerScaleFactorX(int layer, double factor) {
  if (!NeedLayer("SetLayerScaleFactorX", layer)) return false;
  // Written as a negated comparison so that NaN is refused too; a test for factor <= 0 would let
  // it through, since every ordered comparison with NaN is false.
  if (!(factor > 0)) return Fail("Scale factor must be greater than zero");
  map_->settings(layer).scale_x = factor;
  return true;
}

bool MapEngine::SetLayerScaleFactorY(int layer, double factor) {
  if (!NeedLayer("SetLayerScaleFactorY", layer)) return false;
  // Keeps the same NaN-proof form as the x factor. The two axes are set separately, so a uniform
  // scale takes both calls.
  if (!(factor > 0)) return Fail("Scale factor must be greater than zero");
  map_->settings(layer).scale_y = factor;
  return true;
}

bool MapEngine::GetLayerAngle(int layer, double& angle) {
  // Angle, mask and scale factors are kept in the LayerSettings beside the layer, whereas size,
  // name, visibility and reflection are read from the Layer itself.
  return OnLayer("GetLayerAngle", layer, [&](Layer& l, LayerSettings& s) { angle = s.angle; });
}

bool MapEngine::SetLayerAngle(int layer, double angle) {
  return OnLayer("SetLayerAngle", layer, [&](Layer& l, LayerSettings& s) { s.angle = angle; });
}

bool MapEngine::GetLayerMask(int layer, RGBA& mask) {
  return OnLayer("GetLayerMask", layer, [&](Layer& l, LayerSettings& s) { mask = s.mask; });
}

bool MapEngine::SetLayerMask(int layer, RGBA mask) {
  return OnLayer("SetLayerMask", layer, [&](Layer& l, LayerSettings& s) { s.mask = mask; });
}

bool MapEngine::SetLayerRenderer(int layer, const std::string& text) {
  if (!NeedLayer("SetLayerRenderer", layer)) return false;
  // The list can be shorter than the map's layer count: ReleaseMap empties it and OpenMap refills
  // it only after the map's persons are created, so a script run in between finds no slots.
  // Growing it with nulls makes the index below valid, and LayerRenderer reads a null as no
  // renderer.
  if (layer_renderers_.size() < size_t(map_->NumLayers()))
    layer_renderers_.resize(size_t(map_->NumLayers()), nullptr);
  return ReplaceScript(layer_renderers_[size_t(layer)], text, "Could not compile layer renderer");
}

bool MapEngine::GetNumObstructionSegments(int layer, int& count) {
  return OnLayer("GetNumObstructionSegments", layer,
                 [&](Layer& l, LayerSettings& s) { count = int(l.segments.size()); });
}

// --- Zone data ---

bool MapEngine::NeedZone(const char* function, int zone) {
  if (!NeedRunning(function)) return false;
  // The negative test matters to the callers, which cast the index to size_t without looking
  // again. With 3 zones, 0 to 2 pass while -1 and 3 fail.
  if (zone < 0 || zone >= int(map_->model().zones.size()))
    return Fail("Invalid zone index: " + std::to_string(zone));
  return true;
}

bool MapEngine::GetNumZones(int& count) {
  if (!NeedRunning("GetNumZones")) return false;
  count = int(map_->model().zones.size());
  return true;
}

bool MapEngine::GetZoneX(int zone, int& x) {
  if (!NeedZone("GetZoneX", zone)) return false;
  x = map_->model().zones[size_t(zone)].x1;
  return true;
}

bool MapEngine::GetZoneY(int zone, int& y) {
  if (!NeedZone("GetZoneY", zone)) return false;
  y = map_->model().zones[size_t(zone)].y1;
  return true;
}

bool MapEngine::GetZoneWidth(int zone, int& width) {
  if (!NeedZone("GetZoneWidth", zone)) return false;
  const MapZone& z = map_->model().zones[size_t(zone)];
  // A plain difference of the two edges with nothing added for the last pixel: x1 = 16 and x2 = 48
  // give 32.
  width = z.x2 - z.x1;
  return true;
}

bool MapEngine::GetZoneHeight(int zone, int& height) {
  if (!NeedZone("GetZoneHeight", zone)) return false;
  const MapZone& z = map_->model().zones[size_t(zone)];
  // Measured like the width, so y1 = 10 and y2 = 30 give 20.
  height = z.y2 - z.y1;
  return true;
}

bool MapEngine::GetZoneLayer(int zone, int& layer) {
  if (!NeedZone("GetZoneLayer", zone)) return false;
  layer = map_->model().zones[size_t(zone)].layer;
  return true;
}

bool MapEngine::SetZoneLayer(int zone, int layer) {
  // Both indexes are checked before the write, so a zone is not left pointing at a layer the map
  // lacks. The test stops at the first failure, whose message is the one kept.
  if (!NeedZone("SetZoneLayer", zone) || !NeedLayer("SetZoneLayer", layer)) return false;
  map_->model().zones[size_t(zone)].layer = layer;
  return true;
}

// --- Camera ---

bool MapEngine::SetCameraX(int x) {
  if (!NeedRunning("SetCameraX")) return false;
  // Any value is taken as it stands, with no check against the map's width.
  camera_.x = x;
  return true;
}

bool MapEngine::SetCameraY(int y) {
  if (!NeedRunning("SetCameraY")) return false;
  camera_.y = y;
  return true;
}

bool MapEngine::GetCameraX(int& x) {
  if (!NeedRunning("GetCameraX")) return false;
  x = camera_.x;
  return true;
}

bool MapEngine::GetCameraY(int& y) {
  if (!NeedRunning("GetCameraY")) return false;
  y = camera_.y;
  return true;
}

int64_t MapEngine::MapWidth() const {
  // The cast comes before the multiplication so that the product is formed in 64 bits. Tiles 16
  // pixels wide and a largest width of 100 give 1600. Since the largest width dates from the map's
  // opening, SetLayerWidth does not alter this result. There is no running check here; the
  // conversions below make theirs through OnLayer first.
  return int64_t(map_->tileset().tileWidth()) * map_->LargestWidth();
}

int64_t MapEngine::MapHeight() const {
  // Follows the same rule as MapWidth, with the tile height and the largest height.
  return int64_t(map_->tileset().tileHeight()) * map_->LargestHeight();
}

bool MapEngine::MapToScreenX(int layer, int x, int& result) {
  return OnLayer("MapToScreenX", layer, [&](Layer& l, LayerSettings& s) {
    // The layer index is only validated: neither l nor s enters the sum, so one x gives the same
    // result on each valid layer, whatever its size or scale factors.
    result = Camera::MapToScreen(MapWidth(), camera_.x, GetScreenWidth(), x);
  });
}

bool MapEngine::MapToScreenY(int layer, int y, int& result) {
  return OnLayer("MapToScreenY", layer, [&](Layer& l, LayerSettings& s) {
    // Each axis pairs its own three values: the map's height, the camera's y and the screen's
    // height.
    result = Camera::MapToScreen(MapHeight(), camera_.y, GetScreenHeight(), y);
  });
}

bool MapEngine::ScreenToMapX(int layer, int x, int& result) {
  return OnLayer("ScreenToMapX", layer, [&](Layer& l, LayerSettings& s) {
    // Takes the same map width, camera position and screen width as MapToScreenX. A change to what
    // one direction is given has to be made in the other as well, or the two will no longer agree.
    result = Camera::ScreenToMap(MapWidth(), camera_.x, GetScreenWidth(), x);
  });
}

bool MapEngine::ScreenToMapY(int layer, int y, int& result) {
  return OnLayer("ScreenToMapY", layer, [&](Layer& l, LayerSettings& s) {
    // The vertical inputs match those of MapToScreenY for the same reason.
    result = Camera::ScreenToMap(MapHeight(), camera_.y, GetScreenHeight(), y);
  });
}

}  // namespace kestal
