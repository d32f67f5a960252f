"""The Quiet Bell played from the title to the end of its main path, as
events for the test video driver input.so: keys, a joystick, and the flips at
which they come. F1 comes first and stays down: the title then flips as fast
as it can, and the map engine, which sees F1 at its first input step, runs
one flip per logical frame. Every screen of the game thus moves on by flips,
not by the clock, and the same events play the same game every time.

Three screenshots (F12) are taken on the way, while boxes are open: Maren's
first words, Ilse's, and the bats in the cave. docs/screenshots/ holds them
for the README.

watched_game() copies the built game with a watching script that records what
the player saw: every box and menu choice with the map, the quest and where
Wren stood, and the marks that F5 sets along the way."""
import os
import shutil

import kestal

GAME = os.path.join(kestal.BASE, "games", "quietbell")

WATCHER = r"""
EvaluateScript("main.js");
var Seen = [];
function Note(text) {
  var where = IsMapEngineRunning() ?
      GetCurrentMap() + " q" + Game.quest + " " + GetPersonX("wren") + "," + GetPersonY("wren") :
      "title q" + Game.quest;
  Seen.push(where + " " + text);
  var f = OpenRawFile("seen.txt", true);
  f.write(CreateByteArrayFromString(Seen.join("\n") + "\n"));
  f.close();
}
var shown = ShowBox, chosen = Choose, setUp = SetUpMapEngine, load = LoadSound;
LoadSound = function(name, streaming) {
  if (!/\.wav$/.test(name)) Note("music " + name);
  return arguments.length > 1 ? load(name, streaming) : load(name);
};
ShowBox = function(speaker, lines, more) {
  Note("box " + speaker + ": " + lines.join(" "));
  shown(speaker, lines, more);
};
Choose = function(items, x, y, at) {
  var choice = chosen(items, x, y, at);
  Note("menu " + items[0].text + " -> " + (choice < 0 ? "back" : items[choice].text));
  return choice;
};
SetUpMapEngine = function() {
  setUp();
  BindKey(KEY_F5, "Note('mark ' + GetPersonDirection('wren'))", "");
};
"""


def watched_game(base_dir, folder="quietbell"):
    """Copies the built game into base_dir/games/folder with the watcher as
    its main script; returns the game's directory."""
    root = os.path.join(base_dir, "games", folder)
    shutil.copytree(GAME, root)
    with open(os.path.join(root, "scripts", "watcher.js"), "w") as f:
        f.write(WATCHER)
    with open(os.path.join(root, "game.kgm")) as f:
        kgm = f.read().replace("script=main.js", "script=watcher.js")
    with open(os.path.join(root, "game.kgm"), "w") as f:
        f.write(kgm)
    return root


def seen(root):
    """The lines the watcher recorded."""
    with open(os.path.join(root, "other", "seen.txt")) as f:
        return f.read().splitlines()


class Events:
    """An event script for input.so, written flip by flip."""

    def __init__(self, joysticks=1):
        self.lines = ["joysticks %d 4" % joysticks, "1 key down F1"]
        self.flip = 3

    def at(self, flip, text):
        self.lines.append("%d %s" % (flip, text))

    def press(self, key, gap=8):
        """A key pressed for three flips; the next event comes `gap` flips later."""
        self.at(self.flip, "key down " + key)
        self.at(self.flip + 3, "key up " + key)
        self.flip += gap

    def hold(self, key, frames):
        """A key held for `frames` flips (one step of Wren's each)."""
        self.at(self.flip, "key down " + key)
        self.at(self.flip + frames, "key up " + key)
        self.flip += frames + 2

    def button(self, number, gap=8):
        self.at(self.flip, "button 0 %d down" % number)
        self.at(self.flip + 3, "button 0 %d up" % number)
        self.flip += gap

    def stick(self, x, y, frames):
        """Joystick 0 pushed to x, y (-1, 0 or 1 each) for `frames` flips."""
        self.at(self.flip, "axis 0 0 %d" % (x * 32767))
        self.at(self.flip, "axis 0 1 %d" % (y * 32767))
        self.at(self.flip + frames, "axis 0 0 0")
        self.at(self.flip + frames, "axis 0 1 0")
        self.flip += frames + 2

    def wait(self, flips):
        self.flip += flips

    def mark(self):
        """F5: the watcher notes where Wren stands."""
        self.press("F5", 3)

    def screenshot(self):
        """F12: the engine saves the next flip as a screenshot."""
        self.press("F12", 3)

    def quit(self):
        self.at(self.flip, "quit")

    def text(self):
        return "\n".join(self.lines) + "\n"


def new_game_to_maren(e):
    """The title's New game, the intro, and the talk with Maren."""
    e.press("Return")
    e.press("Space")
    e.press("Space")
    e.hold("Up", 112)
    e.hold("Right", 48)  # until Maren stands in the way
    e.mark()
    e.press("Space")  # talk
    e.screenshot()  # Maren's first box
    for _ in range(3):  # her three boxes
        e.press("Space")


def out_of_the_house(e):
    e.hold("Left", 40)
    e.hold("Down", 112)
    e.hold("Down", 37)  # through the door: 9 steps inside, 28 outside
    e.mark()


def to_ilse(e):
    """Along the road to Ilse with the joystick: its stick walks, button 0
    talks and goes on, button 1 pauses; the game is saved in slot 1 there."""
    e.stick(1, 0, 420)  # until Ilse, who stops when Wren comes near
    e.mark()
    e.button(0)  # talk
    e.screenshot()  # Ilse's first box
    for _ in range(2):  # her two boxes
        e.button(0)
    e.button(1)  # pause: Resume, Save, Load, Quit to title
    e.stick(0, 1, 3)
    e.wait(4)
    e.button(0)  # Save
    e.button(0)  # slot 1
    e.button(0)  # "Saved in slot 1."


def into_the_cave(e):
    """Up the path to the cave, past the bats to the clapper."""
    e.hold("Left", 174)
    e.hold("Up", 280)  # 152 steps to the cave mouth, 128 inside
    e.mark()
    e.hold("Right", 72)
    e.hold("Up", 100)  # stops at the rocks
    e.hold("Left", 20)
    e.hold("Up", 20)
    e.hold("Left", 76)
    e.mark()
    e.hold("Up", 50)  # into the bats' passage; their box comes after 30 frames
    e.screenshot()
    e.press("Space")
    e.hold("Up", 60)  # until the clapper is in the way
    e.mark()
    for _ in range(3):  # talk, and the two boxes
        e.press("Space")


def back_to_the_tower(e):
    """Out of the cave and to the tower, where the bell rings again."""
    e.hold("Down", 102)
    e.hold("Right", 76)
    e.hold("Down", 18)
    e.hold("Right", 20)
    e.hold("Down", 100)
    e.hold("Left", 72)
    e.mark()
    e.hold("Down", 160)  # 151 steps to the way out, 9 in the village
    e.hold("Down", 136)
    e.hold("Left", 88)
    e.mark()
    e.hold("Up", 30)  # onto the tower's door
    e.press("Space")  # the clapper goes back; the bell rings three times
    e.wait(240)
    e.press("Space")
    e.press("Space")
    e.press("Space")  # The End, back to the title


def save_and_quit(e):
    """Saves in slot 1 from the pause menu, quits to the title and leaves."""
    e.press("Escape")
    e.press("Down", 9)
    e.press("Return")  # Save
    e.press("Return")  # slot 1
    e.press("Space")  # "Saved in slot 1."
    e.press("Escape")
    e.press("Up")
    e.press("Return")  # Quit to title
    e.press("Up")
    e.press("Return")  # Quit


def continue_from_slot_1(e):
    """Continue from the title, load slot 1 again from the pause menu, quit
    to the title and leave the game."""
    e.press("Down", 9)
    e.press("Return")  # Continue
    e.press("Return")  # slot 1
    e.mark()
    e.press("Escape")
    e.press("Down", 9)
    e.press("Down", 9)
    e.press("Return")  # Load
    e.press("Return")  # slot 1
    e.mark()
    e.press("Escape")
    e.press("Up")
    e.press("Return")  # Quit to title
    e.press("Up")
    e.press("Return")  # Quit


def main_path():
    e = Events()
    new_game_to_maren(e)
    out_of_the_house(e)
    to_ilse(e)
    into_the_cave(e)
    back_to_the_tower(e)
    continue_from_slot_1(e)
    e.wait(20)
    e.quit()  # only if the game has not ended by itself
    return e
