"""Every message of the person functions, the person scripts, the camera's
person and the command queues, each from a game that triggers it on the real
engine; map persons name themselves by their tile position in messages. The
spriteset conversion's messages reach scripts through SetPersonSpriteset,
which takes any object the conversion accepts."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import assert_messages, maps, standard_map  # noqa: E402
import rss  # noqa: E402

SPRITE = rss.version3(4, 4, [rss.solid(4, 4, (255, 0, 0, 255))], [("south", [(0, 8)])])
M = "Person:name=[m], x=[2], y=[3]\n"  # the map person at (40, 56) with 16-pixel tiles
A = "CreatePerson('a', 'p.rss', false); "
BASE = "base: {x1: 0, y1: 0, x2: 1, y2: 1}"
SCRIPT_NAMES = ["OnCreate", "OnDestroy", "OnActivate (touch)", "OnActivate (talk)", "OnGenerateCommands"]


def map_person(scripts=("",) * 5, spriteset="p.rss"):
    return standard_map(entities=[maps.person(40, 56, 0, "m", spriteset, scripts)],
                        scripts={0: "ExitMapEngine()"})


def with_script(kind, text):
    scripts = [""] * 5
    scripts[kind] = text
    return map_person(tuple(scripts))


MAPS = {
    "maps/a.rmp": standard_map(),
    "maps/missing.rmp": map_person(spriteset="missing.rss"),
    "maps/oncreate.rmp": with_script(0, "nope()"),
    "maps/ondestroy.rmp": with_script(1, "nope()"),
    "maps/plain.rmp": map_person(),
}
MAPS.update({"maps/compile%d.rmp" % k: with_script(k, "(") for k in range(5)})

CASES = [
    ("GetPersonX('nobody')", "GetPersonX() failed\nPerson 'nobody' doesn't exist"),
    ("SetPersonFrame('nobody', 1)", "SetPersonFrame() failed\nPerson 'nobody' doesn't exist"),
    ("GetPersonData('nobody')", "GetPersonData() failed\nPerson 'nobody' doesn't exist"),
    ("DestroyPerson('nobody')", "DestroyPerson() failed\nPerson 'nobody' doesn't exist"),
    ("GetPersonAngle('nobody')", "Could not find person 'nobody'"),
    ("SetPersonAngle('nobody', 1)", "Could not find person 'nobody'"),
    ("GetPersonBase('nobody')", "Could not find person 'nobody'"),
    ("GetPersonSpriteset('nobody')", "Could not find person 'nobody'"),
    ("SetPersonSpriteset('nobody', LoadSpriteset('p.rss'))", "Could not find person 'nobody'"),
    ("CreatePerson('a', 'p.rss')", "CreatePerson called with less than 3 parameters"),
    ("SetPersonXYFloat('a', 1)", "SetPersonXYFloat called with less than 3 parameters"),
    ("CreatePerson('a', 'missing.rss', false)",
     "CreatePerson() failed\nCould not load spriteset: 'missing.rss'\nPerson: name=[a]\n"
     "Looked for spritesets/missing.rss in the game's folder: there is no such file"),
    (A + "SetPersonDirection('a', 'up')",
     "SetPersonDirection() failed\nPerson 'a' direction 'up' doesn't exist"),
    (A + "SetPersonLayer('a', 0)",
     "SetPersonLayer() failed\nSetPersonLayer() called while map engine isn't running"),
    (A + "SetUpdateScript(\"SetPersonLayer('a', 3)\"); MapEngine('a.rmp', 60)",
     "SetPersonLayer() failed\nInvalid layer index: 3"),
    (A + "SetPersonMask('a', 5)", "Invalid color object"),
    ("SetDefaultPersonScript(0, 'nope()'); " + A,
     "CreatePerson() failed\nCould not execute default OnCreate script\nPerson:name=[a]\n"),
    ("SetDefaultPersonScript(0, 'nope()'); MapEngine('plain.rmp', 60)",
     "MapEngine() failed\nCould not execute default OnCreate script\n" + M),
    ("MapEngine('oncreate.rmp', 60)", "MapEngine() failed\nCould not execute OnCreate script\n" + M),
    ("MapEngine('missing.rmp', 60)",
     "MapEngine() failed\nCould not load spriteset: 'missing.rss'\nPerson: name=[m], x=[2], y=[3]\n"
     "Looked for spritesets/missing.rss in the game's folder: there is no such file"),
    (A + "SetPersonScript('a', SCRIPT_ON_DESTROY, 'nope()'); DestroyPerson('a')",
     "DestroyPerson() failed\nCould not execute OnDestroy script\nPerson:name=[a]\n"),
    ("MapEngine('ondestroy.rmp', 60)", "MapEngine() failed\nCould not execute OnDestroy script\n" + M),
    ("GetCameraPerson()", "GetCameraPerson() failed\nCamera not attached!"),
    ("AttachCamera('nobody')", "AttachCamera() failed\nPerson 'nobody' doesn't exist"),
    (A + "SetPersonScript('a', 5, '')", "SetPersonScript() failed\nSetPersonScript() - script does not exist"),
    (A + "SetPersonScript('a', 0, '(')", "SetPersonScript() failed\nCould not compile script\n"),
    ("SetDefaultPersonScript(-1, '')",
     "SetDefaultPersonScript() failed\nSetDefaultPersonScript() - script does not exist"),
    ("SetDefaultPersonScript(4, '(')", "SetDefaultPersonScript() failed\nCould not compile script\n"),
    (A + "CallPersonScript('a', 5)", "CallPersonScript() failed\nCallPersonScript() - script does not exist"),
    ("CallPersonScript('nobody', 0)", "CallPersonScript() failed\nPerson 'nobody' doesn't exist"),
    (A + "SetPersonScript('a', 3, \"CallPersonScript('a', 3)\"); CallPersonScript('a', 3)",
     "CallPersonScript() failed\nPerson OnActivate (talk) script already running!"),
    (A + "SetPersonScript('a', 2, 'nope()'); CallPersonScript('a', 2)",
     "CallPersonScript() failed\nCould not execute person OnActivate (touch) script\n"),
    ("GetCurrentPerson()", "GetCurrentPerson() failed\nGetCurrentPerson() called outside of person script"),
    (A + "QueuePersonCommand('a', 15, false)", "QueuePersonCommand() failed\nInvalid command"),
    (A + "QueuePersonScript('a', '', true)", "QueuePersonScript() failed\nNull script."),
    (A + "QueuePersonScript('a', 'nope()', false); MapEngine('a.rmp', 60)",
     "MapEngine() failed\nCould not execute queued script\nPerson:name=[a]\nError:"),
    (A + "SetPersonSpriteset('a', 5)", "Invalid object."),
    (A + "SetPersonSpriteset('a', {})", "spriteset.base object is not a valid object."),
    (A + "SetPersonSpriteset('a', {%s})" % BASE, "Invalid spriteset.images array."),
    (A + "SetPersonSpriteset('a', {images: [], %s})" % BASE, "Invalid spriteset.images length"),
    (A + "SetPersonSpriteset('a', {images: [CreateSurface(2, 2, CreateColor(0, 0, 0)).createImage()],"
     " base: {x1: 3e10, y1: 0, x2: 1, y2: 1}})", "spriteset.base.x1 is invalid"),
    (A + "SetPersonSpriteset('a', {images: [CreateSurface(2, 2, CreateColor(0, 0, 0)).createImage()], %s,"
     " directions: [{name: 'x', frames: [{index: 1, delay: 0}]}]})" % BASE,
     "spriteset.directions[0].frames[0].index is an invalid image index of 1"),
] + [("MapEngine('compile%d.rmp', 60)" % k,
      "MapEngine() failed\nCould not compile %s script\n%s" % (SCRIPT_NAMES[k], M[:-1]))
     for k in range(5)]


class PersonMessages(unittest.TestCase):
    def test_every_message_from_a_game(self):
        assert_messages(self, CASES, dict(MAPS, **{"spritesets/p.rss": SPRITE}))


if __name__ == "__main__":
    unittest.main()
