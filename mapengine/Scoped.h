// A field set for the length of a scope: the old value comes back at its
// end, whatever the scope did in between.
#pragma once

#include <utility>

namespace kestal {

template <class T>
class Scoped {
 public:
  Scoped(T& field, T value) : field_(field), saved_(std::move(field)) { field_ = std::move(value); }
  ~Scoped() { field_ = std::move(saved_); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

 private:
  T& field_;
  T saved_;
};

}  // namespace kestal
