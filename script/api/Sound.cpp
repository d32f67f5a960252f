// Sound objects: a sampled sound or a MIDI song behind one set of methods.
// Each method acts on the sampled stream when there is one, else on the MIDI
// stream; the MIDI side has no volume, pan or pitch. Clones share the
// streams, so playing or changing one affects the other.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "platform/audio/Audio.h"
#include "script/Args.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// A script's sound object carries a record with two stream pointers, and the methods choose
// between them by testing the sampled one. LoadSound fills one pointer according to the file name
// and fails if it stays null; clone copies both. The methods depend on this: when the sampled
// pointer is null they use the MIDI pointer without testing it. WrapSound is the single place
// where a record is filled and turned into an object, for LoadSound and clone alike.
struct SoundRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x7A5E371A;
  static constexpr const char* kBinding = "ksSound";
  SoundRecord() : ScriptRecord(kMagic) {}
  // Zero for MIDI and for streamed sounds, since LoadSound counts bytes just for sounds decoded
  // whole. A clone is given the same figure as its original.
  size_t HeldBytes() const override { return decoded_bytes; }
  SoundStreamPtr sound;
  MidiStreamPtr midi;
  size_t decoded_bytes = 0;  // a sound decoded whole, counted as 16-bit stereo
};

const JSClass kSoundClass = RecordClass("sound");
// Declared ahead of its definition because the two depend on each other: WrapSound needs the
// properties, and their method table holds clone, which calls WrapSound.
extern const OwnProperties kSoundProperties;

// The pointers come by value so that both callers fit: LoadSound moves its streams in, while clone
// passes copies and the original keeps its own. At least one of them must be set.
JSObject* WrapSound(JSContext* cx, SoundStreamPtr sound, MidiStreamPtr midi,
                    size_t decoded_bytes) {
  auto record = std::make_unique<SoundRecord>();
  record->sound = std::move(sound);
  record->midi = std::move(midi);
  record->decoded_bytes = decoded_bytes;
  return NewRecordObject(cx, kSoundClass, std::move(record), &kSoundProperties);
}

void ksSoundPlay(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (!s || !c.AtLeast(1)) return;
  bool repeat = c.Bool(0);
  if (!c.ok()) return;
  if (s->sound) {
    // Looping is set before the start, so the stream already has the new setting when it begins to
    // play.
    s->sound->SetRepeat(repeat);
    s->sound->Play();
  } else {
    s->midi->SetRepeat(repeat);
    s->midi->Play();
  }
}

void ksSoundPause(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (!s) return;
  // Without a Reset() here the sampled stream is left where it stopped, which is the difference
  // from stop.
  if (s->sound) s->sound->Stop();
  else s->midi->Stop();
}

void ksSoundStop(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (!s) return;
  if (s->sound) {
    s->sound->Stop();
    s->sound->Reset();
  } else {
    s->midi->Stop();
  }
}

void ksSoundSetVolume(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (!s || !c.AtLeast(1)) return;
  int volume = c.Int(0);
  if (!c.ok() || !s->sound) return;
  // Clamping comes before the division, so the stream gets a factor from 0.0 to 1.0: 300 becomes
  // 255 and then 1.0, -5 becomes 0, and 51 becomes 0.2. On MIDI the argument is still converted,
  // so a bad one is an error there too.
  volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
  s->sound->SetVolume(volume / 255.0f);
}

void ksSoundGetVolume(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  // The conversion to int drops the fraction, so a stream at 0.5 gives 127. MIDI reports full
  // volume, as it has none to ask for.
  if (s) c.ReturnInt(s->sound ? int(s->sound->GetVolume() * 255) : 255);
}

void ksSoundSetPan(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (!s || !c.AtLeast(1)) return;
  int pan = c.Int(0);
  // Maps -255 to -1.0, 0 to the centre and 255 to 1.0. The quotient goes to the stream as it is,
  // without the clamp that setVolume applies.
  if (c.ok() && s->sound) s->sound->SetPan(pan / 255.0f);
}

void ksSoundGetPan(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  // Truncation is towards zero on both sides: 0.5 gives 127 and -0.5 gives -127. MIDI answers 0,
  // the centre.
  if (s) c.ReturnInt(s->sound ? int(s->sound->GetPan() * 255) : 0);
}

void ksSoundSetPitch(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (!s || !c.AtLeast(1)) return;
  double pitch = c.Double(0);
  // The stream takes a float, so a script's 1.1 arrives as about 1.10000002.
  if (c.ok() && s->sound) s->sound->SetPitchShift(float(pitch));
}

void ksSoundGetPitch(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (s) c.ReturnDouble(s->sound ? s->sound->GetPitchShift() : 1.0);
}

void ksSoundIsPlaying(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (s) c.ReturnBool(s->sound ? s->sound->IsPlaying() : s->midi->IsPlaying());
}

void ksSoundIsSeekable(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  // A sampled stream has to be asked, but MIDI answers true at once, and setPosition does pass
  // positions on to it.
  if (s) c.ReturnBool(s->sound ? s->sound->IsSeekable() : true);
}

void ksSoundGetPosition(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (s) c.ReturnInt(s->sound ? s->sound->GetPosition() : s->midi->GetPosition());
}

void ksSoundSetPosition(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (!s || !c.AtLeast(1)) return;
  // The position is handed over without a range check here; its unit depends on which stream
  // receives it.
  int position = c.Int(0);
  if (!c.ok()) return;
  if (s->sound) s->sound->SetPosition(position);
  else s->midi->SetPosition(position);
}

void ksSoundGetLength(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (s) c.ReturnInt(s->sound ? s->sound->GetLength() : s->midi->GetLength());
}

void ksSoundClone(Call& c) {
  SoundRecord* s = c.Receiver<SoundRecord>();
  if (s) c.ReturnObject(WrapSound(c.cx, s->sound, s->midi, s->decoded_bytes));
}

const NativeSpec kSoundMethods[] = {
    {"play", Native<ksSoundPlay>, 1, "repeat", "Starts playing; with repeat true it loops"},
    {"pause", Native<ksSoundPause>, 0, "", "Stops playing, keeping the position"},
    {"stop", Native<ksSoundStop>, 0, "", "Stops playing and goes back to the start"},
    {"setVolume", Native<ksSoundSetVolume>, 1, "volume",
     "Sets the volume, 0 to 255 (no effect on MIDI)"},
    {"getVolume", Native<ksSoundGetVolume>, 0, "", "Returns the volume, 0 to 255"},
    {"setPan", Native<ksSoundSetPan>, 1, "pan",
     "Sets the balance, -255 (left) to 255 (right) (no effect on MIDI)"},
    {"getPan", Native<ksSoundGetPan>, 0, "", "Returns the balance, -255 to 255"},
    {"setPitch", Native<ksSoundSetPitch>, 1, "pitch",
     "Sets the pitch shift, 1 being normal (no effect on MIDI)"},
    {"getPitch", Native<ksSoundGetPitch>, 0, "", "Returns the pitch shift"},
    {"isPlaying", Native<ksSoundIsPlaying>, 0, "", "Returns whether it is playing"},
    {"isSeekable", Native<ksSoundIsSeekable>, 0, "", "Returns whether setPosition can move in it"},
    {"getPosition", Native<ksSoundGetPosition>, 0, "",
     "Returns the playing position: sample frames, or milliseconds for MIDI"},
    {"setPosition", Native<ksSoundSetPosition>, 1, "position",
     "Moves to the position, in the units of getPosition"},
    {"getLength", Native<ksSoundGetLength>, 0, "",
     "Returns the length, in the units of getPosition"},
    {"clone", Native<ksSoundClone>, 0, "",
     "Returns a second object on the same sound: playing or stopping either affects both"},
};
const OwnProperties kSoundProperties{kSoundMethods};

void ksLoadSound(Call& c) {
  if (!c.AtLeast(1)) return;
  std::string name = c.String(0);
  // An omitted second argument means streaming; when given, it is converted before the ok() test
  // below covers both arguments.
  bool streaming = c.Has(1) ? c.Bool(1) : true;
  if (!c.ok()) return;
  if (!IsValidPath(name)) return c.Errorf("Invalid filename: '%s'", name.c_str());
  SoundStreamPtr sound;
  MidiStreamPtr midi;
  // The name alone decides the loader, not the file's contents, and the other pointer stays null.
  // The streaming choice has no effect on a MIDI file.
  if (IsMidiFileName(name)) midi = c.engine().LoadMIDI(name);
  else sound = c.engine().LoadSound(name, streaming);
  if (!sound && !midi)
    return c.Error("Could not load sound '" + name + "'\n" +
                   c.engine().DescribeSearch("sounds/", name, false));
  // Must be worked out before the next line moves the stream away. A frame of 16-bit stereo takes
  // 2 * 2 = 4 bytes, so 44100 frames count as 176400. A negative length counts as 0, and the cast
  // comes before the multiplication so that the product is not formed in int.
  const size_t decoded = sound && !streaming ? size_t(std::max(0, sound->GetLength())) * 4 : 0;
  c.ReturnObject(WrapSound(c.cx, std::move(sound), std::move(midi), decoded));
}

// The row says 2 arguments although the function demands just one, because streaming is optional.
const NativeSpec kSoundFunctions[] = {
    {"LoadSound", Native<ksLoadSound>, 2, "filename[, streaming]",
     "Opens a sound or music file from sounds/ (MIDI by .mid, .midi or .rmi); streaming (default "
     "true) reads it while playing"},
};

}  // namespace

bool RegisterSoundFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kSoundFunctions);
}

// Uses the method table that the objects themselves are built from, so the reference lists the
// same methods that scripts can call.
const ClassReference kSoundClasses[] = {
    {&kSoundClass, "A sound, module or song ready to play", {kSoundMethods}, {}},
};

const GroupReference kSoundReference = {
    "Sound and music",
    "Sampled sounds (WAV, Ogg Vorbis, FLAC, MP3 ...), tracker modules and MIDI songs",
    kSoundFunctions,
    kSoundClasses,
};

}  // namespace kestal
