/*
 * Holds the GLSL text of the flat and depth programs and turns it into linked GL objects.
 * BuildPrograms makes one flat program per kind and then the depth program. For each it calls
 * Link, which puts the shared blend rules in front of the fragment text and has Compile make both
 * stages; Built reads each result and prints the log of a failure. An id of 0 stands for failure
 * all the way up, and the caller gets either a full set or an emptied one. A GL context must be
 * current throughout.
 */
#include "drivers/kestal_gl/Shaders.h"

#include <cstdio>
#include <string>

namespace kestal::gl {
namespace {

// The blend rules' source terms and weights, shared by every program. The
// arithmetic is the rules' own in whole numbers held in floats: products of
// two channels are exact there, and Div255 divides them exactly. The plain
// programs write what an opaque colour or texel gives and drop what a fully
// clear texel gives (nothing), with blending off: no weight to work out and
// no destination to read.
const char* const kBlendRules = R"(
layout(location = 0, index = 0) out vec4 colour;
#if !PLAIN
layout(location = 0, index = 1) out vec4 weight;
#endif

// floor(x / 255) for whole x from 0 to 65025, with a margin of half a step
// against rounding.
vec4 Div255(vec4 x) { return floor((x + 0.5) * (1.0 / 255.0)); }
float Div255(float x) { return floor((x + 0.5) * (1.0 / 255.0)); }

#if PLAIN
// An opaque colour replaces the pixel.
void DrawColour(vec4 c) { colour = vec4(c.rgb / 255.0, 1.0); }

// An opaque texel through an opaque mask replaces the pixel; a clear one
// leaves it.
void BlitTexel(vec4 s, vec4 m) {
  if (s.a == 0.0) discard;
  colour = vec4(Div255(vec4(s.rgb * m.rgb, 0.0)).rgb / 255.0, 1.0);
}
#else
// Primitive rule: RGB mixed by the colour's alpha, alpha becomes 255.
void DrawColour(vec4 c) {
  colour = vec4(Div255(vec4(c.rgb * c.a, 0.0)).rgb / 255.0, 1.0);
  weight = vec4(vec3(c.a / 255.0), 1.0);
}

// Masked blit rule; an opaque white mask gives the plain blit rule.
void BlitTexel(vec4 s, vec4 m) {
  float w = Div255(s.a * m.a);
  vec3 t = Div255(vec4(s.rgb * m.rgb, 0.0)).rgb;
  colour = Div255(vec4(t * w, s.a * w)) / 255.0;
  weight = vec4(w / 255.0);
}
#endif

vec4 Unpack(uint c) {
  return vec4(uvec4(c & 255u, (c >> 8) & 255u, (c >> 16) & 255u, c >> 24));
}
)";

// One program per kind of instance (SHAPE and PLAIN, drivers/kestal_gl/Batch.h), so
// that none pays for the others' arithmetic; each passes on only the words
// its kind reads, since every word passed costs a software rasteriser time
// for each triangle.
const char* const kFlatVertex = R"(
layout(location = 0) in ivec4 rect;
layout(location = 1) in uvec4 a_in;
layout(location = 2) in uvec4 b_in;
layout(location = 3) in uvec4 c_in;
uniform vec4 place;
uniform ivec2 rows;  // screen row = rows.x + rows.y * GL row
#if SHAPE == 0
flat out uint ink;
#elif SHAPE == 2
flat out uint mask;
flat out ivec3 fetch;  // a fragment's texel: (x + fetch.x, fetch.y + fetch.z * y)
#else
flat out int left;
flat out uvec4 a, b, c;
#endif
void main() {
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1);
  vec2 p = mix(vec2(rect.xy), vec2(rect.zw + 1), corner);
  gl_Position = vec4(p * place.xy + place.zw, 0.0, 1.0);
#if SHAPE == 0
  ink = a_in.x;
#elif SHAPE == 2
  mask = a_in.x;
  ivec2 offset = ivec2(a_in.yz) - rect.xy;  // from a screen pixel to its texel
  fetch = ivec3(offset.x, rows.x + offset.y, rows.y);
#else
  left = rect.x;
  a = a_in;
  b = b_in;
  c = c_in;
#endif
}
)";

// Step multiplies only the offset j from the rectangle's left edge; the product k0 * num arrives
// already divided as q0 and r0, and comparing r with den - r0 avoids a sum that could wrap. A
// falling gradient channel takes one more off when a remainder is left, so it rounds down as a
// rising one does: start 200, num 100, den 9, q0 and r0 0, j 4 gives 400 / 9 = 44 rest 4, hence
// 200 - 44 - 1 = 155. Coordinate ignores the remainder, so it rounds towards zero.
const char* const kFlatFragment = R"(
#if SHAPE == 0
flat in uint ink;
#elif SHAPE == 2
flat in uint mask;
flat in ivec3 fetch;
#else
flat in int left;
flat in uvec4 a, b, c;
#endif
uniform sampler2D image;

// floor((k0 + j) * num / den) from q0 = floor(k0 * num / den) and
// r0 = k0 * num mod den, without overflow; rest = (k0 + j) * num mod den.
uint Step(uint num, uint den, uint q0, uint r0, uint j, out uint rest) {
  uint t = j * num, q = t / den, r = t % den;
  bool carry = r >= den - r0;
  rest = carry ? r - (den - r0) : r + r0;
  return q0 + q + (carry ? 1u : 0u);
}

// A source coordinate: lo + trunc((k0 + j) * signed num / den).
int Coordinate(uint lo, uint signed_num, uint den, uint q0, uint r0, uint j) {
  uint rest;
  int q = int(Step(signed_num & 0x7fffffffu, den, q0, r0, j, rest));
  return int(lo) + ((signed_num >> 31) != 0u ? -q : q);
}

vec4 Texel(ivec2 p) { return round(texelFetch(image, p, 0) * 255.0); }

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);  // in GL's rows
#if SHAPE == 0
  DrawColour(Unpack(ink));
#elif SHAPE == 1
  // Per channel: start | num << 8 | q0 << 16 | falling << 24 in c, r0 in b.
  uint j = uint(p.x - left);
  vec4 col;
  for (int i = 0; i < 4; ++i) {
    uint start = c[i] & 255u, num = (c[i] >> 8) & 255u, q0 = (c[i] >> 16) & 255u, rest;
    uint f = Step(num, a.x, q0, b[i], j, rest);
    col[i] = float((c[i] >> 24) != 0u ? start - f - (rest != 0u ? 1u : 0u) : start + f);
  }
  DrawColour(col);
#elif SHAPE == 2 && COPY
  colour = texelFetch(image, ivec2(p.x + fetch.x, fetch.y + fetch.z * p.y), 0);
  if (colour.a == 0.0) discard;
#elif SHAPE == 2
  BlitTexel(Texel(ivec2(p.x + fetch.x, fetch.y + fetch.z * p.y)), Unpack(mask));
#else
  uint j = uint(p.x - left);
  ivec2 t = ivec2(Coordinate(b.x, b.z, a.y, c.x, c.y, j), Coordinate(b.y, b.w, a.y, c.z, c.w, j));
  BlitTexel(Texel(t), Unpack(a.x));
#endif
}
)";

// The image rectangle is passed flat because GLSL does not interpolate integers, so all vertices
// of a triangle should carry the same one. The texel position is interpolated and may leave the
// image: in one 8 texels wide, -1 becomes fract(-0.125) * 8 = 7. The clamp catches a product that
// rounds up to the full width.
const char* const kDepthVertex = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texel_in;
layout(location = 2) in ivec4 image_in;
out vec2 texel;
flat out ivec4 image;
void main() {
  gl_Position = position;
  texel = texel_in;
  image = image_in;
}
)";

// The image is image.zw texels at image.xy of the texture.
const char* const kDepthFragment = R"(
in vec2 texel;
flat in ivec4 image;
uniform sampler2D pixels;
void main() {
  vec2 size = vec2(image.zw);
  ivec2 t = clamp(ivec2(floor(fract(texel / size) * size)), ivec2(0), image.zw - 1);
  vec4 s = round(texelFetch(pixels, image.xy + t, 0) * 255.0);
  if (s.a == 0.0) discard;
  BlitTexel(s, vec4(255.0));
}
)";

// True when the shader compiled or the program linked; otherwise its log
// goes to standard error after `what`.
template <typename Status, typename Log>
bool Built(GLuint object, GLenum query, Status status, Log log, const char* what) {
  // Starting from 0 makes a query that writes nothing count as a failure.
  GLint ok = 0;
  status(object, query, &ok);
  if (ok) return true;
  // Zeroed, so that an empty string is printed if GL writes no log; a log of more than 2047
  // characters is cut.
  char text[2048] = {};
  log(object, GLsizei(sizeof text), nullptr, text);
  std::fprintf(stderr, "kestal_gl: %s: %s\n", what, text);
  return false;
}

// Returns 0 after a failure, with the shader object already deleted, so the caller owns only what
// is non-zero. GL copies the source text during glShaderSource, so the string need not outlive the
// call.
GLuint Compile(GLenum type, const std::string& source) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  if (Built(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
            "a shader does not compile"))
    return shader;
  glDeleteShader(shader);
  return 0;
}

// The #version line has to come before everything else in a shader, so it is added here and
// callers pass text without it. The defines go ahead of kBlendRules, whose #if PLAIN picks the
// outputs and rules; they reach the fragment stage only, so a vertex text that needs them must
// already begin with them.
GLuint Link(const std::string& vertex, const std::string& defines, const char* fragment) {
  const std::string version = "#version 330 core\n";
  const GLuint vs = Compile(GL_VERTEX_SHADER, version + vertex);
  // Compiled even when the vertex stage failed, so that one run reports the errors of both.
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, version + defines + kBlendRules + fragment);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    if (!Built(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
               "a shader program does not link")) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A linked program no longer needs its shader objects. GL keeps an attached shader until the
  // program itself is deleted, so deleting here leaves nothing more to track.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace

// Goes on to the remaining programs after a failure, so that every broken one is reported, and
// only then deletes those that did link. The ids in p are overwritten without being deleted, so p
// should hold no programs on entry.
bool BuildPrograms(Programs& p) {
  bool ok = true;
  for (int kind = 0; kind < kKinds; ++kind) {
    // The shaders compare SHAPE with the plain numbers 0 to 2 and leave the span blit to #else, so
    // the order of the first four values of Kind must match them. kPlainBlit gives SHAPE 2, PLAIN
    // 1, COPY 0; kCopy differs from it only in COPY 1.
    const std::string kind_define = "#define SHAPE " + std::to_string(ShapeOf(Kind(kind))) +
                                    "\n#define PLAIN " + (IsPlain(Kind(kind)) ? "1" : "0") +
                                    "\n#define COPY " + (kind == kCopy ? "1" : "0") + "\n";
    p.flat[kind] = Link(kind_define + kFlatVertex, kind_define, kFlatFragment);
    p.flat_place[kind] = p.flat[kind] ? glGetUniformLocation(p.flat[kind], "place") : -1;
    // Only the SHAPE 2 vertex code uses rows, so for other shapes the lookup gives -1, a location
    // glUniform calls silently ignore.
    p.flat_rows[kind] = p.flat[kind] ? glGetUniformLocation(p.flat[kind], "rows") : -1;
    ok = ok && p.flat[kind];
  }
  // The depth shaders test neither SHAPE nor COPY. PLAIN 0 is needed for the blend weight output,
  // which the blended form of BlitTexel writes.
  p.depth = Link(kDepthVertex, "#define PLAIN 0\n", kDepthFragment);
  if (!ok || !p.depth) {
    DeletePrograms(p);
    return false;
  }
  return true;
}

// Also clears up after a partial build, since ids of 0 are skipped. Resetting p means a second
// call deletes nothing twice.
void DeletePrograms(Programs& p) {
  for (GLuint program : p.flat)
    if (program) glDeleteProgram(program);
  if (p.depth) glDeleteProgram(p.depth);
  p = Programs{};
}

}  // namespace kestal::gl
