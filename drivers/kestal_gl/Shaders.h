// The driver's two shader programs.
//
// Flat draws every 2D operation as instanced rectangles of whole pixels
// (layout in drivers/kestal_gl/Batch.h), in one program per kind of
// instance; its fragment shader works out each pixel's colour in whole
// numbers by the engine's rules, so coverage, gradients and texel choice
// equal the software canvas's. (Software rasterisers run every branch of a
// shader for every pixel, hence a program per kind rather than one.)
//
// Depth draws the 3D blits: clip-space vertices with texture positions in
// image pixels and the image's place in its texture, sampled nearest with
// wrap-around inside the image; fully transparent texels are discarded so
// that they leave no depth behind.
//
// Both write through dual-source blending with the blend function
// (ONE, ONE_MINUS_SRC1_COLOR): output 0 is the source term of the blend
// rule, output 1 the weight that keeps each destination channel, so the one
// blend state serves the primitive rule (RGB by alpha, alpha set to 255) and
// the blit rules (all four channels by the source's weight) alike. The plain
// flat programs draw with blending off: what they write is the rule's result
// (an opaque colour or texel), and a fully clear texel is discarded.
#pragma once

#include <epoxy/gl.h>

namespace kestal::gl {

// The kinds of 2D instance: four shapes, each blended by the rules, and
// plain forms of three of them for opaque colours and for images whose
// texels are all opaque or fully clear drawn through opaque masks; kCopy is
// the plain blit through the opaque white mask, which only copies texels.
enum Kind {
  kSolid,
  kGradient,
  kBlit,
  kSpanBlit,
  kPlainSolid,
  kPlainBlit,
  kPlainSpanBlit,
  kCopy,
  kKinds
};
inline bool IsPlain(Kind k) { return k >= kPlainSolid; }
inline int ShapeOf(Kind k) {
  constexpr int kShapes[kKinds] = {kSolid, kGradient, kBlit,     kSpanBlit,
                                   kSolid, kBlit,     kSpanBlit, kBlit};
  return kShapes[k];
}

struct Programs {
  GLuint flat[kKinds] = {};
  GLint flat_place[kKinds] = {};  // vec4: screen pixels to clip space, p * xy + zw
  GLint flat_rows[kKinds] = {};   // ivec2: screen row = x + y * GL row
  GLuint depth = 0;
};

// Compiles and links both; false with the compiler's log on standard error.
bool BuildPrograms(Programs& programs);
void DeletePrograms(Programs& programs);

}  // namespace kestal::gl
