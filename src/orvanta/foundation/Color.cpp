/*
 * Does colour arithmetic on the stored components in full int range and clamps to a byte only when
 * a component is read through an accessor. The operators go through two saturating helpers, so no
 * result wraps around. Output uses the accessors and input stores what it reads, so a colour out
 * of range does not survive being written and read back.
 */
#include "orvanta/foundation/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>

#include "orvanta/foundation/detail/TextFields.h"

namespace Orvanta {

namespace {

int clampToByte(std::int32_t component) {
  return std::clamp<std::int32_t>(component, 0, 255);
}

std::int32_t saturatingTruncate(double value) {
  constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
  constexpr auto highest = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(value)) {
    return 0;
  }
  if (value <= lowest) {
    return lowest;
  }
  if (value >= highest) {
    return highest;
  }
  return static_cast<std::int32_t>(value);
}

// Two 32-bit values cannot overflow a 64-bit sum: 2147483647 + 1 is formed exactly and then
// clamped back to 2147483647.
std::int32_t saturatingSum(std::int32_t a, std::int32_t b) {
  std::int64_t const sum = std::int64_t{a} + std::int64_t{b};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Color Color::black() {
  return {0, 0, 0, 255};
}

Color Color::white() {
  return {255, 255, 255, 255};
}

int Color::red() const {
  return clampToByte(red_);
}

int Color::green() const {
  return clampToByte(green_);
}

int Color::blue() const {
  return clampToByte(blue_);
}

int Color::alpha() const {
  return clampToByte(alpha_);
}

// Keeping the excess makes scaling reversible: a red of 200 times 2 is stored as 400 and reads as
// 255, and times 0.5 it is 200 again.
Color Color::operator*(double factor) const {
  return {saturatingTruncate(red_ * factor), saturatingTruncate(green_ * factor),
          saturatingTruncate(blue_ * factor), saturatingTruncate(alpha_ * factor)};
}

Color Color::operator+(Color const& other) const {
  return {saturatingSum(red_, other.red_), saturatingSum(green_, other.green_),
          saturatingSum(blue_, other.blue_), saturatingSum(alpha_, other.alpha_)};
}

bool Color::operator==(Color const& other) const {
  return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ &&
         alpha_ == other.alpha_;
}

std::ostream& operator<<(std::ostream& out, Color const& color) {
  return out << '(' << color.red() << ',' << color.green() << ',' << color.blue() << ','
             << color.alpha() << ')';
}

// The colour is assigned once, after the last field, so components read before a failure are kept
// beside the zeros.
std::istream& operator>>(std::istream& in, Color& color) {
  detail::skipSeparator(in);
  auto const red = detail::readOrZero<std::int32_t>(in);
  detail::skipSeparator(in);
  auto const green = detail::readOrZero<std::int32_t>(in);
  detail::skipSeparator(in);
  auto const blue = detail::readOrZero<std::int32_t>(in);
  detail::skipSeparator(in);
  auto const alpha = detail::readOrZero<std::int32_t>(in);
  detail::skipSeparator(in);
  color = Color(red, green, blue, alpha);
  return in;
}

}  // namespace Orvanta
