/*
 * Turns textured quads and triangles in world space into clip-space vertices and queues them until
 * Flush draws them in one call. The camera is applied when a vertex is queued, so moving it leaves
 * the queue valid, whereas a new texture, mode or screen size, or a full queue, forces a flush
 * first. Clip, mode and screen size are read only when flushing, so they must still be those the
 * queue was built under. Open has to come before any drawing, and SetScreen before the projection
 * fits the real screen.
 */
#include "drivers/kestal_gl/Scene.h"

#include <cmath>
#include <cstddef>

namespace kestal::gl {
namespace {

constexpr double kNear = 0.1, kFar = 10000.0;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Enough for a projective map pass of one image per batch many times over.
constexpr size_t kMaxVertices = 6 * 4096;

using Matrix = double[3][3];

// out must be a different matrix from a and b, because its entries are written while theirs are
// still being read.
void Multiply(const Matrix a, const Matrix b, Matrix out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

// R = Rz(Z) Rx(X) Ry(Y), the camera's axes in the world as columns.
void CameraAxes(const Camera& c, Matrix r) {
  const double z = c.angle_z * kDegree, x = c.angle_x * kDegree, y = c.angle_y * kDegree;
  const Matrix rz = {{std::cos(z), std::sin(z), 0}, {-std::sin(z), std::cos(z), 0}, {0, 0, 1}};
  const Matrix rx = {{1, 0, 0}, {0, std::cos(x), -std::sin(x)}, {0, std::sin(x), std::cos(x)}};
  const Matrix ry = {{std::cos(y), 0, std::sin(y)}, {0, 1, 0}, {-std::sin(y), 0, std::cos(y)}};
  Matrix zx;
  Multiply(rz, rx, zx);
  Multiply(zx, ry, r);
}

}  // namespace

// Keeps pointers to the clip and the throttle, so both must outlive the scene's use of them.
void Scene::Open(GLuint program, const ClipRect& clip, Throttle& throttle) {
  Close();
  program_ = program;
  clip_ = &clip;
  throttle_ = &throttle;
  stream_.Open();
  // Attribute pointers are recorded against the buffer bound at the time, so the stream has to be
  // opened first. The last argument is a byte offset into that buffer.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, clip)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, texel)));
  // The integer form hands the image's rectangle to the shader without conversion to float.
  glVertexAttribIPointer(2, 4, GL_INT, sizeof(Vertex),
                         reinterpret_cast<void*>(offsetof(Vertex, image)));
  for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
  UpdateMatrix();
}

// Drops queued vertices undrawn, so a caller that wants them on the screen flushes first. Camera
// and mode survive.
void Scene::Close() {
  stream_.Close();
  vertices_.clear();
  texture_ = 0;
}

void Scene::SetScreen(int width, int height, bool flipped) {
  // What is queued was projected for the old size, and its scissor depends on the old height and
  // row order.
  Flush();
  width_ = width;
  height_ = height;
  flipped_ = flipped;
  UpdateMatrix();
}

void Scene::SetPosition(double x, double y, double z) {
  camera_.x = x, camera_.y = y, camera_.z = z;
  UpdateMatrix();
}

void Scene::SetAngles(double x, double y, double z) {
  camera_.angle_x = x, camera_.angle_y = y, camera_.angle_z = z;
  UpdateMatrix();
}

void Scene::SetMode(int mode) {
  // Queued drawing belongs to the old mode. The depth goes stale even if the mode stays the same.
  Flush();
  mode_ = mode;
  depth_stale_ = true;
}

// Clip space = projection * [R^T (p - c); 1], folded into one 4 x 4 matrix.
void Scene::UpdateMatrix() {
  Matrix r;
  CameraAxes(camera_, r);
  const double c[3] = {camera_.x, camera_.y, camera_.z};
  const double f = height_ / 2.0;
  // On a 640 x 480 screen f is 240 and the x scale 0.75, so a point with q.x / q.z = 4/3 lands at
  // 1, the right edge. The y scale is 1, or -1 when flipped.
  const double scale[3] = {2 * f / width_, (flipped_ ? -2 : 2) * f / height_,
                           (kFar + kNear) / (kFar - kNear)};
  for (int i = 0; i < 3; ++i) {
    // Row i of R^T is column i of R.
    const double row[3] = {r[0][i], r[1][i], r[2][i]};
    const double offset = -(row[0] * c[0] + row[1] * c[1] + row[2] * c[2]);
    for (int j = 0; j < 3; ++j) matrix_[i][j] = scale[i] * row[j];
    matrix_[i][3] = scale[i] * offset;
    if (i == 2) {
      // The last row is the unscaled depth q.z, which becomes w; dividing by it gives the
      // perspective. With the term added below, a depth of kNear comes out at -1 and one of kFar
      // at 1.
      for (int j = 0; j < 4; ++j) matrix_[3][j] = j < 3 ? row[j] : offset;
      matrix_[2][3] += -2 * kFar * kNear / (kFar - kNear);
    }
  }
}

void Scene::Add(const Texture& t, double x, double y, double z, double u, double v) {
  // The image's rectangle travels with each vertex, since one batch may mix images that share a
  // texture.
  Vertex out{{}, {float(u), float(v)}, {t.x, t.y, t.width, t.height}};
  for (int i = 0; i < 4; ++i)
    out.clip[i] = float(matrix_[i][0] * x + matrix_[i][1] * y + matrix_[i][2] * z + matrix_[i][3]);
  vertices_.push_back(out);
}

void Scene::Quad(const Texture& t, const double x[4], const double y[4], const double z[4]) {
  if (!t.id) return;
  if ((!empty() && t.id != texture_) || vertices_.size() + 6 > kMaxVertices) Flush();
  // Set only after the flush, which still draws the old vertices with the old texture.
  texture_ = t.id;
  const double u[4] = {0, double(t.width), double(t.width), 0};
  const double v[4] = {0, 0, double(t.height), double(t.height)};
  for (int i : {0, 1, 2, 0, 2, 3}) Add(t, x[i], y[i], z[i], u[i], v[i]);
}

void Scene::Triangle(const Texture& t, const int u[3], const int v[3], const double x[3],
                     const double y[3], const double z[3]) {
  if (!t.id) return;
  // Triangles and quads share the queue and may be mixed in it while the texture stays the same.
  if ((!empty() && t.id != texture_) || vertices_.size() + 3 > kMaxVertices) Flush();
  texture_ = t.id;
  for (int i = 0; i < 3; ++i) Add(t, x[i], y[i], z[i], u[i], v[i]);
}

void Scene::Flush() {
  if (vertices_.empty()) return;
  const ClipRect& c = *clip_;
  // With an empty clip the queue is dropped undrawn, and a pending depth clear keeps waiting.
  if (c.right >= c.left && c.bottom >= c.top) {
    // The clear comes before the scissor test is enabled, because glClear obeys the scissor and
    // would otherwise clear only the clip.
    if (mode_ && depth_stale_) glClear(GL_DEPTH_BUFFER_BIT);
    depth_stale_ = depth_stale_ && !mode_;
    glEnable(GL_SCISSOR_TEST);
    // Scissor rows count from GL's bottom. On a flipped screen 480 high, a clip with bottom 99
    // starts at row 380.
    glScissor(c.left, flipped_ ? height_ - 1 - c.bottom : c.top, c.right - c.left + 1,
              c.bottom - c.top + 1);
    glEnable(GL_BLEND);
    if (mode_) glEnable(GL_DEPTH_TEST);
    glUseProgram(program_);
    stream_.Fill(vertices_.data(), vertices_.size() * sizeof(Vertex));
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    throttle_->Submitted(vertices_.size());
    // 2D drawing expects both tests off, and so does the next depth clear.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
  }
  vertices_.clear();
}

}  // namespace kestal::gl
