"""Writes a built map as a Tiled map (.tmx, CSV layers, one external
tileset) with its persons, triggers and zones as objects of those classes."""
from xml.sax.saxutils import quoteattr

from art.sheet import T


class Built:
    """A map ready to be written: its title, its layers (bottom first), the
    index of the layer the persons stand on (the start layer, so the game
    finds it where the map puts the player), objects and map properties."""

    def __init__(self, name, title, sheet, layers, ground, properties):
        self.name, self.title, self.sheet, self.layers = name, title, sheet, layers
        self.ground = ground
        self.properties = dict(properties, start_layer=ground)
        self.objects = []

    def person(self, name, x, y, spriteset, **scripts):
        self.objects.append(("person", name, x, y, None, dict(spriteset=spriteset, **scripts)))

    def trigger(self, x, y, script):
        """A trigger on the centre of tile (x, y)."""
        self.objects.append(("trigger", "", x * T + T // 2, y * T + T // 2, None,
                             dict(script=script)))

    def zone(self, x, y, w, h, script, steps):
        """A zone over tiles x..x+w-1, y..y+h-1."""
        self.objects.append(("zone", "", x * T, y * T, (w * T, h * T),
                             dict(script=script, reactivate_steps=steps)))


def _properties(props, indent):
    if not props:
        return []
    out = [indent + "<properties>"]
    for key, value in props.items():
        kind = ' type="int"' if isinstance(value, int) else ""
        out.append('%s <property name="%s"%s value=%s/>' % (indent, key, kind,
                                                             quoteattr(str(value))))
    out.append(indent + "</properties>")
    return out


def write_tmx(path, built):
    w, h = built.layers[0].w, built.layers[0].h
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<map version="1.10" orientation="orthogonal" renderorder="right-down" '
             'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" '
             'nextlayerid="%d" nextobjectid="%d">' % (w, h, T, T, len(built.layers) + 2,
                                                       len(built.objects) + 1)]
    lines += _properties(built.properties, " ")
    lines.append(' <tileset firstgid="1" source="%s.tsx"/>' % built.sheet.name)
    for index, layer in enumerate(built.layers):
        attrs = ""
        if "parallax" in layer.settings:
            attrs = ' parallaxx="%g" parallaxy="%g"' % layer.settings["parallax"]
        lines.append(' <layer id="%d" name="%s" width="%d" height="%d"%s>'
                     % (index + 1, layer.name, w, h, attrs))
        props = {}
        if layer.settings.get("reflective"):
            props["reflective"] = "true"
        if "scroll" in layer.settings:  # pixels per frame
            props["scroll_x"], props["scroll_y"] = ("%g" % v for v in layer.settings["scroll"])
        lines += _properties(props, "  ")
        rows = [",".join(str(t + 1 if t else 0) for t in layer.cells[y]) for y in range(h)]
        lines.append('  <data encoding="csv">')
        lines.append(",\n".join(rows))
        lines.append("</data>")
        lines.append(" </layer>")
        if index == built.ground:
            lines.append(' <objectgroup id="%d" name="persons, triggers and zones">'
                         % (len(built.layers) + 1))
            for k, (kind, name, x, y, size, props) in enumerate(built.objects):
                shape = ' width="%d" height="%d"' % size if size else ""
                lines.append('  <object id="%d"%s type="%s" x="%d" y="%d"%s>'
                             % (k + 1, ' name=%s' % quoteattr(name) if name else "", kind, x, y,
                                shape))
                lines += _properties({k2: v for k2, v in props.items() if v != ""}, "   ")
                if not size:
                    lines.append("   <point/>")
                lines.append("  </object>")
            lines.append(" </objectgroup>")
    lines.append("</map>")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
