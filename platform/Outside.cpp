/*
 * Stands between a game and what reaches it from outside: clocks, window events, joysticks, files,
 * sound and socket states. One shared State holds the mode. A recording writes what the game
 * receives as tagged items into one ordered stream; a replay takes the items back in the same
 * order and ends the program at the first difference; a script supplies its own events, joysticks
 * and clock. StartRecording, StartReplay or StartScript chooses the mode before the run, Frame
 * counts the flips, and Finish closes the recording or gives the replay's verdict.
 */
#include "platform/Outside.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>

#include "files/AtomicWrite.h"
#include "graphics/Image32.h"
#include "graphics/ImageFile.h"
#include "platform/Clock.h"
#include "platform/DrawHash.h"
#include "platform/Input.h"
#include "platform/InputScript.h"
#include "platform/Random.h"
#include "platform/VideoDriver.h"
#include "platform/Window.h"

namespace kestal::outside {
namespace {

// The most events one pump hands over while recording or running a script; a replay hands over as
// many as its item holds.
constexpr int kMostPumped = 4;
// This lets a busy wait on the clock end in a script: 100 readings make one millisecond.
constexpr uint64_t kReadingUs = 10;  // a virtual clock moves this much with each reading
constexpr double kScriptEpochMs = 946684800000.0;  // 2000-01-01 00:00 UTC
// Exit codes: the first for a replay that differs, the second for a test that ends as failed.
constexpr int kDiffered = 3, kTestFailed = 2;
// Under this driver no picture is hashed; frames then record 0, which a replay does not compare.
constexpr char kNoPictures[] = "null.so";

uint32_t Crc(const void* data, size_t size) {
  return uint32_t(crc32(0, static_cast<const Bytef*>(data), uInt(size)));
}

// Words for the messages of Differ. A run of alike readings gets the same words as the single
// reading, since the game did the same thing in both cases.
std::string ItemName(Item item) {
  switch (item) {
    case Item::kClock: return "a clock reading";
    case Item::kWall: return "the time of day";
    case Item::kEmptyPumps:
    case Item::kPump: return "the window's events";
    case Item::kJoysticks:
    case Item::kSamePolls: return "the joysticks";
    case Item::kFrame: return "the end of a frame";
    case Item::kWrite: return "a file write";
    case Item::kListing: return "a listing";
    case Item::kRead: return "a file";
    case Item::kValue: return "a sound's or a socket's state";
    case Item::kMarker: return "a marker";
    case Item::kGame: return "a game's start";
    case Item::kScreen: return "the screen size";
    case Item::kSameClock: return "a clock reading";
  }
  return "an unknown item";
}

// Where pictures and files of a run go: beside the recording or script.
std::string Beside(const std::string& path, const std::string& suffix) {
  // A dot before the last slash belongs to a directory: runs.v2/walk becomes
  // runs.v2/walk-frame-7.png, and runs/walk.rec becomes runs/walk-frame-7.png.
  const size_t dot = path.rfind('.'), slash = path.rfind('/');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_extension ? path.substr(0, dot) : path) + suffix;
}

bool GrabScreen(Image32& picture) {
  const int width = GetScreenWidth(), height = GetScreenHeight();
  // The buffer is kept from frame to frame and made anew only when the screen size has changed.
  if (picture.width() != width || picture.height() != height) picture = Image32(width, height);
  if (picture.empty()) return false;
  Video().DirectGrab(0, 0, picture.width(), picture.height(), picture.pixels());
  return true;
}

// What is kept of one file write; the replay compares size and CRC, never the bytes themselves.
struct Written {
  uint64_t size = 0;
  uint32_t crc = 0;
};

// The state of the one run in this process, for all modes. Recording and replay must change
// last_clock, last_wall and last_sticks at the same points, because items are stored relative to
// them.
struct State {
  Mode mode = Mode::kLive;
  Setup setup;
  // The first makes Finish act once; the second sets the exit code and keeps Finish from comparing
  // further.
  bool finished = false, differed = false;
  long frame = 0;  // flips so far
  int64_t live_offset = 0;  // the game clock live: MonotonicMs() + this
  uint64_t last_clock = 0;
  int64_t last_wall = 0;
  bool pictures = false;  // frames are hashed (the driver draws them)
  // While recording, picture holds a single row instead.
  Image32 picture, previous;  // a replay's last two frames

  // Recording.
  std::unique_ptr<RecordingWriter> writer;
  ItemWriter items;
  // Runs of alike readings, one kind at a time so that the stream keeps
  // their order.
  uint64_t empty_pumps = 0, same_polls = 0, same_clocks = 0;
  // False until a first reading is noted, so that a first reading of 0, equal to the initial
  // last_clock, still gets an item of its own.
  bool clock_read = false;
  std::vector<JoystickReading> last_sticks;
  uint64_t writes = 0;

  // Replay.
  RecordingFile file;
  ItemReader in;
  // How many more readings the run item taken last still answers without touching the stream.
  uint64_t pumps_left = 0, polls_left = 0, clocks_left = 0;
  bool compare_pictures = false;
  // By path, in recorded order: writes to one file are compared in sequence, while the order
  // between different files is not checked.
  std::map<std::string, std::deque<Written>> expected_writes;
  uint64_t writes_checked = 0;

  // Virtual clock (scripts; a replay that ran out) in microseconds.
  uint64_t virtual_us = 0;

  // Script.
  InputScript script;
  size_t section = 0, next_event = 0;
  long section_frame = 0;  // the flip its frames count from
  bool waiting = false;
  // Released by ReleaseDue but not yet handed to the window's handler by ScriptPump.
  std::deque<RecordedEvent> pending;
  std::map<std::string, long> markers;  // set since the last wait ended, with their frames
  std::vector<JoystickReading> sticks;
};

State& S() {
  static State state;
  return state;
}

// --- Recording ---

void FlushRuns() {
  State& s = S();
  // Run keeps at most one of the three counts above zero, so one item at most is written here.
  if (s.same_clocks) {
    s.items.Tag(Item::kSameClock);
    s.items.Unsigned(s.same_clocks);
    s.same_clocks = 0;
  }
  if (s.empty_pumps) {
    s.items.Tag(Item::kEmptyPumps);
    s.items.Unsigned(s.empty_pumps);
    s.empty_pumps = 0;
  }
  if (s.same_polls) {
    s.items.Tag(Item::kSamePolls);
    s.items.Unsigned(s.same_polls);
    s.same_polls = 0;
  }
}

// One more reading of a run; another kind's run ends first.
void Run(uint64_t& run) {
  State& s = S();
  // After three empty pumps, a repeated clock reading finds its own count at 0 and the pumps' at
  // 3: the pumps go out as one item holding 3, and the clock's run starts at 1.
  if (!run && (s.empty_pumps || s.same_polls || s.same_clocks)) FlushRuns();
  ++run;
}

constexpr size_t kMostGathered = 1 << 20;  // item bytes kept before they go to the writer

// Starts an item behind any open run and returns the writer for its contents. The caller has to
// add all of them before the next Note or Run, or another tag would land in the middle.
ItemWriter& Note(Item item) {
  State& s = S();
  FlushRuns();
  // Done before the new tag, so that what goes to the writer ends with a whole item.
  if (s.items.Bytes().size() >= kMostGathered) s.writer->Append(s.items.Bytes());
  s.items.Tag(item);
  return s.items;
}

// False for events a recording does not keep. Closing the window is kept as a quit, the same as
// SDL_QUIT.
bool ToRecorded(const SDL_Event& e, RecordedEvent& r) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      r.kind = e.type == SDL_KEYDOWN ? EventKind::kKeyDown : EventKind::kKeyUp;
      r.a = int(e.key.keysym.scancode);
      r.b = int(e.key.keysym.mod);
      return true;
    case SDL_MOUSEMOTION:
      r.kind = EventKind::kMouseMove;
      r.a = e.motion.x;
      r.b = e.motion.y;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      r.kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::kButtonDown : EventKind::kButtonUp;
      r.a = e.button.button;
      return true;
    case SDL_QUIT:
      r.kind = EventKind::kQuit;
      return true;
    case SDL_WINDOWEVENT:
      r.kind = EventKind::kQuit;
      return e.window.event == SDL_WINDOWEVENT_CLOSE;
    default:
      return false;
  }
}

// The way back from ToRecorded. The key symbol is not recorded but looked up from the scancode, so
// it follows the keyboard layout of the machine that replays.
SDL_Event ToSdl(const RecordedEvent& r) {
  SDL_Event e{};
  switch (r.kind) {
    case EventKind::kKeyDown:
    case EventKind::kKeyUp:
      e.type = r.kind == EventKind::kKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = r.kind == EventKind::kKeyDown ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = SDL_Scancode(r.a);
      e.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(r.a));
      e.key.keysym.mod = Uint16(r.b);
      break;
    case EventKind::kMouseMove:
      e.type = SDL_MOUSEMOTION;
      e.motion.x = r.a;
      e.motion.y = r.b;
      break;
    case EventKind::kButtonDown:
    case EventKind::kButtonUp:
      e.type = r.kind == EventKind::kButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = Uint8(r.a);
      break;
    case EventKind::kQuit:
      e.type = SDL_QUIT;
      break;
  }
  return e;
}

void RecordPump(bool (*handle)(const SDL_Event&)) {
  SDL_Event polled[kMostPumped], e;
  int count = 0;
  // Joystick and game controller events count against no pump's four: they
  // are handled as they come, and the snapshots they lead to are recorded
  // where the game takes them.
  while (count < kMostPumped && SDL_PollEvent(&e)) {
    // SDL numbers joystick and game controller events from SDL_JOYAXISMOTION on, and touch events
    // begin at SDL_FINGERDOWN.
    if (e.type >= SDL_JOYAXISMOTION && e.type < SDL_FINGERDOWN)
      handle(e);
    else
      polled[count++] = e;
  }
  std::vector<RecordedEvent> noted;
  for (int i = 0; i < count; ++i) {
    RecordedEvent r;
    if (ToRecorded(polled[i], r)) noted.push_back(r);
  }
  State& s = S();
  // A pump that brought only events of kinds not kept counts as empty, though the handler still
  // gets them below.
  if (noted.empty()) {
    Run(s.empty_pumps);
  } else {
    ItemWriter& out = Note(Item::kPump);
    out.Unsigned(noted.size());
    for (const RecordedEvent& r : noted) out.Event(r);
    s.writer->Append(s.items.Bytes());  // a quit below ends the process
  }
  for (int i = 0; i < count; ++i) handle(polled[i]);
}

// --- Replay ---

[[noreturn]] void EndWith(int code) {
  std::fflush(stdout);
  EndProgram(code);
}

void SavePicture(const Image32& picture, long frame) {
  if (picture.empty()) return;
  const std::string path = Beside(S().setup.path, "-frame-" + std::to_string(frame) + ".png");
  if (SaveImageFile(picture, path)) std::printf("Wrote %s\n", path.c_str());
}

// The first difference: says where, writes the replay's picture of this
// frame and of the last frame that both runs showed alike, and ends.
[[noreturn]] void Differ(const std::string& what) {
  State& s = S();
  // s.frame counts the flips done, so the frame being made is one further: after 7 flips the
  // report says 8, and s.previous is the picture of frame 7.
  std::printf("Replay differs from the recording at frame %ld: %s\n", s.frame + 1, what.c_str());
  Image32 now;
  if (GrabScreen(now)) {
    SavePicture(now, s.frame + 1);
    SavePicture(s.previous, s.frame);
  }
  // Set before ending, so that a Finish reached on the way out gives no second verdict.
  s.differed = true;
  EndWith(kDiffered);
}

// Ends with 0: a game that asks for more than was recorded has matched all of it up to here.
[[noreturn]] void RecordingOver() {
  State& s = S();
  std::printf("Replay reached the end of the recording at frame %ld%s\n", s.frame,
              s.file.end.empty() ? " (the recording was cut short)" : "");
  EndWith(0);
}

// Steps to the next item the run reads (file writes are checked on their
// own) and takes its tag; one of the kinds given or the replay differs.
Item Expect(Item a, Item b) {
  State& s = S();
  Item got;
  while (s.in.Peek(got) && got == Item::kWrite) s.in.Skip();
  if (!s.in.Peek(got)) RecordingOver();
  // Only the first kind is named, which is enough because the pairs passed in share their words in
  // ItemName.
  if (got != a && got != b)
    Differ("the game read " + ItemName(a) + " where the recording has " + ItemName(got));
  s.in.Tag(got);
  return got;
}
Item Expect(Item a) { return Expect(a, a); }

// Empties SDL's queue during a replay or script, so that real input does not mix with the supplied
// events. A quit is still handed on, which lets the user close the window.
void DrainWindow(bool (*handle)(const SDL_Event&)) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    RecordedEvent r;
    if (ToRecorded(e, r) && r.kind == EventKind::kQuit) handle(e);
  }
}

void ReplayPump(bool (*handle)(const SDL_Event&)) {
  State& s = S();
  DrainWindow(handle);
  if (s.pumps_left > 0) {
    --s.pumps_left;
    return;
  }
  uint64_t count = 0;
  if (Expect(Item::kEmptyPumps, Item::kPump) == Item::kEmptyPumps) {
    s.in.Unsigned(count);
    // This pump is the first of the run: an item of 5 answers now and leaves 4. CheckItems has
    // refused runs of 0, so the count cannot wrap around.
    s.pumps_left = count - 1;
    return;
  }
  s.in.Unsigned(count);
  std::vector<RecordedEvent> events(count);
  // The whole item is read before any event is handled, so the stream already stands at the next
  // item if a handler reads from it or ends the run.
  for (RecordedEvent& r : events) s.in.Event(r);
  for (const RecordedEvent& r : events) handle(ToSdl(r));
}

// Reads the whole stream once before the run: a damaged recording is
// refused before anything runs, and the file writes are indexed by path.
bool CheckItems(State& s, std::string& error) {
  ItemReader scan(&s.file.items);
  while (!scan.AtEnd()) {
    // Taken before the item is read, so that the error names the place where the damaged item
    // starts.
    const size_t at = scan.Offset();
    Item item;
    scan.Peek(item);
    bool ok = false;
    if (item == Item::kWrite) {
      std::string path;
      Written w;
      ok = scan.Tag(item) && scan.Text(path) && scan.Unsigned(w.size) && scan.U32(w.crc);
      if (ok) s.expected_writes[path].push_back(w);
    } else if (item == Item::kEmptyPumps || item == Item::kSamePolls || item == Item::kSameClock) {
      uint64_t n = 0;  // a run of none would stand for nothing
      ok = scan.Tag(item) && scan.Unsigned(n) && n > 0;
    } else {
      // Since each item has to pass here, the reads during the replay do not check their results.
      ok = scan.Skip();
    }
    if (!ok) {
      error = "its events are damaged at byte " + std::to_string(at);
      return false;
    }
  }
  return true;
}

// --- Script ---

const ScriptSection* Section() {
  State& s = S();
  return s.section < s.script.sections.size() ? &s.script.sections[s.section] : nullptr;
}

// Key, mouse and quit events queue up for the next pumps. Joystick events change s.sticks at once,
// and the game sees them with its next poll.
void ApplyScripted(const ScriptedEvent& e) {
  State& s = S();
  RecordedEvent r;
  switch (e.kind) {
    case ScriptedEvent::kKey:
      // Scripted keys carry no modifier bits.
      r = {e.down ? EventKind::kKeyDown : EventKind::kKeyUp, e.a, 0};
      break;
    case ScriptedEvent::kMouseMove:
      r = {EventKind::kMouseMove, e.a, e.b};
      break;
    case ScriptedEvent::kClick:
      r = {e.down ? EventKind::kButtonDown : EventKind::kButtonUp, e.a, 0};
      break;
    case ScriptedEvent::kQuit:
      r = {EventKind::kQuit, 0, 0};
      break;
    case ScriptedEvent::kButton:
    case ScriptedEvent::kAxis: {
      // Joysticks the script did not declare are ignored without an error, and so are buttons past
      // the declared count: after "joysticks 1 4", button 3 of joystick 0 works and button 4 does
      // nothing.
      if (e.a >= int(s.sticks.size())) return;
      JoystickReading& j = s.sticks[size_t(e.a)];
      if (e.kind == ScriptedEvent::kAxis)
        (e.b == 0 ? j.x : j.y) = e.value;
      else if (e.b < j.buttons)
        j.bits = e.down ? j.bits | (1u << e.b) : j.bits & ~(1u << e.b);
      return;
    }
  }
  s.pending.push_back(r);
}

// Releases the events due by now; a finished section waits for the next
// section's marker.
void ReleaseDue() {
  State& s = S();
  // Each turn finishes one section. It repeats because a marker that was set earlier can make
  // events of the next section due at once.
  for (;;) {
    const ScriptSection* section = Section();
    if (!section || s.waiting) return;
    while (s.next_event < section->events.size() &&
           s.section_frame + section->events[s.next_event].frame <= s.frame)
      ApplyScripted(section->events[s.next_event++]);
    if (s.next_event < section->events.size()) return;
    if (s.section + 1 >= s.script.sections.size()) return;
    ++s.section;
    s.next_event = 0;
    // Say the marker was set at frame 40 and the section above ends at frame 50: an event at 10
    // goes out in the next turn, one at 12 at frame 52.
    const auto seen = s.markers.find(s.script.sections[s.section].marker);
    s.waiting = seen == s.markers.end();
    s.section_frame = s.waiting ? s.frame : seen->second;  // the wait's start, or its marker's frame
    // A marker serves one wait. The others set so far are dropped too, so the next wait needs its
    // marker set from now on.
    if (!s.waiting) s.markers.clear();
  }
}

void ScriptFrame() {
  State& s = S();
  ReleaseDue();
  const ScriptSection* section = Section();
  // While waiting, section_frame is the frame the wait began at. With a start at 100 and a limit
  // of 60, frame 160 still passes and frame 161 fails the test.
  if (s.waiting && section && section->most_frames > 0 &&
      s.frame - s.section_frame > section->most_frames)
    EndTest(false, "the game did not set the marker '" + section->marker + "' within " +
                       std::to_string(section->most_frames) + " frames");
}

void ScriptPump(bool (*handle)(const SDL_Event&)) {
  State& s = S();
  DrainWindow(handle);
  // Events beyond the limit stay queued for the next pump, in order.
  for (int i = 0; i < kMostPumped && !s.pending.empty(); ++i) {
    const RecordedEvent r = s.pending.front();
    // Taken off the queue before it is handled, as a handler that sets a marker can add to the
    // queue.
    s.pending.pop_front();
    handle(ToSdl(r));
  }
}

// --- Frames ---

// The row of the shown picture whose CRC-32 a frame records: one lower each
// frame, so that every row is checked within as many frames as the screen
// has rows, at the cost of a grab of one row (a whole picture's CRC cost a
// tenth of a frame's drawing).
int FrameRow(long frame, int height) { return height > 0 ? int(frame % height) : -1; }

uint32_t RowCrc(const RGBA* row, int width) { return Crc(row, size_t(width) * sizeof(RGBA)); }

uint32_t RecordedPictureHash(State& s) {
  // Recording and replay both hash before Frame raises the count, so they pick the same row: at a
  // height of 480, frame 1000 gives row 40.
  const int row = FrameRow(s.frame, GetScreenHeight()), width = GetScreenWidth();
  // 0 stands for no picture, and ReplayFrame leaves such a frame's picture uncompared.
  if (!s.pictures || row < 0 || width <= 0) return 0;
  if (s.picture.width() != width || s.picture.height() != 1) s.picture = Image32(width, 1);
  if (s.picture.empty()) return 0;
  Video().DirectGrab(0, row, width, 1, s.picture.pixels());
  return RowCrc(s.picture.pixels(), width);
}

// A replay grabs the whole picture: the last one is written out when the
// next differs.
uint32_t ReplayedPictureHash(State& s) {
  if (!s.pictures || !GrabScreen(s.picture)) return 0;
  // GrabScreen has refused an empty picture, so the height is above zero and the row lies inside
  // it.
  const int row = FrameRow(s.frame, s.picture.height());
  return RowCrc(s.picture.pixels() + size_t(row) * size_t(s.picture.width()), s.picture.width());
}

// After --until: the run goes on live, its clock carrying on from the replay's.
void GoLive() {
  State& s = S();
  std::printf("Replay stopped at frame %ld\n", s.frame);
  Image32 now;
  if (GrabScreen(now)) SavePicture(now, s.frame);
  std::fflush(stdout);
  // With the replay's clock at 5000 and the machine's at 20000 the offset is -15000, and the
  // game's next reading goes on from 5000.
  s.live_offset = int64_t(s.last_clock) - int64_t(MonotonicMs());
  s.mode = Mode::kLive;
  // Keeps Finish from reporting the unread rest of the recording as a difference.
  s.finished = true;
}

void ReplayFrame() {
  State& s = S();
  Expect(Item::kFrame);
  uint32_t drawn = 0, recorded = 0;
  s.in.U32(drawn);
  s.in.U32(recorded);
  // The hash of what the game drew is compared under every driver, the picture only if the same
  // driver made the recording.
  if (drawn != DrawHash()) Differ("the game drew something else");
  const uint32_t shown = ReplayedPictureHash(s);
  if (s.compare_pictures && recorded != 0 && recorded != shown) Differ("the picture differs");
  // The matched picture becomes the one Differ can save later, and the older buffer is reused for
  // the next grab.
  std::swap(s.picture, s.previous);
}

uint64_t VirtualMs() { return S().virtual_us / 1000; }

}  // namespace

Mode CurrentMode() { return S().mode; }

// Notes or checks a write, then answers whether files are really written, which is not so in a
// replay.
bool WatchWrite(const std::string& path, const std::string& bytes) {
  FileWritten(path, bytes);
  return WritesFiles();
}

bool StartRecording(const Setup& setup, std::string& error) {
  State& s = S();
  SetWriteWatcher(WatchWrite);
  StartDrawHash();
  s.setup = setup;
  s.pictures = setup.driver != kNoPictures;
  s.writer = std::make_unique<RecordingWriter>();
  RecordingMeta meta = {{"engine", "kestal " KESTAL_VERSION},
                        {"seed", std::to_string(setup.seed)},
                        {"driver", setup.driver}};
  for (const std::string& argument : setup.arguments) meta.emplace_back("argument", argument);
  // The joysticks at the start go into the header and into last_sticks, so a first poll that finds
  // them unchanged already counts as a repeat. StartReplay sets up the same from the header.
  ItemWriter sticks;
  std::vector<JoystickReading> readings;
  GetJoystickReadings(readings);
  sticks.Joysticks(readings);
  meta.emplace_back("joysticks", sticks.Bytes());
  s.last_sticks = readings;
  for (int player = 0; player < 4; ++player) {
    const PlayerKeyMapping* keys = GetPlayerKeyMapping(player);
    // Six numbers of at most 11 characters, five spaces and the closing null make 72, which fits.
    char text[96];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d", keys->up, keys->down, keys->left,
                  keys->right, keys->keyboard_allowed, keys->joypad_allowed);
    meta.emplace_back("player", text);
  }
  if (!s.writer->Open(setup.path, meta)) {
    error = "Could not write the recording '" + setup.path + "'";
    return false;
  }
  // Set last: until here the mode is live and nothing is noted, so no item is written before the
  // writer is open, nor after a failed start.
  s.mode = Mode::kRecord;
  return true;
}

bool StartReplay(const Setup& setup, const std::string& bytes, std::string& error) {
  State& s = S();
  s.setup = setup;
  std::string why;
  // The items are scanned only once the file as a whole has parsed.
  if (!ParseRecording(bytes, s.file, why) || !CheckItems(s, why)) {
    error = "Cannot replay '" + setup.path + "': " + why;
    return false;
  }
  s.in = ItemReader(&s.file.items);
  std::vector<JoystickReading> sticks;
  const std::string stick_bytes = MetaValue(s.file.meta, "joysticks");
  ItemReader stick_in(&stick_bytes);
  if (!stick_in.Joysticks(sticks)) {
    error = "Cannot replay '" + setup.path + "': its joysticks are damaged";
    return false;
  }
  int player = 0;
  // Entries are given to players in the order they stand in. One without six numbers is passed
  // over and uses up no player.
  for (const auto& [key, value] : s.file.meta) {
    int k[6];
    if (key == "player" && player < 4 &&
        std::sscanf(value.c_str(), "%d %d %d %d %d %d", &k[0], &k[1], &k[2], &k[3], &k[4], &k[5]) == 6)
      SetPlayerKeyMapping(player++, k[0], k[1], k[2], k[3], k[4] != 0, k[5] != 0);
  }
  const std::string recorded_driver = MetaValue(s.file.meta, "driver");
  s.pictures = setup.driver != kNoPictures;
  s.compare_pictures = s.pictures && recorded_driver == setup.driver;
  if (!s.compare_pictures)
    std::printf("Replay: the recording's pictures were drawn by %s; under %s only what the game "
                "drew is compared\n", recorded_driver.c_str(), setup.driver.c_str());
  StartDrawHash();
  // Closes real devices and puts the recorded joysticks in their slots.
  SetJoystickReadings(sticks);
  s.last_sticks = sticks;  // a first run of same polls reads these
  SetWriteWatcher(WatchWrite);
  SeedRandom(unsigned(std::strtoul(MetaValue(s.file.meta, "seed").c_str(), nullptr, 10)));
  s.mode = Mode::kReplay;
  return true;
}

bool StartScript(const Setup& setup, const InputScript& script, std::string& error) {
  State& s = S();
  s.setup = setup;
  s.script = script;
  // Centred and with no button pressed; events change them from here.
  s.sticks.assign(size_t(script.joysticks), JoystickReading{script.joystick_buttons, 0, 0, 0});
  SetJoystickReadings(s.sticks);
  SeedRandom(script.seed);
  s.pictures = false;
  s.mode = Mode::kScript;
  // Events of frame 0 are due before the first flip, so they cannot wait for the first Frame.
  ReleaseDue();
  return true;
}

// The list is refilled at each call and shared by all callers, so a reference kept from before
// changes with it.
const std::vector<std::string>& RecordedArguments() {
  static std::vector<std::string> arguments;
  arguments.clear();
  for (const auto& [key, value] : S().file.meta)
    if (key == "argument") arguments.push_back(value);
  return arguments;
}

void Finish() {
  State& s = S();
  if (s.finished) return;
  s.finished = true;
  if (s.mode == Mode::kRecord) {
    // A run still open exists only as a count and would be missing from the recording's end.
    FlushRuns();
    s.writer->Append(s.items.Bytes());
    s.writer->Close({{"frames", std::to_string(s.frame)}, {"writes", std::to_string(s.writes)}});
  } else if (s.mode == Mode::kReplay && !s.differed) {
    Item next;
    while (s.in.Peek(next) && next == Item::kWrite) s.in.Skip();
    // Writes the replay made have been taken off by FileWritten; what is left was recorded but did
    // not happen this time.
    for (const auto& [path, left] : s.expected_writes)
      if (!left.empty()) {
        std::printf("Replay differs from the recording at its end: the recording wrote '%s' once more\n",
                    path.c_str());
        s.differed = true;
      }
    if (!s.differed && !s.in.AtEnd()) {
      std::printf("Replay differs from the recording at frame %ld: the run ended before the recording\n",
                  s.frame);
      s.differed = true;
    }
    if (!s.differed)
      std::printf("Replay matched the recording: %ld frames, %llu file writes\n", s.frame,
                  static_cast<unsigned long long>(s.writes_checked));
    std::fflush(stdout);
  }
}

// A difference outranks the exit code the run itself ended with.
int ExitCode(int code) { return S().differed ? kDiffered : code; }

uint64_t GameClockMs() {
  State& s = S();
  switch (s.mode) {
    case Mode::kLive:
      return uint64_t(int64_t(MonotonicMs()) + s.live_offset);
    case Mode::kRecord: {
      const uint64_t now = MonotonicMs();
      if (now == s.last_clock && s.clock_read) {
        Run(s.same_clocks);  // a busy wait reads one millisecond many times
        return now;
      }
      // Differences keep the numbers small. Readings of 1000, 1000, 1000 and 1016 become a clock
      // item of 1000, a run of 2 and a clock item of 16.
      Note(Item::kClock).Signed(int64_t(now - s.last_clock));
      s.clock_read = true;
      return s.last_clock = now;
    }
    case Mode::kReplay: {
      if (s.clocks_left > 0) {
        --s.clocks_left;
        return s.last_clock;
      }
      if (Expect(Item::kSameClock, Item::kClock) == Item::kSameClock) {
        uint64_t n = 0;
        s.in.Unsigned(n);
        s.clocks_left = n - 1;
        return s.last_clock;
      }
      int64_t delta = 0;
      s.in.Signed(delta);
      // Unsigned addition wraps, so a negative difference takes the clock back correctly.
      return s.last_clock += uint64_t(delta);
    }
    case Mode::kScript:
      s.virtual_us += kReadingUs;
      return s.last_clock = VirtualMs();
  }
  return 0;
}

// Turns a due time on the game's clock into the machine's, undoing the offset GameClockMs adds.
// False means there is no machine time to wait for.
bool MachineTime(uint64_t due_ms, uint64_t& machine_ms) {
  State& s = S();
  // A script does not wait but jumps its clock to the due time; max keeps it from going back when
  // that time has passed.
  if (s.mode == Mode::kScript) s.virtual_us = std::max(s.virtual_us, due_ms * 1000);
  if (Feeds()) return false;
  machine_ms = uint64_t(int64_t(due_ms) - s.live_offset);
  return true;
}

double TimeOfDayUs(double live_us) {
  State& s = S();
  switch (s.mode) {
    case Mode::kLive:
      return live_us;
    case Mode::kRecord: {
      // The game gets the value cut to whole milliseconds while recording too, because a replay
      // can give back no more: 1234567.8 becomes 1234000.
      const int64_t ms = int64_t(live_us / 1000);
      Note(Item::kWall).Signed(ms - s.last_wall);
      return double(s.last_wall = ms) * 1000;
    }
    case Mode::kReplay: {
      Expect(Item::kWall);
      int64_t delta = 0;
      s.in.Signed(delta);
      return double(s.last_wall += delta) * 1000;
    }
    case Mode::kScript:
      return (kScriptEpochMs + double(VirtualMs())) * 1000;
  }
  return live_us;
}

void Pump(bool (*handle)(const SDL_Event&)) {
  switch (S().mode) {
    case Mode::kRecord:
      return RecordPump(handle);
    case Mode::kReplay:
      return ReplayPump(handle);
    case Mode::kScript:
      return ScriptPump(handle);
    case Mode::kLive:
      return;
  }
}

// Receives the real readings and leaves in the same list what the game is to see: unchanged when
// live or recording, replaced in a replay or script.
void PollJoysticks(std::vector<JoystickReading>& sticks) {
  State& s = S();
  switch (s.mode) {
    case Mode::kLive:
      return;
    case Mode::kRecord:
      if (sticks == s.last_sticks) {
        Run(s.same_polls);
      } else {
        Note(Item::kJoysticks).Joysticks(sticks);
        s.last_sticks = sticks;
      }
      return;
    case Mode::kReplay:
      if (s.polls_left > 0) {
        --s.polls_left;
        sticks = s.last_sticks;
        return;
      }
      if (Expect(Item::kSamePolls, Item::kJoysticks) == Item::kSamePolls) {
        uint64_t n = 0;
        s.in.Unsigned(n);
        s.polls_left = n - 1;
      } else {
        s.in.Joysticks(s.last_sticks);
      }
      sticks = s.last_sticks;
      return;
    case Mode::kScript:
      sticks = s.sticks;
      return;
  }
}

void Frame() {
  State& s = S();
  switch (s.mode) {
    case Mode::kLive:
      // The frame count stands still in live mode, also after GoLive.
      return;
    case Mode::kRecord:
      Note(Item::kFrame).U32(DrawHash());
      s.items.U32(RecordedPictureHash(s));
      s.writer->Append(s.items.Bytes());
      break;
    case Mode::kReplay:
      ReplayFrame();
      break;
    case Mode::kScript:
      break;
  }
  // Raised after the hashes and before ScriptFrame, so that a script's events of frame n come out
  // after the n-th flip.
  ++s.frame;
  if (s.mode == Mode::kScript) ScriptFrame();
  if (s.setup.until > 0 && s.frame == s.setup.until && Feeds()) GoLive();
}

// The size is the game's own choice, so a replay only compares it and supplies nothing.
void ScreenSize(int width, int height) {
  State& s = S();
  if (s.mode == Mode::kRecord) {
    Note(Item::kScreen).Unsigned(uint32_t(width));
    s.items.Unsigned(uint32_t(height));
  } else if (s.mode == Mode::kReplay) {
    Expect(Item::kScreen);
    uint64_t w = 0, h = 0;
    s.in.Unsigned(w);
    s.in.Unsigned(h);
    if (w != uint64_t(width) || h != uint64_t(height))
      Differ("the game set the screen to " + std::to_string(width) + "x" + std::to_string(height) +
             " where the recording has " + std::to_string(w) + "x" + std::to_string(h));
  }
}

void Game(const std::string& directory, const std::string& hash) {
  State& s = S();
  if (s.mode == Mode::kRecord) {
    Note(Item::kGame).Text(directory);
    s.items.Text(hash);
  } else if (s.mode == Mode::kReplay) {
    Expect(Item::kGame);
    std::string recorded_directory, recorded_hash;
    s.in.Text(recorded_directory);
    s.in.Text(recorded_hash);
    // Another game ends the replay. Changed files alone are only reported, as the run may still
    // match.
    if (recorded_directory != directory)
      Differ("the game '" + directory + "' started where the recording has '" + recorded_directory + "'");
    if (recorded_hash != hash)
      std::printf("Replay: the files of the game '%s' differ from the recorded game's\n",
                  directory.c_str());
  }
}

// A replay does not call live: names and their order come from the recording, whatever the
// directory holds now.
std::vector<std::string> Listing(const std::function<std::vector<std::string>()>& live) {
  State& s = S();
  if (s.mode == Mode::kReplay) {
    Expect(Item::kListing);
    uint64_t count = 0;
    s.in.Unsigned(count);
    std::vector<std::string> names(count);
    for (std::string& name : names) s.in.Text(name);
    return names;
  }
  std::vector<std::string> names = live();
  if (s.mode == Mode::kRecord) {
    Note(Item::kListing).Unsigned(names.size());
    for (const std::string& name : names) s.items.Text(name);
  }
  return names;
}

bool FileRead(const std::function<bool(std::string&)>& live, std::string& bytes) {
  State& s = S();
  if (s.mode == Mode::kReplay) {
    Expect(Item::kRead);
    uint8_t found = 0;
    s.in.Byte(found);
    // Cleared first, so that a file recorded as not found leaves no old bytes with the caller.
    bytes.clear();
    if (found) s.in.Text(bytes);
    return found;
  }
  const bool found = live(bytes);
  if (s.mode == Mode::kRecord) {
    Note(Item::kRead).Byte(found ? 1 : 0);
    if (found) s.items.Text(bytes);
  }
  return found;
}

void FileWritten(const std::string& path, const std::string& bytes) {
  State& s = S();
  const Written w{bytes.size(), Crc(bytes.data(), bytes.size())};
  if (s.mode == Mode::kRecord) {
    Note(Item::kWrite).Text(path);
    s.items.Unsigned(w.size);
    s.items.U32(w.crc);
    ++s.writes;
  } else if (s.mode == Mode::kReplay) {
    // The lookup creates an empty queue for an unknown path, so one test covers both a file that
    // was never recorded and one write too many.
    auto& queue = s.expected_writes[path];
    if (queue.empty()) Differ("the game wrote '" + path + "', which the recording did not write then");
    const Written recorded = queue.front();
    queue.pop_front();
    if (recorded.size != w.size || recorded.crc != w.crc)
      Differ("the game wrote '" + path + "' with other bytes than the recording has");
    ++s.writes_checked;
  }
}

// Does not return: the program ends with 0 for a pass and kTestFailed otherwise.
void EndTest(bool passed, const std::string& message) {
  if (passed)
    std::printf("Test passed%s%s\n", message.empty() ? "" : ": ", message.c_str());
  else
    std::printf("Test failed: %s\n", message.c_str());
  EndWith(passed ? 0 : kTestFailed);
}

bool WritesFiles() { return S().mode != Mode::kReplay; }

int64_t Value(ValueSource source, const std::function<int64_t()>& live) {
  State& s = S();
  if (s.mode == Mode::kReplay) {
    Expect(Item::kValue);
    uint64_t recorded_source = 0;
    int64_t value = 0;
    s.in.Unsigned(recorded_source);
    s.in.Signed(value);
    // The value is used only when it was recorded for the same source; a game that asks in another
    // order ends here.
    if (recorded_source != uint64_t(source)) Differ("the game read another sound's or socket's state");
    return value;
  }
  const int64_t value = live();
  if (s.mode == Mode::kRecord) {
    Note(Item::kValue).Unsigned(uint64_t(source));
    s.items.Signed(value);
  }
  return value;
}

void Marker(const std::string& name) {
  State& s = S();
  if (s.mode == Mode::kRecord) {
    Note(Item::kMarker).Text(name);
  } else if (s.mode == Mode::kReplay) {
    Expect(Item::kMarker);
    std::string recorded;
    s.in.Text(recorded);
    if (recorded != name) Differ("the game set the marker '" + name + "' where the recording has '" + recorded + "'");
  } else if (s.mode == Mode::kScript) {
    const ScriptSection* section = Section();
    if (!s.waiting || !section || section->marker != name) {
      // emplace keeps the first frame of a marker set twice: after settings at 10 and 30, the wait
      // counts from 10.
      s.markers.emplace(name, s.frame);  // a wait not reached yet takes it then
      return;
    }
    s.waiting = false;
    s.markers.clear();
    s.section_frame = s.frame;
    // Sends out the section's events of frame 0 at once instead of at the next flip.
    ReleaseDue();
  }
}

}  // namespace kestal::outside
