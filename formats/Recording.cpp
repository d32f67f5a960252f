/*
 * Codes recorded items as tagged, varint-based bytes and stores those bytes in compressed,
 * checksummed chunks. On the way out, ItemWriter builds the bytes, RecordingWriter::Append gathers
 * them and WriteChunk packs them; Close adds the remainder and the closing summary. On the way in,
 * ParseRecording walks the chunks with ReadChunk and joins the RUNS contents into one string,
 * which an ItemReader then decodes. Items carry no length of their own, so writer and reader must
 * agree field by field. A failed read moves the ItemReader to its end, so later reads fail too.
 */
#include "formats/Recording.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>

#include "formats/BinaryIO.h"

namespace kestal {
namespace {

constexpr char kMagic[4] = {'K', 'R', 'E', 'C'};
constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kChunkHeaderSize = 16;
// A threshold, not a cap: Append writes everything pending in one chunk once 262144 bytes are
// reached.
constexpr size_t kChunkItems = 256 << 10;  // raw bytes gathered before a RUNS chunk
constexpr int kLevel = 3;
// These limits bound counts taken from the file, so a damaged count cannot drive a huge loop or
// allocation.
constexpr uint64_t kMostEvents = 1 << 16;
constexpr uint64_t kMostJoysticks = 16;
constexpr int kMostButtons = 255;
constexpr uint64_t kMostMeta = 4096;

uint32_t Crc(const std::string& bytes) {
  return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// Appends to meta, and leaves the pairs read so far there on failure. Bytes left over after the
// last pair also count as damage.
bool DecodeMeta(const std::string& raw, RecordingMeta& meta) {
  ItemReader in(&raw);
  uint64_t count = 0;
  if (!in.Count(count, kMostMeta)) return false;
  for (uint64_t i = 0; i < count; ++i) {
    std::string key, value;
    if (!in.Text(key) || !in.Text(value)) return false;
    meta.emplace_back(std::move(key), std::move(value));
  }
  return in.AtEnd();
}

struct Chunk {
  std::string kind;
  std::string raw;
};

// The chunk at offset; false with the reason when it is not whole and sound.
bool ReadChunk(const std::string& bytes, size_t& at, Chunk& chunk, std::string& error) {
  // The caller keeps at within bytes, so this subtraction cannot wrap.
  if (bytes.size() - at < kChunkHeaderSize) return error = "a chunk's header is cut short", false;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
  chunk.kind.assign(bytes.data() + at, 4);
  const uint32_t stored = Get32(p + 4), raw = Get32(p + 8), crc = Get32(p + 12);
  at += kChunkHeaderSize;
  // Checked before the resize below, so the header cannot demand more than 8 MiB.
  if (stored > kMostChunkBytes || raw > kMostChunkBytes) return error = "a chunk is too large", false;
  if (bytes.size() - at < stored) return error = "a chunk is cut short", false;
  // zstd reports an unknown size or a bad frame as values far above 32 bits, so this one
  // comparison rejects those as well.
  const unsigned long long declared = ZSTD_getFrameContentSize(bytes.data() + at, stored);
  if (declared != raw) return error = "a chunk's sizes disagree", false;
  chunk.raw.resize(raw);
  const size_t got = ZSTD_decompress(chunk.raw.data(), raw, bytes.data() + at, stored);
  if (ZSTD_isError(got) || got != raw) return error = "a chunk does not decompress", false;
  if (Crc(chunk.raw) != crc) return error = "a chunk's checksum is wrong", false;
  at += stored;
  return true;
}

}  // namespace

// Seven bits per byte, lowest first, with the high bit set on all but the last. 300 becomes AC 02:
// its low seven bits are 2C, plus 80, and then 2 remains. Zero takes one byte.
void ItemWriter::Unsigned(uint64_t v) {
  while (v >= 0x80) {
    bytes_ += char(uint8_t(v) | 0x80);
    v >>= 7;
  }
  bytes_ += char(v);
}

void ItemWriter::U32(uint32_t v) {
  uint8_t b[4];
  Put32(b, v);
  bytes_.append(reinterpret_cast<char*>(b), 4);
}

void ItemWriter::Text(const std::string& text) {
  Unsigned(text.size());
  bytes_ += text;
}

// Mouse positions may be negative and so are zigzag-coded; the other fields are plain unsigned.
// ItemReader::Event must read the same fields in the same order.
void ItemWriter::Event(const RecordedEvent& e) {
  Byte(uint8_t(e.kind));
  switch (e.kind) {
    case EventKind::kKeyDown:
    case EventKind::kKeyUp:
      Unsigned(uint32_t(e.a));
      Unsigned(uint32_t(e.b));
      break;
    case EventKind::kMouseMove:
      Signed(e.a);
      Signed(e.b);
      break;
    case EventKind::kButtonDown:
    case EventKind::kButtonUp:
      Unsigned(uint32_t(e.a));
      break;
    case EventKind::kQuit:
      break;
  }
}

void ItemWriter::Joysticks(const std::vector<JoystickReading>& sticks) {
  Unsigned(sticks.size());
  for (const JoystickReading& j : sticks) {
    // One number holds both presence and button count: 0 is an empty slot, 1 a joystick without
    // buttons, 4 one with three. An empty slot still writes its axes and bits, so every slot has
    // the same fields.
    Unsigned(j.present ? uint64_t(std::clamp(j.buttons, 0, kMostButtons)) + 1 : 0);
    Signed(j.x);
    Signed(j.y);
    Unsigned(j.bits);
  }
}

// Does not move the reader, and does not check that the byte is a known tag.
bool ItemReader::Peek(Item& item) const {
  if (AtEnd()) return false;
  item = Item(uint8_t((*bytes_)[at_]));
  return true;
}

bool ItemReader::Byte(uint8_t& b) {
  if (AtEnd()) return Fail();
  b = uint8_t((*bytes_)[at_++]);
  return true;
}

bool ItemReader::Tag(Item& item) {
  uint8_t b = 0;
  if (!Byte(b)) return false;
  item = Item(b);
  return true;
}

bool ItemReader::Unsigned(uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    uint8_t b = 0;
    if (!Byte(b)) return false;
    // The tenth byte has room for bit 63 alone, so anything above 1 would overflow or ask for an
    // eleventh byte.
    if (shift == 63 && b > 1) return Fail();
    v |= uint64_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return Fail();
}

bool ItemReader::Signed(int64_t& v) {
  uint64_t u = 0;
  if (!Unsigned(u)) return false;
  // Undoes the zigzag: 4 gives 2, while 3 gives 1 with all bits flipped, which is -2.
  v = int64_t(u >> 1) ^ -int64_t(u & 1);
  return true;
}

bool ItemReader::Int(int& v) {
  int64_t wide = 0;
  if (!Signed(wide)) return false;
  if (wide < INT32_MIN || wide > INT32_MAX) return Fail();
  v = int(wide);
  return true;
}

bool ItemReader::Count(uint64_t& v, uint64_t most) {
  if (!Unsigned(v)) return false;
  // Too large a count also sends the reader to its end, because Fail runs only when the comparison
  // is false.
  return v <= most || Fail();
}

bool ItemReader::U32(uint32_t& v) {
  if (!bytes_ || bytes_->size() - at_ < 4) return Fail();
  v = Get32(reinterpret_cast<const uint8_t*>(bytes_->data() + at_));
  at_ += 4;
  return true;
}

bool ItemReader::Text(std::string& text) {
  uint64_t size = 0;
  if (!Unsigned(size)) return false;
  // Compared with what is left rather than added to at_, so a huge size cannot wrap around.
  if (size > bytes_->size() - at_) return Fail();
  text.assign(bytes_->data() + at_, size_t(size));
  at_ += size_t(size);
  return true;
}

bool ItemReader::Event(RecordedEvent& e) {
  uint8_t kind = 0;
  uint64_t a = 0, b = 0;
  if (!Byte(kind)) return false;
  e.kind = EventKind(kind);
  e.a = e.b = 0;
  switch (e.kind) {
    case EventKind::kKeyDown:
    case EventKind::kKeyUp:
      if (!Count(a, 0xFFFF) || !Count(b, 0xFFFF)) return false;
      e.a = int(a), e.b = int(b);
      return true;
    case EventKind::kMouseMove:
      return Int(e.a) && Int(e.b);
    case EventKind::kButtonDown:
    case EventKind::kButtonUp:
      if (!Count(a, 255)) return false;
      e.a = int(a);
      return true;
    case EventKind::kQuit:
      return true;
  }
  // Reached for a kind byte outside the enum; e.kind already holds that byte by then.
  return Fail();
}

bool ItemReader::Joysticks(std::vector<JoystickReading>& sticks) {
  uint64_t count = 0, buttons = 0, bits = 0;
  if (!Count(count, kMostJoysticks)) return false;
  sticks.assign(size_t(count), JoystickReading{});
  for (JoystickReading& j : sticks) {
    // The button field may reach 256, since it is the count plus one.
    if (!Count(buttons, kMostButtons + 1) || !Int(j.x) || !Int(j.y) || !Count(bits, UINT32_MAX))
      return false;
    j.present = buttons > 0;
    j.buttons = j.present ? int(buttons) - 1 : 0;
    j.bits = uint32_t(bits);
  }
  return true;
}

// Decodes the fields into throwaway locals, as that is the only way to find where an item ends. A
// new Item needs a case here that matches its layout.
bool ItemReader::Skip() {
  Item item;
  if (!Tag(item)) return false;
  uint64_t n = 0, v = 0;
  int64_t s = 0;
  uint32_t u = 0;
  std::string text;
  RecordedEvent e;
  std::vector<JoystickReading> sticks;
  switch (item) {
    case Item::kClock:
    case Item::kWall:
      return Signed(s);
    case Item::kEmptyPumps:
    case Item::kSamePolls:
    case Item::kSameClock:
      return Unsigned(n);
    case Item::kPump:
      if (!Count(n, kMostEvents)) return false;
      for (uint64_t i = 0; i < n; ++i)
        if (!Event(e)) return false;
      return true;
    case Item::kJoysticks:
      return Joysticks(sticks);
    case Item::kFrame:
      return U32(u) && U32(u);
    case Item::kWrite:
      return Text(text) && Unsigned(v) && U32(u);
    case Item::kListing:
      // Each text takes at least its length byte, so a count above the bytes left cannot be true.
      if (!Count(n, bytes_->size() - at_)) return false;
      for (uint64_t i = 0; i < n; ++i)
        if (!Text(text)) return false;
      return true;
    case Item::kRead:
      if (!Count(n, 1)) return false;
      return n == 0 || Text(text);
    case Item::kValue:
      return Unsigned(n) && Signed(s);
    case Item::kMarker:
      return Text(text);
    case Item::kGame:
      return Text(text) && Text(text);
    case Item::kScreen:
      return Unsigned(n) && Unsigned(v);
  }
  // An unknown tag has an unknown length, so there is no next item to resume at.
  return Fail();
}

// An entry with an empty value and a missing key give the same answer.
std::string MetaValue(const RecordingMeta& meta, const std::string& key) {
  for (const auto& entry : meta)
    if (entry.first == key) return entry.second;
  return "";
}

std::string EncodeMeta(const RecordingMeta& meta) {
  ItemWriter out;
  out.Unsigned(meta.size());
  for (const auto& [key, value] : meta) {
    out.Text(key);
    out.Text(value);
  }
  return out.Bytes();
}

bool LooksLikeRecording(const std::string& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0;
}

bool ParseRecording(const std::string& bytes, RecordingFile& out, std::string& error) {
  out = RecordingFile();
  if (bytes.size() < kHeaderSize || !LooksLikeRecording(bytes))
    return error = "it is not a recording", false;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  out.version = Get16(p + 4);
  const uint32_t header = Get32(p + 8);
  if (out.version != kRecordingVersion)
    return error = "it is a recording of version " + std::to_string(out.version) +
                   ", this engine reads version " + std::to_string(kRecordingVersion),
           false;
  // Chunks start where the header says it ends, so a longer header is stepped over. The upper
  // bound keeps at within bytes for ReadChunk.
  if (header < kHeaderSize || header > bytes.size()) return error = "its header is damaged", false;
  size_t at = header;
  bool have_meta = false;
  Chunk chunk;
  while (at < bytes.size()) {
    if (!ReadChunk(bytes, at, chunk, error)) return false;
    const bool meta = chunk.kind == "META";
    // One comparison catches both mistakes: META when one was already seen, and any other kind
    // before the first META.
    if (meta == have_meta) return error = have_meta ? "it has two META chunks" : "it does not start with META", false;
    if (meta) {
      have_meta = true;
      if (!DecodeMeta(chunk.raw, out.meta)) return error = "its META chunk is damaged", false;
    } else if (chunk.kind == "RUNS") {
      if (out.items.size() + chunk.raw.size() > kMostRecordingItems) return error = "it is too large", false;
      out.items += chunk.raw;
    } else if (chunk.kind == "ENDS") {
      if (!DecodeMeta(chunk.raw, out.end)) return error = "its ENDS chunk is damaged", false;
    }
  }
  // Only a file with a header and no chunks gets here, as the loop rejects any other start.
  if (!have_meta) return error = "it has no META chunk", false;
  return true;
}

// Closes the file without writing pending items or ENDS; only Close does that.
RecordingWriter::~RecordingWriter() {
  if (file_) std::fclose(file_);
}

bool RecordingWriter::Open(const std::string& path, const RecordingMeta& meta) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  uint8_t header[kHeaderSize] = {};
  std::memcpy(header, kMagic, 4);
  Put16(header + 4, kRecordingVersion);
  Put32(header + 8, kHeaderSize);
  // If either write fails, the file is closed and file_ cleared, so IsOpen answers false.
  if (std::fwrite(header, 1, kHeaderSize, file_) != kHeaderSize || !WriteChunk("META", EncodeMeta(meta))) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

// Empties the caller's string, so the same ItemWriter can go on filling it.
void RecordingWriter::Append(std::string& items) {
  pending_ += items;
  items.clear();
  if (file_ && pending_.size() >= kChunkItems) {
    WriteChunk("RUNS", pending_);
    pending_.clear();
  }
}

bool RecordingWriter::Close(const RecordingMeta& end) {
  if (!file_) return false;
  // No RUNS chunk is written when nothing is pending, and ENDS is skipped if the last RUNS fails.
  bool ok = (pending_.empty() || WriteChunk("RUNS", pending_)) && WriteChunk("ENDS", EncodeMeta(end));
  pending_.clear();
  // fclose comes first in the expression so that it runs even after a failed write; it can itself
  // report a late write error.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok;
}

bool RecordingWriter::WriteChunk(const char kind[4], const std::string& raw) {
  std::string stored(ZSTD_compressBound(raw.size()), '\0');
  // ZSTD_compress records the raw size in the frame, which ReadChunk compares with the header.
  const size_t size = ZSTD_compress(stored.data(), stored.size(), raw.data(), raw.size(), kLevel);
  if (ZSTD_isError(size)) return false;
  uint8_t header[kChunkHeaderSize];
  std::memcpy(header, kind, 4);
  Put32(header + 4, uint32_t(size));
  Put32(header + 8, uint32_t(raw.size()));
  Put32(header + 12, Crc(raw));
  // Flushing after each chunk hands it to the system, so finished chunks survive a crash of the
  // process.
  return std::fwrite(header, 1, kChunkHeaderSize, file_) == kChunkHeaderSize &&
         std::fwrite(stored.data(), 1, size, file_) == size && std::fflush(file_) == 0;
}

}  // namespace kestal
