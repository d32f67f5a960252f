/*
 * Finds a soundfont, loads it once and renders songs with it as 16-bit stereo samples.
 * LoadSoundfont keeps the font in a synthesiser of its own; OpenMidiSource gives each song a
 * separate synthesiser and player that borrow it. Reading a source is what moves its player
 * forward, and a seek builds a new player at the wanted tick. Each song holds a SoundfontPtr, so
 * the font outlives the synthesisers using it.
 */
#include "platform/audio/MidiSynth.h"

#include <dirent.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>

#include "files/Directory.h"
#include "files/UserDirectories.h"

namespace kestal {

namespace {

bool HasSoundfontExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".sf2" || ext == ".sf3";
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a soundfont file counts.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FirstSoundfontIn(const std::string& directory) {
  DIR* dir = opendir(directory.c_str());
  if (!dir) return "";
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (HasSoundfontExtension(name) && IsRegularFile(directory + "/" + name)) names.push_back(name);
  }
  closedir(dir);
  if (names.empty()) return "";
  // readdir gives no fixed order, so the smallest name is taken to make the choice repeatable. The
  // comparison is by byte: "B.sf2" comes before "a.sf2".
  return directory + "/" + *std::min_element(names.begin(), names.end());
}

void SilenceFluidSynth() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
  });
}

fluid_settings_t* NewSettings(int rate) {
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", rate);
  fluid_settings_setnum(settings, "synth.gain", 0.5);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  // The player advances with the frames we render, not with the wall clock.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  return settings;
}

}  // namespace

// The soundfont belongs to a synthesiser that never plays; the songs'
// synthesisers borrow it and give it back before they go.
class LoadedSoundfont {
 public:
  LoadedSoundfont(fluid_settings_t* settings, fluid_synth_t* owner, fluid_sfont_t* sfont)
      : settings_(settings), owner_(owner), sfont(sfont) {}
  ~LoadedSoundfont() {
    // Deleting the synthesiser frees the soundfont with it. The synthesiser was built on the
    // settings, so they go last.
    delete_fluid_synth(owner_);
    delete_fluid_settings(settings_);
  }

 private:
  fluid_settings_t* settings_;
  fluid_synth_t* owner_;

 public:
  fluid_sfont_t* const sfont;
};

namespace {

// Notes still sounding when the song ends ring out for at most this long.
constexpr int kTailMs = 500;

class MidiSource : public SampleSource {
 public:
  MidiSource(fluid_settings_t* settings, fluid_synth_t* synth, SoundfontPtr soundfont,
             std::vector<uint8_t> smf, const MidiTiming& timing, int rate)
      : settings_(settings), synth_(synth), soundfont_(std::move(soundfont)),
        smf_(std::move(smf)), timing_(timing), rate_(rate) {}

  ~MidiSource() override {
    // The player refers to the synthesiser, so it goes first. The soundfont must be taken out
    // before the synthesiser is deleted, which would otherwise free a font that other songs may
    // still use.
    if (player_) delete_fluid_player(player_);
    fluid_synth_all_sounds_off(synth_, -1);
    fluid_synth_remove_sfont(synth_, soundfont_->sfont);
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }

  // Starts the song from tick; false when FluidSynth refuses it.
  bool Start(int64_t tick) {
    // A restart replaces the player and cuts the notes left from the old position, so they do not
    // sound over the new one.
    if (player_) delete_fluid_player(player_);
    fluid_synth_all_sounds_off(synth_, -1);
    player_ = new_fluid_player(synth_);
    if (!player_ || fluid_player_add_mem(player_, smf_.data(), smf_.size()) != FLUID_OK)
      return false;
    // The player takes a seek only before it starts.
    if (tick > 0) fluid_player_seek(player_, int(std::min<int64_t>(tick, INT32_MAX)));
    if (fluid_player_play(player_) != FLUID_OK) return false;
    tail_ = 0;
    return true;
  }

  int Channels() const override { return 2; }
  int Rate() const override { return rate_; }

  // The song ends where its tempo map says; notes still sounding then are
  // released and ring out for a moment.
  int Read(int16_t* out, int frames) override {
    if (!player_) return 0;
    const int length = GetLength();
    int written = 0;
    if (position_ < length) {
      // Stops exactly at the song's end, so that the notes are released on that frame and the tail
      // below can fill the rest of the same buffer. A stream that is not repeating takes a short
      // result as the end.
      written = std::min(frames, length - position_);
      // Left samples go to out[0], out[2] and so on, right ones to out[1], out[3].
      fluid_synth_write_s16(synth_, written, out, 0, 2, out, 1, 2);
      position_ += written;
      if (position_ == length) fluid_synth_all_notes_off(synth_, -1);
    }
    const int tail_frames = int(int64_t(kTailMs) * rate_ / 1000);
    // At 44100 frames a second the tail is at most 22050 frames, counted over several calls, and
    // it ends sooner once no voice sounds. A looping song has no tail: the short result lets the
    // reader go back to the start at once. position_ stays at the song's length meanwhile.
    if (!looping_ && written < frames && tail_ < tail_frames && fluid_synth_get_active_voice_count(synth_) > 0) {
      int n = std::min(frames - written, tail_frames - tail_);
      fluid_synth_write_s16(synth_, n, out + 2 * written, 0, 2, out + 2 * written, 1, 2);
      tail_ += n;
      written += n;
    }
    return written;
  }

  void SetLooping(bool looping) override { looping_ = looping; }
  bool IsSeekable() const override { return true; }
  // Done in 64 bits: a minute at 44100 frames a second is 2646000 frames, but the product before
  // dividing is 2646000000, beyond an int.
  int GetLength() const override { return int(int64_t(timing_.LengthMs()) * rate_ / 1000); }
  void SetPosition(int frame) override {
    frame = std::clamp(frame, 0, GetLength());
    Start(timing_.MsToTick(double(frame) * 1000.0 / rate_));
    position_ = frame;
  }
  int GetPosition() const override { return position_; }

 private:
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
  SoundfontPtr soundfont_;
  fluid_player_t* player_ = nullptr;
  std::vector<uint8_t> smf_;
  MidiTiming timing_;
  int rate_;
  int position_ = 0;
  int tail_ = 0;
  bool looping_ = false;
};

}  // namespace

std::string FindSoundfont() {
  std::string own = FirstSoundfontIn(PathForReading(GetBaseDirectory() + "/system/soundfonts"));
  if (!own.empty()) return own;
  for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
                           "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
    if (IsRegularFile(path)) return path;
  }
  std::string any = FirstSoundfontIn("/usr/share/sounds/sf2");
  return any.empty() ? FirstSoundfontIn("/usr/share/sounds/sf3") : any;
}

SoundfontPtr LoadSoundfont(const std::string& path) {
  SilenceFluidSynth();
  // This synthesiser never renders, so its rate does not affect the songs; their synthesisers get
  // the rate passed to OpenMidiSource.
  fluid_settings_t* settings = NewSettings(44100);
  if (!settings) return nullptr;
  fluid_synth_t* owner = new_fluid_synth(settings);
  int id = owner ? fluid_synth_sfload(owner, path.c_str(), 1) : FLUID_FAILED;
  fluid_sfont_t* sfont = id == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(owner, id);
  if (!sfont) {
    if (owner) delete_fluid_synth(owner);
    delete_fluid_settings(settings);
    return nullptr;
  }
  return std::make_shared<LoadedSoundfont>(settings, owner, sfont);
}

SampleSourcePtr OpenMidiSource(const SoundfontPtr& soundfont, std::vector<uint8_t> smf,
                               const MidiTiming& timing, int rate) {
  if (!soundfont) return nullptr;
  fluid_settings_t* settings = NewSettings(rate);
  if (!settings) return nullptr;
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth || fluid_synth_add_sfont(synth, soundfont->sfont) == FLUID_FAILED) {
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return nullptr;
  }
  auto source =
      std::make_unique<MidiSource>(settings, synth, soundfont, std::move(smf), timing, rate);
  // On failure the source's destructor gives the soundfont back and frees the synthesiser and
  // settings, which it has owned since its construction.
  if (!source->Start(0)) return nullptr;
  return source;
}

}  // namespace kestal
