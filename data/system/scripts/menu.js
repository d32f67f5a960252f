// Choice menus: items in a window, one marked by an arrow, moved with the up
// and down actions (repeating while held), chosen with confirm, left with
// back. Items are texts or {text, enabled}; a disabled item is drawn grey
// and cannot be chosen. Needs screen.js.
//
// Menu.choose(items, options) returns the chosen item's index, or -1 when
// the menu was left with back (unless options.cancel is false). The menu
// stands at options.x, options.y, or in the middle of the screen.

RequireSystemScript("screen.js");

var Menu = {
  options: {
    font: GetSystemFont(),
    windowStyle: GetSystemWindowStyle(),
    arrow: GetSystemArrow(),
    textColor: CreateColor(255, 255, 255),
    disabledColor: CreateColor(150, 150, 170),
    at: 0,                    // the item marked first
    cancel: true,             // whether back leaves the menu
    onMove: null,             // called when the arrow moves (a sound, say)
    onChoose: null,
    onRefuse: null,           // confirm on a disabled item
    onCancel: null,
  },

  items(items) {
    return items.map((item) => (typeof item === "string" ? {text: item} : item));
  },

  layout(items, o) {
    const line = o.font.getHeight(), indent = o.arrow.width + 6;
    const width = indent + Math.max(0, ...items.map((item) => o.font.getStringWidth(item.text)));
    const height = items.length * line;
    const x = o.x === undefined ? (GetScreenWidth() - width) >> 1 : o.x;
    const y = o.y === undefined ? (GetScreenHeight() - height) >> 1 : o.y;
    return {x, y, width, height, line, indent};
  },

  draw(items, at, o) {
    const box = this.layout(items, o);
    o.windowStyle.drawWindow(box.x, box.y, box.width, box.height);
    items.forEach((item, i) => {
      const y = box.y + i * box.line;
      o.font.setColorMask(item.enabled === false ? o.disabledColor : o.textColor);
      o.font.drawText(box.x + box.indent, y, item.text);
      if (i === at) o.arrow.blit(box.x, y + ((box.line - o.arrow.height) >> 1));
    });
  },

  choose(list, options) {
    const o = Object.assign({}, this.options, options), items = this.items(list);
    const call = (hook) => hook && hook();
    let at = Math.min(Math.max(0, o.at), items.length - 1);
    Input.settle();
    for (;;) {
      Screen.drawBackdrop();
      this.draw(items, at, o);
      Screen.frame();
      if (Input.repeated("up") || Input.repeated("down")) {
        at = (at + (Input.repeated("up") ? items.length - 1 : 1)) % items.length;
        call(o.onMove);
      } else if (Input.pressed("confirm")) {
        if (items[at].enabled === false) {
          call(o.onRefuse);
          continue;
        }
        call(o.onChoose);
        Input.consume("confirm");
        return at;
      } else if (o.cancel && Input.pressed("back")) {
        call(o.onCancel);
        Input.consume("back");
        return -1;
      }
    }
  },
};
