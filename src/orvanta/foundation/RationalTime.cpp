#include "orvanta/foundation/RationalTime.h"

#include <istream>
#include <ostream>

namespace Orvanta {

RationalTime& RationalTime::operator+=(RationalTime const& other) {
  value_ += other.value_;
  return *this;
}

RationalTime& RationalTime::operator-=(RationalTime const& other) {
  value_ -= other.value_;
  return *this;
}

RationalTime& RationalTime::operator*=(RationalTime const& other) {
  value_ *= other.value_;
  return *this;
}

RationalTime& RationalTime::operator/=(RationalTime const& other) {
  value_ /= other.value_;
  return *this;
}

RationalTime RationalTime::operator-() const {
  return RationalTime(-value_);
}

RationalTime operator+(RationalTime const& a, RationalTime const& b) {
  return RationalTime(a.asRational() + b.asRational());
}

RationalTime operator-(RationalTime const& a, RationalTime const& b) {
  return RationalTime(a.asRational() - b.asRational());
}

RationalTime operator*(RationalTime const& a, RationalTime const& b) {
  return RationalTime(a.asRational() * b.asRational());
}

RationalTime operator/(RationalTime const& a, RationalTime const& b) {
  return RationalTime(a.asRational() / b.asRational());
}

std::ostream& operator<<(std::ostream& out, RationalTime const& time) {
  return out << time.asRational();
}

std::istream& operator>>(std::istream& in, RationalTime& time) {
  SafeRational value = time.asRational();
  in >> value;
  time = RationalTime(value);
  return in;
}

}  // namespace Orvanta
