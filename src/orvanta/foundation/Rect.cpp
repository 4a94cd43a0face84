/*
 * Compares, scales, adds and prints rectangles, and instantiates these templates for the three
 * supported component types.
 */
#include "orvanta/foundation/Rect.h"

#include <ostream>

namespace Orvanta {

template <typename T>
bool Rect<T>::operator==(Rect const& other) const {
  return x_ == other.x_ && y_ == other.y_ && width_ == other.width_ && height_ == other.height_;
}

template <typename T>
Rect<T> Rect<T>::operator*(double factor) const requires std::floating_point<T> {
  return {static_cast<T>(x_ * factor), static_cast<T>(y_ * factor), static_cast<T>(width_ * factor),
          static_cast<T>(height_ * factor)};
}

// Together with scaling this blends two rectangles: (0,0,10,10) * 0.5 + (10,0,20,10) * 0.5 gives
// (5,0,15,10).
template <typename T>
Rect<T> Rect<T>::operator+(Rect const& other) const requires std::floating_point<T> {
  return {static_cast<T>(x_ + other.x_), static_cast<T>(y_ + other.y_),
          static_cast<T>(width_ + other.width_), static_cast<T>(height_ + other.height_)};
}

template <typename T>
std::ostream& operator<<(std::ostream& out, Rect<T> const& rect) {
  return out << '(' << rect.x() << ',' << rect.y() << ',' << rect.width() << ',' << rect.height()
             << ')';
}

// `Rect<int>` gets no `*` or `+`, because their `requires` clauses exclude it from the
// instantiation.
template class Rect<int>;
template class Rect<float>;
template class Rect<double>;
// Printing is a free template, so each type needs its own instantiation besides the class.
template std::ostream& operator<<(std::ostream&, Rect<int> const&);
template std::ostream& operator<<(std::ostream&, Rect<float> const&);
template std::ostream& operator<<(std::ostream&, Rect<double> const&);

}  // namespace Orvanta
