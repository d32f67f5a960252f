#include "platform/audio/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kestal {

namespace {

// Four buffers of 1024 frames: about 90 ms queued per stream at 44.1 kHz, so
// a pan change is heard within that and the refill thread has ample time.
constexpr int kBufferCount = 4;
constexpr int kBufferFrames = 1024;
constexpr auto kRefillPeriod = std::chrono::milliseconds(10);
constexpr float kMinPitch = 0.5f, kMaxPitch = 2.0f;

class AlStream;

}  // namespace

class OpenALOutput {
 public:
  OpenALOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    ALCint frequency = 44100;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &frequency);
    rate = frequency > 0 ? frequency : 44100;
    direct_channels = alIsExtensionPresent("AL_SOFT_direct_channels");
    Start();
  }

  ~OpenALOutput() {
    Halt();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  void Register(AlStream* stream) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      streams_.push_back(stream);
    }
    wake_.notify_all();
  }

  // Waits for a refill pass in progress, so the thread never sees a stream
  // being destroyed.
  void Unregister(AlStream* stream) {
    std::lock_guard<std::mutex> lock(mutex_);
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
  }

  void Start() {
    if (thread_.joinable()) return;
    quit_ = false;
    thread_ = std::thread([this] { RefillLoop(); });
  }

  void Halt() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  int rate = 44100;
  bool direct_channels = false;

 private:
  void RefillLoop();

  ALCdevice* device_;
  ALCcontext* context_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  std::vector<AlStream*> streams_;
  std::thread thread_;
};

namespace {

std::mutex g_output_mutex;
std::weak_ptr<OpenALOutput> g_output;

struct Chunk {
  int start;   // source frame of the chunk's first frame
  int frames;
};

// A stream holds an OpenAL source and its buffers (a voice) only while it
// plays or is paused: OpenAL has a few hundred sources, and games load more
// sounds than that.
class AlStream : public SoundStream {
 public:
  AlStream(std::shared_ptr<OpenALOutput> output, SampleSourcePtr source)
      : output_(std::move(output)), source_(std::move(source)) {
    read_.resize(size_t(kBufferFrames) * source_->Channels());
    mixed_.resize(size_t(kBufferFrames) * 2);
  }

  ~AlStream() override {
    output_->Unregister(this);
    ReleaseVoice();
  }

  void Play() override {
    std::lock_guard<std::mutex> lock(mutex_);
    PlayLocked();
  }

  void Stop() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!playing_) return;
    alSourcePause(id_);
    playing_ = false;
  }

  void Reset() override {
    std::lock_guard<std::mutex> lock(mutex_);
    Seek(0);
  }

  bool IsPlaying() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_;
  }

  void SetRepeat(bool repeat) override {
    std::lock_guard<std::mutex> lock(mutex_);
    repeat_ = repeat;
    source_->SetLooping(repeat);
    if (repeat_ && at_end_) {  // the tail is still queued: carry on from the start
      source_->Reset();
      at_end_ = false;
    }
  }
  bool GetRepeat() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return repeat_;
  }

  void SetVolume(float volume) override {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (id_) alSourcef(id_, AL_GAIN, volume_);
  }
  float GetVolume() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
  }

  void SetPan(float pan) override {
    std::lock_guard<std::mutex> lock(mutex_);
    pan_ = std::clamp(pan, -1.0f, 1.0f);
  }
  float GetPan() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return pan_;
  }

  void SetPitchShift(float shift) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!(shift == shift)) return;  // NaN
    pitch_ = std::clamp(shift, kMinPitch, kMaxPitch);
    if (id_) alSourcef(id_, AL_PITCH, pitch_);
  }
  float GetPitchShift() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return pitch_;
  }

  bool IsSeekable() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return source_->IsSeekable();
  }
  int GetLength() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return source_->GetLength();
  }

  void SetPosition(int frame) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (source_->IsSeekable()) Seek(std::max(frame, 0));
  }

  int GetPosition() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queued_.empty()) return position_;
    ALint state = AL_STOPPED, offset = 0;
    alGetSourcei(id_, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) return Wrap(queued_.back().start + queued_.back().frames);
    alGetSourcei(id_, AL_SAMPLE_OFFSET, &offset);
    for (const Chunk& chunk : queued_) {
      if (offset < chunk.frames) return Wrap(chunk.start + offset);
      offset -= chunk.frames;
    }
    return Wrap(queued_.back().start + queued_.back().frames);
  }

  // Called by the refill thread.
  void Service() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!playing_) return;
    Recycle();
    const size_t pending = queued_.size();
    Fill();
    ALint state = AL_PLAYING;
    alGetSourcei(id_, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return;
    // The source ran dry before the new buffers arrived: what it held before
    // them has been heard, and playing again would start it over.
    Unqueue(pending);
    if (!queued_.empty()) {
      alSourcePlay(id_);
    } else {
      // Finished: the stream is ready to play again from the start.
      playing_ = false;
      at_end_ = false;
      ReleaseVoice();
      source_->Reset();
      position_ = source_->GetPosition();
    }
  }

 private:
  bool AcquireVoice() {
    if (id_) return true;
    alGetError();
    alGenSources(1, &id_);
    if (alGetError() != AL_NO_ERROR) {
      id_ = 0;
      return false;
    }
    buffers_.assign(kBufferCount, 0);
    alGenBuffers(kBufferCount, buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteSources(1, &id_);
      id_ = 0;
      buffers_.clear();
      return false;
    }
    free_ = buffers_;
    // Buffers arrive already panned: no distance model, no spatial mixing.
    alSourcei(id_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(id_, AL_ROLLOFF_FACTOR, 0.0f);
    alSource3f(id_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    if (output_->direct_channels) alSourcei(id_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    alSourcef(id_, AL_GAIN, volume_);
    alSourcef(id_, AL_PITCH, pitch_);
    return true;
  }

  void ReleaseVoice() {
    if (!id_) return;
    alSourceStop(id_);
    alSourcei(id_, AL_BUFFER, 0);
    alDeleteSources(1, &id_);
    alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
    id_ = 0;
    buffers_.clear();
    free_.clear();
    queued_.clear();
  }

  // Plays nothing when OpenAL has no source left.
  void PlayLocked() {
    if (playing_ || !AcquireVoice()) return;
    ALint state = AL_INITIAL;
    alGetSourcei(id_, AL_SOURCE_STATE, &state);
    if (state != AL_PAUSED) {
      Recycle();
      Fill();
      if (queued_.empty()) {
        ReleaseVoice();
        return;
      }
    }
    alSourcePlay(id_);
    playing_ = true;
  }

  // Drops everything queued and continues from frame; a playing stream
  // keeps playing from there.
  void Seek(int frame) {
    bool was_playing = playing_;
    ReleaseVoice();
    playing_ = false;
    at_end_ = false;
    source_->SetPosition(frame);
    position_ = source_->GetPosition();
    if (was_playing) PlayLocked();
  }

  int Wrap(int position) const {
    int length = source_->GetLength();
    if (length <= 0 || position < length) return position;
    return repeat_ ? position % length : length;
  }

  void Recycle() {
    ALint processed = 0;
    alGetSourcei(id_, AL_BUFFERS_PROCESSED, &processed);
    Unqueue(size_t(std::max(processed, 0)));
  }

  // Takes count played buffers off the front of the queue.
  void Unqueue(size_t count) {
    while (count-- > 0 && !queued_.empty()) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(id_, 1, &buffer);
      free_.push_back(buffer);
      position_ = Wrap(queued_.front().start + queued_.front().frames);
      queued_.pop_front();
    }
  }

  // Reads up to a buffer's worth, going round to the start when repeating.
  int ReadChunk() {
    const int channels = source_->Channels();
    int got = 0;
    bool restarted = false;
    while (got < kBufferFrames) {
      int n = source_->Read(read_.data() + size_t(got) * channels, kBufferFrames - got);
      got += n;
      if (got == kBufferFrames) break;
      if (!repeat_ || (n == 0 && restarted)) break;  // an empty source must not spin
      source_->Reset();
      restarted = n == 0;
    }
    return got;
  }

  void Fill() {
    const int channels = source_->Channels();
    const float left = pan_ > 0 ? 1.0f - pan_ : 1.0f;
    const float right = pan_ < 0 ? 1.0f + pan_ : 1.0f;
    while (!free_.empty() && !at_end_) {
      int start = source_->GetPosition();
      int frames = ReadChunk();
      if (frames == 0) {
        at_end_ = true;
        break;
      }
      for (int i = 0; i < frames; ++i) {
        int16_t l = read_[size_t(i) * channels];
        int16_t r = read_[size_t(i) * channels + channels - 1];
        mixed_[2 * i] = int16_t(l * left);
        mixed_[2 * i + 1] = int16_t(r * right);
      }
      ALuint buffer = free_.back();
      free_.pop_back();
      alBufferData(buffer, AL_FORMAT_STEREO16, mixed_.data(), frames * 4, source_->Rate());
      alSourceQueueBuffers(id_, 1, &buffer);
      queued_.push_back({start, frames});
      if (frames < kBufferFrames) at_end_ = true;
    }
  }

  std::shared_ptr<OpenALOutput> output_;
  SampleSourcePtr source_;
  ALuint id_ = 0;  // the voice's source, 0 when the stream has no voice
  std::vector<ALuint> buffers_;
  std::vector<ALuint> free_;
  std::deque<Chunk> queued_;
  std::vector<int16_t> read_, mixed_;
  std::mutex mutex_;
  bool playing_ = false;
  bool at_end_ = false;  // the source is exhausted; what is queued is the tail
  bool repeat_ = false;
  float volume_ = 1.0f, pan_ = 0.0f, pitch_ = 1.0f;
  int position_ = 0;  // source frame reached by what has finished playing
};

}  // namespace

void OpenALOutput::RefillLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    for (AlStream* stream : streams_) stream->Service();
    // With no stream there is nothing to refill until one registers.
    if (streams_.empty())
      wake_.wait(lock);
    else
      wake_.wait_for(lock, kRefillPeriod);
  }
}

namespace {

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA, which OpenAL Soft loads for its ALSA back end, writes every failed
// search for a sound card to standard error, and OpenAL Soft its own
// failures; the engine says in one line why sound is off instead. A log
// level the user set for OpenAL Soft stays.
void QuietenAudioLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Loaded for good, so that OpenAL Soft gets this same library and the
    // handler stays in place.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      auto set_handler =
          reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
      if (set_handler) set_handler(IgnoreAlsaError);
    }
  });
}

}  // namespace

bool IsSystemDefaultOutput(const std::string& name) {
  return name.empty() || name == "default" || name == "winmm" || name == "directsound";
}

std::shared_ptr<OpenALOutput> OpenOpenALOutput(const std::string& name) {
  QuietenAudioLibraries();
  std::lock_guard<std::mutex> lock(g_output_mutex);
  if (auto output = g_output.lock()) {
    output->Start();
    return output;
  }
  ALCdevice* device = alcOpenDevice(IsSystemDefaultOutput(name) ? nullptr : name.c_str());
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  auto output = std::make_shared<OpenALOutput>(device, context);
  g_output = output;
  return output;
}

int OutputRate(const OpenALOutput& output) { return output.rate; }

void HaltOpenALOutput() {
  std::lock_guard<std::mutex> lock(g_output_mutex);
  if (auto output = g_output.lock()) output->Halt();
}

SoundStreamPtr OpenOpenALStream(const std::shared_ptr<OpenALOutput>& output,
                                SampleSourcePtr source) {
  if (!output || !source) return nullptr;
  auto stream = std::make_shared<AlStream>(output, std::move(source));
  output->Register(stream.get());
  return stream;
}

}  // namespace kestal
