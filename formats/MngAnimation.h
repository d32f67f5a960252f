// MNG animations decoded by libmng. libmng pulls the stream through our read
// callback and draws into a canvas of RGBA rows; each frame request runs the
// display until libmng asks for its next timer wait.
#pragma once

#include <cstdio>  // libmng.h needs FILE
#include <libmng.h>

#include <memory>
#include <string>
#include <vector>

#include "files/File.h"
#include "formats/Animation.h"

namespace kestal {

class MngAnimation : public IAnimation {
 public:
  ~MngAnimation() override;
  bool Open(const std::string& name, IFileSystem& fs);

  int GetWidth() override { return width_; }
  int GetHeight() override { return height_; }
  int GetNumFrames() override { return 0; }  // the stream does not tell
  int GetDelay() override { return delay_; }
  bool IsEndOfAnimation() override { return end_; }
  void ReadNextFrameBGRA(uint8_t* buffer) override;
  void ReadNextFrameRGBA(RGBA* buffer) override;

 private:
  static MngAnimation* Self(mng_handle handle);
  static mng_ptr MNG_DECL Allocate(mng_size_t size);
  static void MNG_DECL Free(mng_ptr pointer, mng_size_t size);
  static mng_bool MNG_DECL OpenStream(mng_handle handle);
  static mng_bool MNG_DECL CloseStream(mng_handle handle);
  static mng_bool MNG_DECL ReadData(mng_handle handle, mng_ptr buffer, mng_uint32 size,
                                    mng_uint32p read);
  static mng_bool MNG_DECL ProcessHeader(mng_handle handle, mng_uint32 width, mng_uint32 height);
  static mng_uint32 MNG_DECL GetTickCount(mng_handle handle);
  static mng_ptr MNG_DECL GetCanvasLine(mng_handle handle, mng_uint32 line);
  static mng_bool MNG_DECL Refresh(mng_handle handle, mng_uint32 x, mng_uint32 y,
                                   mng_uint32 width, mng_uint32 height);
  static mng_bool MNG_DECL SetTimer(mng_handle handle, mng_uint32 msecs);
  static mng_bool MNG_DECL ProcessTerm(mng_handle handle, mng_uint8 action, mng_uint8 after,
                                       mng_uint32 delay, mng_uint32 iterations);
  static mng_bool MNG_DECL ProcessMend(mng_handle handle, mng_uint32 done, mng_uint32 left);
  void Advance();

  // libmng's memory, block by block (MngAnimation.cpp).
  struct LibraryBlock;
  class Active;

  std::unique_ptr<IFile> file_;
  mng_handle handle_ = nullptr;
  int width_ = 0, height_ = 0, delay_ = 0;
  std::vector<RGBA> canvas_;
  bool first_pending_ = false;
  int terminators_ = 0;
  int passes_without_picture_ = 0;  // stream ends reached since the last refresh
  LibraryBlock* blocks_ = nullptr;   // what libmng holds for this animation
  bool end_ = false;
};

}  // namespace kestal
