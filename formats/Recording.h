// A recording of a run (.krec): what the run read from outside the game, in
// the order it read it, and hashes of the frames it showed and the files it
// wrote. docs/recording.md describes the file; this is its reader and
// writer, with no engine behind them.
//
// The file is a 16-byte header ("KREC", version, header size) and then
// chunks, each {kind, stored size, raw size, CRC-32 of the raw bytes} and a
// zstd frame. "META" (first, once) holds named texts: the game, its hash,
// the arguments, the seed. "RUNS" chunks hold the item stream in pieces,
// "ENDS" the summary written when the run ended. Readers check every size
// before they use it and skip chunk kinds they do not know.
//
// Items are a tag byte and their fields: unsigned numbers as LEB128
// varints, signed ones zigzag-coded, texts as a varint length and bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace kestal {

constexpr uint16_t kRecordingVersion = 1;
constexpr uint32_t kMostChunkBytes = 8u << 20;       // stored or raw, per chunk
constexpr uint64_t kMostRecordingItems = 1ull << 30;  // raw item bytes in all

enum class Item : uint8_t {
  kClock = 1,   // signed: milliseconds since the previous clock reading
  kWall,        // signed: milliseconds since the previous time of day (the first: since 1970)
  kEmptyPumps,  // count: that many message pumps delivered nothing
  kPump,        // count, then that many events: what one message pump delivered
  kJoysticks,   // count, then per joystick: buttons, signed x, signed y, button bits
  kSamePolls,   // count: that many joystick polls read what the last one read
  kFrame,       // 32 bits each: the drawing calls' hash, the shown picture's CRC-32 (0: none)
  kWrite,       // path, size, 32 bits CRC-32: one file written, in full
  kListing,     // count, then that many texts
  kRead,        // 0 (no such file) or 1 and the file's bytes
  kValue,       // source, signed value: a reading such as a sound's position
  kMarker,      // text: a marker the game set
  kGame,        // directory, hash: a game started
  kScreen,      // width, height: the screen size a game set
  kSameClock,   // count: that many clock readings that gave the previous reading
};

// Events as one pump delivered them.
enum class EventKind : uint8_t {
  kKeyDown = 1,  // scancode, modifiers
  kKeyUp,        // scancode, modifiers
  kMouseMove,    // signed x, signed y
  kButtonDown,   // button (1 left, 2 middle, 3 right)
  kButtonUp,
  kQuit,
};

struct RecordedEvent {
  EventKind kind = EventKind::kQuit;
  int a = 0, b = 0;  // scancode and modifiers, x and y, or the button
};

// Readings of kValue, by what was read.
enum class ValueSource : uint8_t {
  kSoundPlaying = 1,
  kSoundPosition = 2,
  kMidiPlaying = 3,
  kMidiPosition = 4,
  kSocketOpened = 5,     // a connection or a listening socket was made (1) or not (0)
  kSocketConnected = 6,
  kSocketPending = 7,
  kSocketRead = 8,       // followed by a kRead of the bytes when positive
  kLocalName = 9,        // the host name's or address's length (-1: none), then a kRead of it
  kSocketWritten = 10,   // a write was taken (1) or refused (0)
  kWriteOpened = 11,     // a file opened for writing (1) or not (0)
};

struct JoystickReading {
  int buttons = 0;
  int x = 0, y = 0;  // raw axes, -32768 to 32767
  uint32_t bits = 0;
  bool present = true;  // false: an empty slot below one in use
  bool operator==(const JoystickReading& o) const {
    return buttons == o.buttons && x == o.x && y == o.y && bits == o.bits && present == o.present;
  }
};

// Appends items to a byte string.
class ItemWriter {
 public:
  void Tag(Item item) { bytes_ += char(item); }
  void Byte(uint8_t b) { bytes_ += char(b); }
  void Unsigned(uint64_t v);
  void Signed(int64_t v) { Unsigned((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
  void U32(uint32_t v);
  void Text(const std::string& text);
  void Event(const RecordedEvent& e);
  void Joysticks(const std::vector<JoystickReading>& sticks);
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads items back; every read fails, leaving the reader at its end, once
// the bytes run out or a field is out of its range.
class ItemReader {
 public:
  ItemReader() = default;
  explicit ItemReader(const std::string* bytes) : bytes_(bytes) {}
  bool AtEnd() const { return !bytes_ || at_ >= bytes_->size(); }
  size_t Offset() const { return at_; }
  bool Peek(Item& item) const;
  bool Tag(Item& item);
  bool Byte(uint8_t& b);
  bool Unsigned(uint64_t& v);
  bool Signed(int64_t& v);
  bool Int(int& v);  // a signed field that must fit an int
  bool Count(uint64_t& v, uint64_t most);
  bool U32(uint32_t& v);
  bool Text(std::string& text);
  bool Event(RecordedEvent& e);
  bool Joysticks(std::vector<JoystickReading>& sticks);
  // Steps over one whole item of any kind.
  bool Skip();

 private:
  bool Fail() {
    at_ = bytes_ ? bytes_->size() : 0;
    return false;
  }
  const std::string* bytes_ = nullptr;
  size_t at_ = 0;
};

using RecordingMeta = std::vector<std::pair<std::string, std::string>>;

// The value of the first entry named key, or "".
std::string MetaValue(const RecordingMeta& meta, const std::string& key);

struct RecordingFile {
  uint16_t version = 0;
  RecordingMeta meta;
  std::string items;  // every RUNS chunk, in order
  RecordingMeta end;  // empty when the run did not end cleanly
};

// True when bytes start like a recording (its magic).
bool LooksLikeRecording(const std::string& bytes);

// Parses a whole recording; false with the reason for anything malformed.
// Its items are not decoded here (ItemReader does that, as defensively).
bool ParseRecording(const std::string& bytes, RecordingFile& out, std::string& error);

// Writes a recording as the run goes: the header and META at Open, a RUNS
// chunk whenever enough items have gathered, the last one and ENDS at Close.
class RecordingWriter {
 public:
  ~RecordingWriter();
  bool Open(const std::string& path, const RecordingMeta& meta);
  bool IsOpen() const { return file_ != nullptr; }
  // Takes the items gathered so far; writes a chunk when they fill one.
  void Append(std::string& items);
  bool Close(const RecordingMeta& end);

 private:
  bool WriteChunk(const char kind[4], const std::string& raw);
  std::FILE* file_ = nullptr;
  std::string pending_;
};

std::string EncodeMeta(const RecordingMeta& meta);

}  // namespace kestal
