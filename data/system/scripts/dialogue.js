// Dialogue boxes: a speech in a window at the bottom of the screen, with the
// speaker's name on its top line, the text wrapped by the font's own line
// breaking (font.wordWrapString, the lines drawTextBox draws) and cut into
// pages of as many lines as the box holds, typed out at a speed or shown at
// once, with an optional portrait at the box's left. The confirm action
// shows the rest of a page being typed, then turns the page; a blinking
// arrow says that more follows. Needs screen.js.
//
// Dialogue.options holds the defaults; a game changes them once, or passes
// some of them to one call. Dialogue.say(speaker, text, options) returns
// when the last page is turned; Dialogue.pages(...) gives the pages without
// showing them.

RequireSystemScript("screen.js");

var Dialogue = {
  options: {
    font: GetSystemFont(),
    windowStyle: GetSystemWindowStyle(),
    more: GetSystemDownArrow(),
    lines: 3,                 // lines in the box, the name's included
    margin: 16,               // from the screen's sides and bottom
    speed: 0,                 // characters a frame; 0 shows a page at once
    portrait: null,           // an image at the box's left
    nameColor: CreateColor(255, 214, 120),
    textColor: CreateColor(255, 255, 255),
    onPage: null,             // called as each page opens (a sound, say)
  },

  settings(options) {
    return Object.assign({}, this.options, options);
  },

  // The box's rectangle and where its text starts.
  layout(o) {
    const line = o.font.getHeight(), sw = GetScreenWidth(), sh = GetScreenHeight();
    const height = Math.max(o.lines * line, o.portrait ? o.portrait.height : 0);
    const box = {x: o.margin, y: sh - o.margin - height, width: sw - 2 * o.margin, height};
    const indent = o.portrait ? o.portrait.width + 6 : 0;
    return Object.assign(box, {textX: box.x + indent, textWidth: box.width - indent, line});
  },

  // The text's pages: arrays of lines, each page leaving the name's line free.
  pages(speaker, text, options) {
    const o = this.settings(options), box = this.layout(o);
    const room = Math.max(1, speaker ? o.lines - 1 : o.lines);
    const lines = o.font.wordWrapString(text, box.textWidth), pages = [];
    for (let i = 0; i < lines.length; i += room) pages.push(lines.slice(i, i + room));
    return pages;
  },

  draw(speaker, lines, shown, more, o) {
    const box = this.layout(o);
    o.windowStyle.drawWindow(box.x, box.y, box.width, box.height);
    if (o.portrait) o.portrait.blit(box.x, box.y);
    let y = box.y;
    if (speaker) {
      o.font.setColorMask(o.nameColor);
      o.font.drawText(box.textX, y, speaker);
      y += box.line;
    }
    o.font.setColorMask(o.textColor);
    for (const line of lines) {
      o.font.drawText(box.textX, y, line.slice(0, Math.max(0, shown)));
      shown -= line.length;
      y += box.line;
    }
    if (more) o.more.blit(box.x + box.width - o.more.width, box.y + box.height - o.more.height);
  },

  showPage(speaker, lines, last, o) {
    const length = lines.reduce((sum, line) => sum + line.length, 0);
    let shown = o.speed > 0 ? 0 : length;
    if (o.onPage) o.onPage();
    Input.settle();
    for (let frame = 0; ; frame++) {
      Screen.drawBackdrop();
      this.draw(speaker, lines, Math.floor(shown), !last && shown >= length && frame % 40 < 24, o);
      Screen.frame();
      if (Input.pressed("confirm")) {
        if (shown >= length) return;
        shown = length;
      } else if (shown < length) {
        shown = Math.min(length, shown + o.speed);
      }
    }
  },

  // Shows the speech page by page; a speaker of "" has no name line.
  say(speaker, text, options) {
    const o = this.settings(options), pages = this.pages(speaker, text, options);
    pages.forEach((lines, i) => this.showPage(speaker, lines, i === pages.length - 1, o));
    Input.consume("confirm");
  },

  // Several speeches in turn: [[speaker, text], ...].
  converse(speeches, options) {
    for (const [speaker, text] of speeches) this.say(speaker, text, options);
  },
};
