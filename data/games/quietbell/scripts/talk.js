// What the persons say, by the state of the quest. Talking to a person turns
// it to Wren; some talks move the quest on.

var SPEECHES = {
  maren: function() {
    if (Game.quest == QUEST.BEGUN) {
      Game.quest = QUEST.ASKED;
      return [["Maren", "Wren, there you are. The bell rang hollow this morning: " +
                        "its clapper is gone."],
              ["Maren", "Without the bell the fishers can't tell when to come home. " +
                        "I think the jackdaw took it."],
              ["Maren", "It nests in Jackdaw Hollow, the cave north of the village. " +
                        "Ask Ilse the baker for her lantern."]];
    }
    if (Game.quest == QUEST.ASKED)
      return [["Maren", "Ilse sells her bread on the road before the bakery, east of the tower."]];
    if (Game.quest == QUEST.LANTERN)
      return [["Maren", "You have the lantern? Then go: the Hollow is up the path past the well. " +
                        "Mind the bats."]];
    return [["Maren", "The clapper! Take it to the tower, child, and let Mossford hear its bell."]];
  },
  ilse: function() {
    if (Game.quest == QUEST.BEGUN)
      return [["Ilse", "Good morning, Wren! Maren was looking for you. She sounded worried."]];
    if (Game.quest == QUEST.ASKED) {
      Game.quest = QUEST.LANTERN;
      return [["Ilse", "The jackdaw has the clapper? That bird took a silver spoon " +
                       "from my sill last spring!"],
              ["Ilse", "Here, take my lantern. It burns all day on one filling. " +
                       "Bring it back with the clapper."]];
    }
    if (Game.quest == QUEST.LANTERN)
      return [["Ilse", "Good luck in the Hollow. Keep the flame away from the bats."]];
    return [["Ilse", "You found it! Run to the tower, quick, before the boats go out again."]];
  },
  tobin: function() {
    if (Game.quest == QUEST.CLAPPER)
      return [["Tobin", "Is that the clapper? Well done, lass. I'll row home on time tonight."]];
    if (HasTalked("tobin"))
      return [["Tobin", "The pool in the Hollow is deep and cold. Don't lean over it " +
                        "to look at yourself."]];
    return [["Tobin", "Fish don't care about bells, but I do. Last night I rowed " +
                      "in circles till midnight."],
            ["Tobin", "That jackdaw flies up to the cliff every morning, with something " +
                      "bright in its beak."]];
  },
  pip: function() {
    if (Game.quest == QUEST.CLAPPER) return [["Pip", "You found the clapper! Let me see, let me see!"]];
    if (Game.quest == QUEST.LANTERN)
      return [["Pip", "Is that Ilse's lantern? Can I carry it? Just to the well?"]];
    return [["Pip", "Why did the bell stop? Is it sick? Do bells get sick?"]];
  },
  jackdaw: function() {
    Sfx("caw");
    return [["Jackdaw", "Kraa!"]];
  },
  clapper: function() {
    return [["", "There, beside the nest, glinting in the lantern light: " +
                 "the bell's bronze clapper!"],
            ["Wren", "Got it. Sorry, jackdaw: it isn't yours to keep."]];
  }
};

function Talk(name) {
  if (name != "clapper") TurnTo(name, "wren");
  Converse(SPEECHES[name]());
  Talked(name);
  if (name == "tobin") SetPersonDirection(name, "south");  // back to his fishing
  if (name == "clapper") TakeClapper();
}

// The jackdaw caws and flies off over the rocks.
function TakeClapper() {
  Game.quest = QUEST.CLAPPER;
  Sfx("pickup");
  DestroyPerson("clapper");
  Sfx("caw");
  IgnoreTileObstructions("jackdaw", true);
  IgnorePersonObstructions("jackdaw", true);
  ClearPersonCommands("jackdaw");
  SetPersonSpeed("jackdaw", 2);
  Walk("jackdaw", "north", 40);
  QueuePersonScript("jackdaw", "DestroyPerson('jackdaw')", false);
}
