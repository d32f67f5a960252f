// Font objects and the functions that make them. A font object holds the
// font (owned unless it is the game's system font) and its own colour mask,
// initially opaque white, which tints everything it draws.
#include <memory>

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "graphics/KFont.h"
#include "script/Args.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"
#include "script/api/Images.h"

namespace kestal {

// Lets scripts draw, measure, copy and edit fonts through objects that wrap a KFONT. WrapFont
// joins the font, an ownership flag and the method table: LoadFont and clone hand their font over,
// while GetSystemFont only lends the engine's, and this destructor deletes just the fonts handed
// over. The methods fetch the record, check and convert the arguments, and call the font only if
// the conversions succeeded. The drawing methods also stop early on skipped frames and pass the
// record's mask along, so the tint belongs to the object and not to the font.
FontRecord::~FontRecord() {
  if (owns) delete font;
}

// Each character's pixels twice: the Image32 and the driver image.
size_t FontRecord::HeldBytes() const {
  // A lent font counts as nothing, because collecting its object would free no pixels.
  if (!owns || !font) return 0;
  size_t pixels = 0;
  for (int code = 0; code < font->getNumCharacters(); ++code) {
    const Image32& character = font->getCharacter(code);
    // Widened before multiplying, so the product is not computed in int.
    pixels += size_t(character.width()) * size_t(character.height());
  }
  // A font of 256 characters of 8 by 16 pixels has 32768 pixels, so it counts as 65536 times the
  // size of an RGBA.
  return 2 * pixels * sizeof(RGBA);
}

namespace {

const JSClass kFontClass = RecordClass("font");

// Declared ahead because of a circle: ksFontClone calls WrapFont, WrapFont needs kFontProperties,
// and that table names ksFontClone.
JSObject* WrapFont(JSContext* cx, KFONT* font, bool owns);

// --- Methods ---

void ksFontSetColorMask(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f || !c.AtLeast(1)) return;
  const RGBA mask = c.Color(0);
  // A bad colour leaves the old mask in place. Text already drawn is unaffected; the mask is read
  // at each draw.
  if (c.ok()) f->mask = mask;
}

void ksFontGetColorMask(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (f) c.ReturnObject(WrapColor(c.cx, f->mask));
}

void ksFontDrawCharacter(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  // The order matters: missing arguments are reported even on a skipped frame, but the conversions
  // and the drawing are spared. The other drawing methods here do the same.
  if (!f || !c.AtLeast(3) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1), code = c.Int(2);
  // One check after the conversions is enough, since a failed one shows in c.ok(); the values are
  // not used before it.
  if (c.ok()) f->font->drawCharacter(x, y, code, f->mask);
}

void ksFontDrawText(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f || !c.AtLeast(3) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1);
  const std::string text = c.String(2);
  if (c.ok()) f->font->drawText(x, y, text, f->mask);
}

void ksFontDrawZoomedText(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f || !c.AtLeast(4) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1);
  // Read as a double, so fractional scales such as 1.5 survive.
  const double scale = c.Double(2);
  const std::string text = c.String(3);
  if (c.ok()) f->font->drawZoomedText(x, y, scale, text, f->mask);
}

void ksFontDrawTextBox(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f || !c.AtLeast(6) || c.SkipFrame()) return;
  const int x = c.Int(0), y = c.Int(1), w = c.Int(2), h = c.Int(3), offset = c.Int(4);
  const std::string text = c.String(5);
  if (c.ok()) f->font->drawTextBox(x, y, w, h, offset, text, f->mask);
}

void ksFontGetHeight(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (f) c.ReturnInt(f->font->getHeight());
}

void ksFontGetStringWidth(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f || !c.AtLeast(1)) return;
  const std::string text = c.String(0);
  if (c.ok()) c.ReturnInt(f->font->getStringWidth(text));
}

void ksFontGetStringHeight(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f || !c.AtLeast(2)) return;
  const std::string text = c.String(0);
  const int width = c.Int(1);
  if (c.ok()) c.ReturnInt(f->font->getStringHeight(text, width));
}

void ksFontWordWrapString(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f || !c.AtLeast(2)) return;
  const std::string text = c.String(0);
  const int width = c.Int(1);
  // The vector of lines becomes a script array, one string per line.
  if (c.ok()) c.ReturnObject(NewStringArray(c.cx, f->font->wordWrapString(text, width)));
}

void ksFontClone(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f) return;
  std::unique_ptr<KFONT> copy = f->font->clone();
  // A failed copy is not a script error; the script gets null and has to test for it.
  if (!copy) return c.ReturnNull();
  // Ownership passes from the unique_ptr to the new record. The copy gets a fresh record with the
  // initial mask, so a tint set on the source font does not carry over.
  c.ReturnObject(WrapFont(c.cx, copy.release(), true));
}

void ksFontSave(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f || !c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (!c.ok()) return;
  if (!IsValidPath(name)) return c.Errorf("Invalid filename: '%s'", name.c_str());
  // A failed write comes back as false, unlike an invalid name, which raises an error above.
  c.ReturnBool(c.engine().SaveFont(*f->font, name));
}

void ksFontGetCharacterImage(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f || !c.AtLeast(1)) return;
  const int code = c.Int(0);
  if (!c.ok()) return;
  IMAGE image = f->font->getCharacterImage(code);
  // Failures of the character calls go to the host's map engine report rather than to c.Error,
  // here and in ksFontSetCharacterImage.
  if (!image) return c.host.ReportMapEngineError("font.getCharacter() failed");
  JSObject* object = WrapImage(c.cx, image, true);
  // The image is a new one made for this call. WrapImage takes it over only on success, so after a
  // failure it has to be destroyed here or it would leak.
  if (!object) c.engine().DestroyImage(image);
  c.ReturnObject(object);
}

void ksFontSetCharacterImage(Call& c) {
  FontRecord* f = c.Receiver<FontRecord>();
  if (!f || !c.AtLeast(2)) return;
  const int code = c.Int(0);
  IMAGE image = c.Image(1);
  // Covers both the code and the image argument, so the font is changed only when both are usable.
  if (!c.ok()) return;
  if (!f->font->setCharacterImage(code, image))
    c.host.ReportMapEngineError("font.setCharacter() failed");
}

const NativeSpec kFontMethods[] = {
    {"setColorMask", Native<ksFontSetColorMask>, 1, "color",
     "Sets the colour the font's text is tinted with"},
    {"getColorMask", Native<ksFontGetColorMask>, 0, "", "Returns the tint colour"},
    {"drawCharacter", Native<ksFontDrawCharacter>, 3, "x, y, code",
     "Draws the character of the code at (x, y)"},
    {"drawText", Native<ksFontDrawText>, 3, "x, y, text", "Draws the text on one line at (x, y)"},
    {"drawZoomedText", Native<ksFontDrawZoomedText>, 4, "x, y, scale, text",
     "Draws the text scaled by scale"},
    {"drawTextBox", Native<ksFontDrawTextBox>, 6, "x, y, width, height, offset, text",
     "Draws the text word-wrapped inside the box, starting offset pixels down"},
    {"getHeight", Native<ksFontGetHeight>, 0, "", "Returns the height of a line of text in pixels"},
    {"getStringWidth", Native<ksFontGetStringWidth>, 1, "text",
     "Returns the width of the text in pixels"},
    {"getStringHeight", Native<ksFontGetStringHeight>, 2, "text, width",
     "Returns the height drawTextBox needs for the text in a box of that width"},
    {"wordWrapString", Native<ksFontWordWrapString>, 2, "text, width",
     "Kestal's own: returns the lines drawTextBox draws for the text in a box of that width, as "
     "an array of strings (getStringHeight is their number times getHeight)"},
    {"clone", Native<ksFontClone>, 0, "", "Returns an independent copy of the font"},
    {"save", Native<ksFontSave>, 0, "filename",
     "Writes the font to fonts/; returns whether it was written"},
    {"getCharacterImage", Native<ksFontGetCharacterImage>, 1, "code",
     "Returns a new image of the character of the code"},
    {"setCharacterImage", Native<ksFontSetCharacterImage>, 2, "code, image",
     "Replaces the character of the code with the image's pixels"},
};
const OwnProperties kFontProperties{kFontMethods};

// The record holds the font before the object is made, so when that fails an owned font is deleted
// with the record and callers must not free it. WrapImage does the opposite and leaves the image
// with its caller on failure.
JSObject* WrapFont(JSContext* cx, KFONT* font, bool owns) {
  auto record = std::make_unique<FontRecord>();
  record->font = font;
  record->owns = owns;
  return NewRecordObject(cx, kFontClass, std::move(record), &kFontProperties);
}

// --- Global functions ---

void ksGetSystemFont(Call& c) { c.ReturnObject(WrapFont(c.cx, c.engine().GetSystemFont(), false)); }

void ksLoadFont(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (!c.ok()) return;
  // Checked before the engine sees the name, so an invalid path gets its own message and no search
  // is made.
  if (!IsValidPath(name)) return c.Errorf("Invalid filename: '%s'", name.c_str());
  KFONT* font = c.engine().LoadFont(name);
  if (!font)
    return c.Error("Could not load font '" + name + "'\n" +
                   c.engine().DescribeSearch("fonts/", name));
  c.ReturnObject(WrapFont(c.cx, font, true));  // a failed wrap deletes the font
}

const NativeSpec kFontFunctions[] = {
    {"GetSystemFont", Native<ksGetSystemFont>, 0, "", "Returns the engine's system font"},
    {"LoadFont", Native<ksLoadFont>, 1, "filename", "Loads a font (.rfn) from fonts/"},
};

}  // namespace

// Adds only the functions that make fonts; the methods come with each object from WrapFont.
bool RegisterFontsFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kFontFunctions);
}

// Lists the same method table the live objects use, so a method added there is documented as well.
const ClassReference kFontsClasses[] = {
    {&kFontClass,
     "A font, with a colour mask that tints its text (opaque white at first)",
     {kFontMethods},
     {}},
};

const GroupReference kFontsReference = {
    "Fonts",
    "Fonts draw and measure text; font_converter makes them from TrueType",
    kFontFunctions,
    kFontsClasses,
};

}  // namespace kestal
