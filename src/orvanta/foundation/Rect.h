#pragma once

#include <concepts>
#include <iosfwd>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

// An axis-aligned rectangle: x, y, width and height, in that order. The right edge is
// x + width. Any values are kept as given, negative or zero sizes and non-finite components
// included. Instantiated for int, float and double.
template <typename T>
class ORVANTA_EXPORT Rect : public OrvObject {
 public:
  // (0, 0, 0, 0).
  Rect() = default;
  Rect(T x, T y, T width, T height) : x_(x), y_(y), width_(width), height_(height) {}

  T x() const { return x_; }
  T y() const { return y_; }
  T width() const { return width_; }
  T height() const { return height_; }
  void setX(T x) { x_ = x; }
  void setY(T y) { y_ = y; }
  void setWidth(T width) { width_ = width; }
  void setHeight(T height) { height_ = height; }

  // x, y, width and height each equal, compared exactly in that order: a NaN component makes
  // a rectangle unequal even to itself, and -0 equals +0.
  bool operator==(Rect const& other) const;

  // The blending arithmetic of floating-point rectangles: each component times `factor`,
  // computed in double and rounded to T; and the component-wise sum, computed in T.
  Rect operator*(double factor) const requires std::floating_point<T>;
  Rect operator+(Rect const& other) const requires std::floating_point<T>;

 private:
  T x_{};
  T y_{};
  T width_{};
  T height_{};
};

// Writes "(" x "," y "," width "," height ")" in the stream's number format, for example
// (0,0,640,480).
template <typename T>
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, Rect<T> const& rect);

extern template class ORVANTA_EXPORT Rect<int>;
extern template class ORVANTA_EXPORT Rect<float>;
extern template class ORVANTA_EXPORT Rect<double>;
extern template ORVANTA_EXPORT std::ostream& operator<<(std::ostream&, Rect<int> const&);
extern template ORVANTA_EXPORT std::ostream& operator<<(std::ostream&, Rect<float> const&);
extern template ORVANTA_EXPORT std::ostream& operator<<(std::ostream&, Rect<double> const&);

}  // namespace Orvanta
