/*
 * Opens and closes the sound and MIDI devices and turns files into streams on them. OpenAudio
 * fills the two device globals, and without them the open calls return null. A device without an
 * output leads to silent streams; otherwise a decoder or synthesiser source is wrapped in an
 * OpenAL stream. Those streams hold the output themselves, so they outlast the globals that
 * CloseAudio clears.
 */
#include "platform/audio/Audio.h"
#include <algorithm>
#include <fstream>
#include <new>

#include "platform/audio/AudioFileAdapter.h"
#include "platform/audio/MidiFile.h"
#include "platform/audio/MidiSynth.h"
#include "platform/audio/NullDevice.h"
#include "platform/audio/OpenALDevice.h"

namespace kestal {

namespace {

// A device is silent when it has no output.
struct SoundDevice {
  std::string name;
  std::shared_ptr<OpenALOutput> output;
};

struct MidiDevice {
  std::string name;
  std::shared_ptr<OpenALOutput> output;
  std::string soundfont_path;
  SoundfontPtr soundfont;  // loaded by the first song
};

std::shared_ptr<SoundDevice> g_sound;
std::shared_ptr<MidiDevice> g_midi;
std::string g_notice;

bool HasSoundCard() {
  std::ifstream cards("/proc/asound/cards");
  std::string first;
  // A missing or empty file counts as no card, as does a first line containing "no soundcards".
  return std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

// Why the configured output could not be opened.
std::string SoundOffReason(const std::string& driver) {
  if (!IsSystemDefaultOutput(driver)) return "the sound device '" + driver + "' could not be opened";
  return HasSoundCard() ? "the sound device could not be opened" : "no sound card was found";
}

std::shared_ptr<SoundDevice> OpenSoundDevice(const std::string& name) {
  if (name == "null") return std::make_shared<SoundDevice>(SoundDevice{name, nullptr});
  auto output = OpenOpenALOutput(name);
  if (!output) return nullptr;
  return std::make_shared<SoundDevice>(SoundDevice{name, output});
}

// "" is the default MIDI device: FluidSynth on the default output, which
// needs a soundfont.
std::shared_ptr<MidiDevice> OpenMidiDevice(const std::string& name) {
  if (name == "null") return std::make_shared<MidiDevice>(MidiDevice{name, nullptr, "", nullptr});
  if (!name.empty()) return nullptr;
  // The soundfont is looked for first, so that no output is opened when there is none to play
  // with.
  std::string soundfont = FindSoundfont();
  if (soundfont.empty()) return nullptr;
  // An output that is still open is shared whatever its name, so music joins the sound device's
  // output, which OpenAudio opens first.
  auto output = OpenOpenALOutput("");
  if (!output) return nullptr;
  return std::make_shared<MidiDevice>(MidiDevice{name, output, soundfont, nullptr});
}

// MIDI music on the synthesiser, in milliseconds over a stream in frames.
class SynthMidiStream : public MidiStream {
 public:
  SynthMidiStream(SoundStreamPtr stream, int length_ms, int rate)
      : stream_(std::move(stream)), length_(length_ms), rate_(rate) {}

  void Play() override { stream_->Play(); }
  // The stream's own Stop only pauses; the Reset after it makes the next Play start from the
  // beginning.
  void Stop() override {
    stream_->Stop();
    stream_->Reset();
  }
  bool IsPlaying() override { return stream_->IsPlaying(); }
  void SetRepeat(bool repeat) override { stream_->SetRepeat(repeat); }
  bool GetRepeat() override { return stream_->GetRepeat(); }
  int GetLength() override { return length_; }
  // At 44100 frames a second, 1500 ms is frame 66150. The product is taken in 64 bits because
  // 90000 ms already gives 3969000000, too large for an int.
  void SetPosition(int ms) override { stream_->SetPosition(int(int64_t(ms) * rate_ / 1000)); }
  int GetPosition() override { return int(int64_t(stream_->GetPosition()) * 1000 / rate_); }

 private:
  SoundStreamPtr stream_;
  int length_;
  int rate_;
};

}  // namespace

bool OpenAudio(const EngineConfig& config) {
  CloseAudio();
  g_notice.clear();
  switch (config.audio_preference) {
    case 0:
      g_sound = OpenSoundDevice(config.audio_driver);
      if (!g_sound) {
        g_notice = "Sound is off: " + SoundOffReason(config.audio_driver);
        g_sound = OpenSoundDevice("null");
      }
      g_midi = OpenMidiDevice("");
      if (!g_midi) g_midi = OpenMidiDevice("null");
      break;
    case 1:
      g_sound = OpenSoundDevice(config.audio_driver);
      g_midi = OpenMidiDevice("");
      break;
    case 2:
      g_sound = OpenSoundDevice("null");
      g_midi = OpenMidiDevice("null");
      break;
    default:
      break;
  }
  if (g_sound && g_midi) return true;
  // One device may have opened without the other; both are dropped so that failure leaves nothing
  // half open.
  CloseAudio();
  return false;
}

void CloseAudio() {
  g_sound.reset();
  g_midi.reset();
  // Streams still held elsewhere keep the output alive after the resets, so its refill thread has
  // to be stopped here; OpenOpenALOutput starts it again if the output is reused.
  HaltOpenALOutput();
}

const std::string& AudioNotice() { return g_notice; }

std::string GetSoundDeviceName() { return g_sound ? g_sound->name : ""; }
std::string GetMidiDeviceName() { return g_midi ? g_midi->name : ""; }

SoundStreamPtr OpenSound(std::unique_ptr<IFile> file, bool streaming) {
  std::shared_ptr<SoundDevice> device = g_sound;
  if (!device || !file) return nullptr;
  auto adapter = std::make_shared<AudioFileAdapter>(std::move(file));
  SampleSourcePtr source = OpenSampleSource(adapter);
  if (!source) return nullptr;
  if (!streaming) {
    source = LoadWhole(*source);
    if (!source) return nullptr;
  }
  // The source is opened before the output is looked at, so a silent device refuses the same files
  // as a real one.
  if (!device->output) return OpenNullStream(std::move(source));
  return OpenOpenALStream(device->output, std::move(source));
}

namespace {

MidiStreamPtr OpenMidiSong(std::vector<uint8_t> smf) {
  std::shared_ptr<MidiDevice> device = g_midi;
  if (!device) return nullptr;
  MidiTiming timing;
  if (!timing.Parse(smf)) return nullptr;
  if (!device->output) return OpenNullMidiStream(timing.LengthMs());
  // A failed load leaves this null, so the next song tries again; this song then gets a null
  // source, which OpenOpenALStream turns into a null stream.
  if (!device->soundfont) device->soundfont = LoadSoundfont(device->soundfont_path);
  int rate = OutputRate(*device->output);
  SampleSourcePtr source = OpenMidiSource(device->soundfont, std::move(smf), timing, rate);
  SoundStreamPtr stream = OpenOpenALStream(device->output, std::move(source));
  if (!stream) return nullptr;
  return std::make_shared<SynthMidiStream>(stream, timing.LengthMs(), rate);
}

}  // namespace

MidiStreamPtr OpenMIDI(const std::string& path) {
  std::vector<uint8_t> smf;
  if (!g_midi || !ReadMidiFile(path, smf)) return nullptr;
  return OpenMidiSong(std::move(smf));
}

MidiStreamPtr OpenMIDI(IFile& file) {
  const int size = file.Size();
  if (!g_midi || size <= 0) return nullptr;
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(size_t(size));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // A short read trims the buffer to what arrived (600 of 1000 bytes leaves 600), and a negative
  // result leaves it empty, which is refused below.
  bytes.resize(size_t(std::max(file.Read(bytes.data(), size), 0)));
  if (!UnwrapRmid(bytes) || bytes.empty()) return nullptr;
  return OpenMidiSong(std::move(bytes));
}

bool IsMidiFileName(const std::string& name) {
  auto ends_with = [&](const char* suffix) {
    std::string s(suffix);
    // The size test comes first because the unsigned subtraction would wrap for a name shorter
    // than the suffix. "SONG.MID" does not match.
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  return ends_with(".mid") || ends_with(".midi") || ends_with(".rmi");
}

}  // namespace kestal
