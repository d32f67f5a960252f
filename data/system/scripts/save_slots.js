// Save slots: numbered save files (save/<prefix><n>.sav) that each hold a
// game's state as JSON, with the place and play time that describe the slot
// in a list. Built on FileExists and the save files of OpenFile, which the
// engine replaces whole on every write (a killed game leaves the old save
// or the new one, never a mix). Needs nothing else of the toolkit.
//
//   const slots = new SaveSlots({count: 3});
//   slots.save(1, {place: "Mossford", seconds: 192, data: {quest: 2}});
//   slots.list()      // [{slot: 1, state: "used", place, seconds, text}, ...]
//   slots.load(1)     // {place, seconds, data}, or null for an empty slot
//   slots.remove(1)   // the slot is empty again
//
// A slot's state is "empty" (no file, or removed), "used", or "damaged" (its
// data does not read back). Save files have no removal, so a removed slot
// is a file whose data is empty.

var SaveSlots = class {
  constructor({count = 3, prefix = "slot"} = {}) {
    Object.assign(this, {count, prefix});
  }

  fileName(slot) {
    return `${this.prefix}${slot}.sav`;
  }

  // "m:ss", or "h:mm:ss" from an hour on.
  static clockText(seconds) {
    const two = (n) => (n < 10 ? "0" : "") + n;
    const h = Math.floor(seconds / 3600), m = Math.floor(seconds / 60) % 60, s = seconds % 60;
    return h > 0 ? `${h}:${two(m)}:${two(s)}` : `${m}:${two(s)}`;
  }

  // Reading a key a file lacks would add it, so absent slots are never opened.
  read(slot) {
    if (!FileExists(this.fileName(slot))) return null;
    const file = OpenFile(this.fileName(slot));
    const stored = {place: file.read("place", ""), seconds: file.read("seconds", 0),
                    text: file.read("data", "")};
    file.close();
    return stored;
  }

  describe(slot) {
    const stored = this.read(slot);
    if (!stored || stored.text === "") return {slot, state: "empty", text: "empty"};
    let data;
    try {
      data = JSON.parse(stored.text);
    } catch (error) {
      return {slot, state: "damaged", text: "damaged"};
    }
    const {place, seconds} = stored;
    return {slot, state: "used", place, seconds, data,
            text: `${place}  ${SaveSlots.clockText(seconds)}`};
  }

  list() {
    return Array.from({length: this.count}, (_, i) => this.describe(i + 1));
  }

  load(slot) {
    const slotState = this.describe(slot);
    if (slotState.state !== "used") return null;
    const {place, seconds, data} = slotState;
    return {place, seconds, data};
  }

  // place: a text for the list; seconds: the play time; data: anything JSON
  // keeps. Characters past ASCII are written escaped, so any text survives.
  save(slot, {place = "", seconds = 0, data = null} = {}) {
    const text = JSON.stringify(data).replace(
        /[\u007f-\uffff]/g, (c) => "\\u" + c.charCodeAt(0).toString(16).padStart(4, "0"));
    const file = OpenFile(this.fileName(slot));
    file.write("place", String(place));
    file.write("seconds", Math.floor(seconds));
    file.write("data", text);
    file.close();
  }

  remove(slot) {
    if (!FileExists(this.fileName(slot))) return;
    const file = OpenFile(this.fileName(slot));
    file.write("data", "");
    file.close();
  }
};
