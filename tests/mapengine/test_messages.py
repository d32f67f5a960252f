"""Every message of the map engine's run, hooks, map scripts, layers, tiles,
zone data, camera and map objects, each from a game that triggers it on the
real engine. Calls made while no map runs go straight into game(); the rest
run from the first frame's update script (so the text arrives wrapped in
"Could not execute update script"), or from the map's own scripts."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import assert_messages, js, maps, standard_map  # noqa: E402

FAILED = "() failed\n"


NOT_RUNNING = "() called while map engine was not running"
NOT_RUNNING_LAYER = "() called while map engine isn't running"

def name_of(call):
    return call[:call.index("(")]


IDLE = [
    (f, NOT_RUNNING) for f in
    ["ChangeMap('a.rmp')", "ExitMapEngine()", "GetCurrentMap()", "UpdateMapEngine()", "RenderMap()",
     "SetMapEngineFrameRate(30)", "GetMapEngineFrameRate()", "SetDelayScript(1, '')",
     "CallMapScript(0)", "SetCameraX(1)", "SetCameraY(1)", "GetCameraX()", "GetCameraY()",
     "GetNumLayers()", "GetNumTiles()", "GetTileWidth()", "GetTileHeight()", "GetNumZones()",
     "GetTileName(0)", "GetTileImage(0)", "GetTileSurface(0)", "GetTileDelay(0)",
     "SetTileDelay(0, 1)", "GetZoneX(0)", "GetZoneY(0)", "GetZoneWidth(0)", "GetZoneHeight(0)",
     "GetZoneLayer(0)", "SetZoneLayer(0, 0)", "ExecuteTrigger(0, 0, 0)",
     "SetTileImage(0, CreateSurface(16, 16, CreateColor(0, 0, 0)).createImage())",
     "SetTileSurface(0, CreateSurface(16, 16, CreateColor(0, 0, 0)))"]
] + [
    (f, NOT_RUNNING_LAYER) for f in
    ["GetLayerWidth(0)", "GetLayerHeight(0)", "GetLayerName(0)", "IsLayerVisible(0)",
     "SetLayerVisible(0, true)", "IsLayerReflective(0)", "SetLayerReflective(0, true)",
     "SetLayerWidth(0, 5)", "SetLayerHeight(0, 5)", "SetLayerScaleFactorX(0, 2)",
     "SetLayerScaleFactorY(0, 2)", "GetLayerAngle(0)", "SetLayerAngle(0, 1)", "GetLayerMask(0)",
     "SetLayerMask(0, CreateColor(0, 0, 0))", "SetLayerRenderer(0, '')",
     "GetNumObstructionSegments(0)", "GetTile(0, 0, 0)", "SetTile(0, 0, 0, 0)",
     "ReplaceTilesOnLayer(0, 0, 1)", "MapToScreenX(0, 5)", "MapToScreenY(0, 5)",
     "ScreenToMapX(0, 5)", "ScreenToMapY(0, 5)", "IsTriggerAt(0, 0, 0)", "AreZonesAt(0, 0, 0)",
     "ExecuteZones(0, 0, 0)"]
]


# (script in game(), text that must appear).
CASES = [(call, name_of(call) + FAILED + name_of(call) + suffix) for call, suffix in IDLE] + [
    ("GetNextAnimatedTile(0)", "GetNextAnimatedTile() failed\nTile index does not exist"),
    ("ExecuteZoneScript(0)",
     "ExecuteZoneScript() failed\nExecuteZoneScript called while map engine isn't running."),
    ("GetCurrentZone()", "GetCurrentZone() failed\nGetCurrentZone() called outside of a zone script"),
    ("IsTriggerAt(0, 0)", "IsTriggerAt called with less than 3 parameters"),
    ("ExecuteZoneScript()", "ExecuteZoneScript called with less than 1 parameters"),
    ("SetNextAnimatedTile(0, 0)", "SetNextAnimatedTile() failed\nTile index does not exist"),
    ("MapEngine('a.rmp', 0)", "MapEngine() failed\nfps must be greater than zero!"),
    ("MapEngine('missing.rmp', 60)", "MapEngine() failed\nCould not load map 'missing.rmp'"),
    ("MapEngine('/common/missing.rmp', 60)",
     "MapEngine() failed\nCould not load map '/common/missing.rmp'"),
    ("MapEngine('empty.rmp', 60)", "MapEngine() failed\nCould not load map 'empty.rmp'"),
    ("MapEngine('a.rmp')", "MapEngine called with less than 2 parameters"),
    # A word converts to 0 by the integer rule; an object does not convert.
    ("MapEngine('a.rmp', {})", "MapEngine - Argument 1, invalid integer..."),
    ("SetColorMask(5, 10)", "Invalid color object"),
    ("SetUpdateScript('(')", "SetUpdateScript() failed\nCould not compile update script"),
    ("SetRenderScript('(')", "SetRenderScript() failed\nCould not compile render script"),
    ("SetDefaultMapScript(6, '')",
     "SetDefaultMapScript() failed\nSetDefaultMapScript() - script does not exist"),
    ("SetDefaultMapScript(0, '(')", "SetDefaultMapScript() failed\nCould not compile script\n"),
    ("CallDefaultMapScript(-1)",
     "CallDefaultMapScript() failed\nCallDefaultMapScript() - script does not exist"),
    ("GetMapEngine()", "GetMapEngine() failed\n"),
    ("SetUpdateScript('m = GetMapEngine(); ExitMapEngine();'); MapEngine('a.rmp', 60);"
     " m.save('x.rmp');", "map_engine.save() failed\n"),
    ("SetUpdateScript('m = GetMapEngine(); ExitMapEngine();'); MapEngine('a.rmp', 60);"
     " m.appendLayer(1, 1, 0);", "map_engine.appendLayer() failed\n"),
    ("SetUpdateScript('m = GetMapEngine(); ExitMapEngine();'); MapEngine('a.rmp', 60);"
     " m.tileset.appendTiles(1);", "tileset.appendTiles() failed\n"),
    ("SetUpdateScript('m = GetMapEngine(); ExitMapEngine();'); MapEngine('a.rmp', 60);"
     " m.tileset.save('t.rts');", "tileset.save() failed\n"),
    ("SetUpdateScript('m = GetMapEngine(); ExitMapEngine();'); MapEngine('a.rmp', 60);"
     " m.save();", "ksMapEngineSave called with less than 1 parameters"),
    ("SetUpdateScript('m = GetMapEngine(); ExitMapEngine();'); MapEngine('a.rmp', 60);"
     " m.appendLayer(1, 1);", "ksMapEngineLayerAppend called with less than 3 parameters"),
    ("SetUpdateScript('m = GetMapEngine(); ExitMapEngine();'); MapEngine('a.rmp', 60);"
     " m.save('../../x.rmp');", "Invalid filename: '../../x.rmp'"),
    ("GetMapEngine().save.call({}, 'x.rmp')", "GetMapEngine() failed\n"),
    # Scripts of the map itself.
    ("MapEngine('entry.rmp', 60)", "MapEngine() failed\nCould not execute entry script\n"),
    ("MapEngine('north.rmp', 60)", "MapEngine() failed\nCould not compile north script\n"),
    ("MapEngine('music.rmp', 60)",
     "MapEngine() failed\nCould not load background music 'missing.ogg'"),
    ("MapEngine('playlist.rmp', 60)", "MapEngine() failed\nCould not load playlist 'list.m3u'"),
    ("SetDefaultMapScript(0, 'CallDefaultMapScript(0)'); MapEngine('a.rmp', 60)",
     "CallDefaultMapScript() failed\nDefault enter map script already running!"),
    ("SetDefaultMapScript(1, 'nope()'); SetUpdateScript('ExitMapEngine()'); MapEngine('a.rmp', 60)",
     "MapEngine() failed\nCould not execute default exit map script\n"),
    ("SetUpdateScript('SetLayerRenderer(0, \"throw 7\")'); MapEngine('a.rmp', 60)",
     "MapEngine() failed\nCould not execute layer renderer 0\n"),
    ("SetRenderScript('nope()'); MapEngine('a.rmp', 60)",
     "MapEngine() failed\nCould not execute render script\n"),
    ("SetUpdateScript('nope()'); MapEngine('a.rmp', 60)",
     "MapEngine() failed\nCould not execute update script\n"),
    ("SetUpdateScript('SetDelayScript(0, \"nope()\")'); MapEngine('a.rmp', 60)",
     "MapEngine() failed\nCould not execute delay script\n"),
    # Triggers, zones and edges of the map itself.
    ("MapEngine('trigger.rmp', 60)", "MapEngine() failed\nCould not compile trigger (2, 1)\n"),
    ("MapEngine('zone.rmp', 60)", "MapEngine() failed\nCould not compile zone (3, 4) -> (50, 60)\n"),
    ("SetUpdateScript('SetCameraX(161)'); MapEngine('scripted.rmp', 60)",
     "MapEngine() failed\nCould not execute east script\n"),
    ("SetDefaultMapScript(5, 'nope()'); SetUpdateScript('SetCameraX(-1)'); MapEngine('a.rmp', 60)",
     "MapEngine() failed\nCould not execute default west map script\n"),
    ("SetDefaultMapScript(4, 'CallDefaultMapScript(4)'); SetUpdateScript('SetCameraY(161)');"
     " MapEngine('a.rmp', 60)",
     "CallDefaultMapScript() failed\nDefault south map script already running!"),
]

# Calls from the first frame's update script: (call, name, message).
INSIDE = [
    ("MapEngine('a.rmp', 60)", "MapEngine", "Map engine is already running!"),
    ("GetLayerWidth(99)", "GetLayerWidth", "Invalid layer index: 99"),
    ("MapToScreenY(-1, 0)", "MapToScreenY", "Invalid layer index: -1"),
    ("SetLayerWidth(0, 4097)", "SetLayerWidth", "Invalid layer width: 4097"),
    ("SetLayerHeight(0, 0)", "SetLayerHeight", "Invalid layer height: 0"),
    ("SetLayerScaleFactorX(0, 0)", "SetLayerScaleFactorX", "Scale factor must be greater than zero"),
    ("SetLayerScaleFactorY(0, -1)", "SetLayerScaleFactorY", "Scale factor must be greater than zero"),
    ("GetTile(-1, 0, 0)", "GetTile", "Invalid x or y: x: -1 y: 0"),
    ("SetTile(10, 0, 0, 1)", "SetTile", "Invalid x or y"),
    ("SetTile(0, 0, 0, 4)", "SetTile", "Invalid tile_index: 4"),
    ("GetTileName(4)", "GetTileName", "Invalid tile_index: 4"),
    ("GetTileImage(4)", "GetTileImage", "Tile index does not exist"),
    ("GetTileSurface(-1)", "GetTileSurface", "Tile index does not exist"),
    ("GetTileDelay(4)", "GetTileDelay", "Tile index does not exist"),
    ("SetTileDelay(4, 1)", "SetTileDelay", "Tile index does not exist"),
    ("SetTileDelay(0, -1)", "SetTileDelay", "Delay must be greater than zero"),
    ("GetNextAnimatedTile(4)", "GetNextAnimatedTile", "Tile index does not exist"),
    ("SetNextAnimatedTile(0, 4)", "SetNextAnimatedTile", "Tile index does not exist"),
    ("ReplaceTilesOnLayer(0, 4, 0)", "ReplaceTilesOnLayer",
     "Invalid old tile index in ReplaceTilesOnLayer"),
    ("ReplaceTilesOnLayer(0, 0, 4)", "ReplaceTilesOnLayer",
     "Invalid new tile index in ReplaceTilesOnLayer"),
    ("GetZoneX(1)", "GetZoneX", "Invalid zone index: 1"),
    ("SetZoneLayer(0, 3)", "SetZoneLayer", "Invalid layer index: 3"),
    ("SetTileImage(4, CreateSurface(16, 16, CreateColor(0, 0, 0)).createImage())", "SetTileImage",
     "Tile index does not exist"),
    ("SetTileImage(0, CreateSurface(8, 16, CreateColor(0, 0, 0)).createImage())", "SetTileImage",
     "Image used in SetTileImage call doesn't match the tile width"),
    ("SetTileImage(0, CreateSurface(16, 8, CreateColor(0, 0, 0)).createImage())", "SetTileImage",
     "Image used in SetTileImage call doesn't match the tile height"),
    ("SetTileSurface(0, CreateSurface(8, 16, CreateColor(0, 0, 0)))", "SetTileSurface",
     "Image used in SetTileSurface call doesn't match the tile width"),
    ("SetTileSurface(0, CreateSurface(16, 8, CreateColor(0, 0, 0)))", "SetTileSurface",
     "Image used in SetTileSurface call doesn't match the tile height"),
    ("SetLayerRenderer(0, '(')", "SetLayerRenderer", "Could not compile layer renderer"),
    ("SetDelayScript(0, '(')", "SetDelayScript", "Could not compile delay script\n"),
    ("SetMapEngineFrameRate(0)", "SetMapEngineFrameRate", "fps must be greater than zero!"),
    ("CallMapScript(6)", "CallMapScript", "CallMapScript() - script does not exist"),
    ("CallMapScript(1)", "CallMapScript", "Could not execute exit script\n"),
    ("CallMapScript(2)", "CallMapScript", "Could not execute north script\n"),
    ("GetMapEngine().appendLayer(4096, 1, 0)", "map_engine.appendLayer", ""),
    ("GetMapEngine().appendLayer(0, 5, 0)", "map_engine.appendLayer", ""),
    ("GetMapEngine().appendLayer(5, 5, 4)", "map_engine.appendLayer", ""),
    ("GetMapEngine().tileset.appendTiles(65532)", "tileset.appendTiles", ""),
    ("IsTriggerAt(0, 0, 3)", "IsTriggerAt", "Invalid layer index: 3"),
    ("AreZonesAt(0, 0, -1)", "AreZonesAt", "Invalid layer index: -1"),
    ("ExecuteZones(0, 0, 3)", "ExecuteZones", "Invalid layer index: 3"),
    ("ExecuteTrigger(0, 0, 0)", "ExecuteTrigger", "Invalid trigger index"),
    ("ExecuteZones(32, 0, 0)", "ExecuteZones", "There are no zones at (32, 0) on layer 0"),
    ("ExecuteZones(0, 0, 1)", "ExecuteZones", "There are no zones at (0, 0) on layer 1"),
    ("ExecuteZoneScript(1)", "ExecuteZoneScript", "Invalid zone index: 1"),
    ("ExecuteZoneScript(-1)", "ExecuteZoneScript", "Invalid zone index: -1"),
    ("GetCurrentZone()", "GetCurrentZone", "GetCurrentZone() called outside of a zone script"),
    # scripted.rmp: its trigger at (40, 40) asks for the current zone, its
    # zone fails.
    ("ExecuteTrigger(33, 33, 0)", "ExecuteTrigger",
     "Could not execute trigger (2, 2)\nScript error in '(no filename)', line: 1\n\n"
     "GetCurrentZone() failed\nGetCurrentZone() called outside of a zone script"),
    ("ExecuteZoneScript(0)", "ExecuteZoneScript", "Could not execute zone (0, 0) -> (32, 32)\n"),
    ("ExecuteZones(1, 1, 0)", "ExecuteZones", "Could not execute zone (0, 0) -> (32, 32)\n"),
]
# These run the scripts of scripted.rmp.
SCRIPTED = {"CallMapScript(1)", "CallMapScript(2)", "ExecuteTrigger(33, 33, 0)",
            "ExecuteZoneScript(0)", "ExecuteZones(1, 1, 0)"}

CASES += [("SetUpdateScript(%s); MapEngine('%s', 60);"
           % (js(call), "scripted.rmp" if call in SCRIPTED else "a.rmp"),
           name + FAILED + message) for call, name, message in INSIDE]


class Messages(unittest.TestCase):
    def test_every_message_from_a_game(self):
        assert_messages(self, CASES, {
            "maps/a.rmp": standard_map(),
            "maps/empty.rmp": maps.map_file([maps.Layer(2, 2)], tileset_file="none.rts"),
            "maps/entry.rmp": standard_map(scripts={0: "nope()"}),
            "maps/north.rmp": standard_map(scripts={2: "("}),
            "maps/scripted.rmp": standard_map(
                scripts={1: "nope()", 2: "nope()", 3: "nope()"},
                entities=[maps.trigger(40, 40, 0, "GetCurrentZone()")],
                zones=[maps.zone(0, 0, 32, 32, 0, 1, "nope()")]),
            "maps/trigger.rmp": standard_map(entities=[maps.trigger(40, 24, 0, "(")]),
            "maps/zone.rmp": standard_map(zones=[maps.zone(3, 4, 50, 60, 0, 1, "(")]),
            "maps/music.rmp": standard_map(music="missing.ogg"),
            "maps/playlist.rmp": standard_map(music="list.m3u"),
        })


if __name__ == "__main__":
    unittest.main()
