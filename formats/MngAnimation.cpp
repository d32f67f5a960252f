#include "formats/MngAnimation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/WholeFile.h"
#include "formats/BinaryIO.h"

namespace kestal {


MngAnimation* MngAnimation::Self(mng_handle handle) {
  return static_cast<MngAnimation*>(mng_get_userdata(handle));
}

// libmng's memory. Its buffers are sized from the stream's own fields (image
// objects, clones, row buffers), which a small file can make absurd: all it
// holds at once, over every open animation, stays within a budget, and a
// request beyond it is refused, which libmng reports as out of memory (the
// open or the frame fails). Some of libmng's failure paths drop row buffers
// without freeing them, so each block is listed with the animation whose
// libmng call made it, and the destructor frees what cleanup left behind.
// The engine runs one thread, so one active animation is enough.
struct MngAnimation::LibraryBlock {
  size_t size;
  MngAnimation* owner;
  LibraryBlock* previous;
  LibraryBlock* next;
};

namespace {
constexpr size_t kLibraryBudget = size_t(512) << 20;
size_t library_bytes = 0;
MngAnimation* active = nullptr;  // the animation whose libmng call is running
}  // namespace

class MngAnimation::Active {
 public:
  explicit Active(MngAnimation* animation) : previous_(active) { active = animation; }
  ~Active() { active = previous_; }

 private:
  MngAnimation* previous_;
};

mng_ptr MngAnimation::Allocate(mng_size_t size) {
  static_assert(sizeof(LibraryBlock) % 16 == 0, "blocks keep malloc's alignment");
  if (!active || size > kLibraryBudget - library_bytes) return nullptr;
  auto* block = static_cast<LibraryBlock*>(std::calloc(1, sizeof(LibraryBlock) + size));
  if (!block) return nullptr;
  *block = {size, active, nullptr, active->blocks_};
  if (active->blocks_) active->blocks_->previous = block;
  active->blocks_ = block;
  library_bytes += size;
  return block + 1;
}

void MngAnimation::Free(mng_ptr pointer, mng_size_t) {
  if (!pointer) return;
  LibraryBlock* block = static_cast<LibraryBlock*>(pointer) - 1;
  if (block->previous)
    block->previous->next = block->next;
  else
    block->owner->blocks_ = block->next;
  if (block->next) block->next->previous = block->previous;
  library_bytes -= block->size;
  std::free(block);
}

MngAnimation::~MngAnimation() {
  Active scope(this);
  if (handle_) mng_cleanup(&handle_);
  while (blocks_) Free(blocks_ + 1, 0);
}

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool SideFits(uint32_t side) { return side <= uint32_t(kMaxAnimationSide); }

// libmng sizes an image's buffer in 32 bits, so an embedded image of
// 768 x 33554432 pixels gets a buffer of 0 bytes that is then read through,
// and so does an image with a side of 0. Before libmng sees a stream, every
// image header in it (PNG, JNG and BASI images) must have both sides in
// 1..4096, and every delta-image block both sides within 4096.
// The file is read whole once for this and then rewound.
bool ImageHeadersFit(IFile& file) {
  const int size = file.Size();
  if (size <= 8) return true;  // libmng refuses it itself
  std::string whole;
  if (file.Seek(0) != 0 || !ReadWholeFile(file, whole) || whole.size() != size_t(size) ||
      file.Seek(0) != 0)
    return false;
  const auto* stream = reinterpret_cast<const uint8_t*>(whole.data());
  for (size_t at = 8; at + 8 <= whole.size();) {
    const uint32_t length = BigEndian32(&stream[at]);
    if (length > whole.size() - at - 8) break;  // truncated: libmng stops there
    const char* type = reinterpret_cast<const char*>(&stream[at + 4]);
    const uint8_t* data = &stream[at + 8];
    const bool image = !std::memcmp(type, "IHDR", 4) || !std::memcmp(type, "JHDR", 4) ||
                       !std::memcmp(type, "BASI", 4);
    if (image && length >= 8) {
      const uint32_t width = BigEndian32(data), height = BigEndian32(data + 4);
      if (width == 0 || height == 0 || !SideFits(width) || !SideFits(height)) return false;
    }
    if (!std::memcmp(type, "DHDR", 4) && length >= 12 &&
        (!SideFits(BigEndian32(data + 4)) || !SideFits(BigEndian32(data + 8))))
      return false;
    at += 12 + size_t(length);
  }
  return true;
}

}  // namespace

mng_bool MngAnimation::OpenStream(mng_handle) { return MNG_TRUE; }
mng_bool MngAnimation::CloseStream(mng_handle) { return MNG_TRUE; }

mng_bool MngAnimation::ReadData(mng_handle handle, mng_ptr buffer, mng_uint32 size,
                                mng_uint32p read) {
  const int n = Self(handle)->file_->Read(buffer, int(size));
  *read = mng_uint32(n > 0 ? n : 0);
  return MNG_TRUE;
}

mng_bool MngAnimation::ProcessHeader(mng_handle handle, mng_uint32 width, mng_uint32 height) {
  MngAnimation* self = Self(handle);
  if (width > mng_uint32(kMaxAnimationSide) || height > mng_uint32(kMaxAnimationSide))
    return MNG_FALSE;
  self->width_ = int(width);
  self->height_ = int(height);
  self->canvas_.assign(size_t(width) * height, kTransparentBlack);
  self->first_pending_ = true;
  return mng_set_canvasstyle(handle, MNG_CANVAS_RGBA8) == MNG_NOERROR;
}

// libmng times frame delays with this: wall-clock milliseconds, not the
// process's CPU time, or decoding time would shorten the delays.
mng_uint32 MngAnimation::GetTickCount(mng_handle) {
  using namespace std::chrono;
  return mng_uint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

mng_ptr MngAnimation::GetCanvasLine(mng_handle handle, mng_uint32 line) {
  MngAnimation* self = Self(handle);
  if (line >= mng_uint32(self->height_)) return nullptr;
  return self->canvas_.data() + size_t(line) * self->width_;
}

mng_bool MngAnimation::Refresh(mng_handle handle, mng_uint32, mng_uint32, mng_uint32,
                               mng_uint32) {
  Self(handle)->passes_without_picture_ = 0;
  return MNG_TRUE;
}

mng_bool MngAnimation::SetTimer(mng_handle handle, mng_uint32 msecs) {
  Self(handle)->delay_ = int(msecs);
  return MNG_TRUE;
}

mng_bool MngAnimation::ProcessTerm(mng_handle handle, mng_uint8, mng_uint8, mng_uint32,
                                   mng_uint32) {
  MngAnimation* self = Self(handle);
  if (++self->terminators_ == 2) self->end_ = true;
  return MNG_TRUE;
}

// A looping stream with nothing to show never asks for a timer wait, so
// libmng would repeat it inside one display call for as many iterations as
// its TERM chunk asks. Coming round to the stream's end twice without a
// picture in between ends the animation instead.
mng_bool MngAnimation::ProcessMend(mng_handle handle, mng_uint32, mng_uint32) {
  MngAnimation* self = Self(handle);
  if (++self->passes_without_picture_ < 2) return MNG_TRUE;
  self->end_ = true;
  return MNG_FALSE;
}

bool MngAnimation::Open(const std::string& name, IFileSystem& fs) {
  file_ = fs.Open(name, kFileRead);
  if (!file_) {
    std::printf("Could not open animation file: %s\n", name.c_str());
    return false;
  }
  if (!ImageHeadersFit(*file_)) return false;
  Active scope(this);
  handle_ = mng_initialize(this, Allocate, Free, MNG_NULL);
  if (!handle_) return false;
  if (mng_setcb_openstream(handle_, OpenStream) || mng_setcb_closestream(handle_, CloseStream) ||
      mng_setcb_readdata(handle_, ReadData) ||
      mng_setcb_processheader(handle_, ProcessHeader) ||
      mng_setcb_gettickcount(handle_, GetTickCount) ||
      mng_setcb_getcanvasline(handle_, GetCanvasLine) || mng_setcb_refresh(handle_, Refresh) ||
      mng_setcb_settimer(handle_, SetTimer) || mng_setcb_processterm(handle_, ProcessTerm) ||
      mng_setcb_processmend(handle_, ProcessMend))
    return false;
  return mng_read(handle_) == MNG_NOERROR;
}

void MngAnimation::Advance() {
  Active scope(this);
  if (first_pending_) {
    mng_display(handle_);
    first_pending_ = false;
  } else if (mng_display_resume(handle_) != MNG_NEEDTIMERWAIT) {
    mng_display_reset(handle_);
    end_ = true;
  }
}

void MngAnimation::ReadNextFrameRGBA(RGBA* buffer) {
  Advance();
  std::copy(canvas_.begin(), canvas_.end(), buffer);
}

void MngAnimation::ReadNextFrameBGRA(uint8_t* buffer) {
  Advance();
  for (size_t i = 0; i < canvas_.size(); ++i) {
    const RGBA c = canvas_[i];
    buffer[4 * i] = c.blue;
    buffer[4 * i + 1] = c.green;
    buffer[4 * i + 2] = c.red;
    buffer[4 * i + 3] = c.alpha;
  }
}

}  // namespace kestal
