/*
 * Adds a typed value and an optional interpolater to the untyped keyframe base, and instantiates
 * the template for the listed value types. Values handed in pass through verifiedValue, in the
 * valued constructor and in setValue, while copying takes the stored value without another check.
 * The methods take no lock themselves, so the caller must hold the project's.
 */
#include "orvanta/parameters/KeyFrame.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "orvanta/foundation/FloatingPointUtil.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

// value_ is value-initialized, so a numeric keyframe starts at zero.
template <typename T>
KeyFrame<T>::KeyFrame(std::weak_ptr<ThreadSafe const> projectMutex)
    : KeyFrameBase(std::move(projectMutex),
                   RationalTime(std::numeric_limits<std::int64_t>::min(), 1), RationalTime(0)),
      value_() {}

template <typename T>
KeyFrame<T>::KeyFrame(std::weak_ptr<ThreadSafe const> projectMutex, RationalTime time,
                      T const& value, RationalTime leadInLength)
    : KeyFrameBase(std::move(projectMutex), time, leadInLength), value_(verifiedValue(value)) {}

template <typename T>
KeyFrame<T>::KeyFrame(KeyFrame const& other)
    : KeyFrameBase(other), value_(other.value_), interpolater_(other.interpolater_) {}

template <typename T>
KeyFrame<T>::~KeyFrame() = default;

template <typename T>
void KeyFrame<T>::setValue(T const& value) {
  // The check runs before the assignment, so when it throws the old value stays.
  value_ = verifiedValue(value);
}

template <typename T>
void KeyFrame<T>::setInterpolater(std::shared_ptr<Interpolater<T>> interpolater) {
  interpolater_ = std::move(interpolater);
}

template <typename T>
KeyFrame<T>* KeyFrame<T>::clone() const {
  return new KeyFrame(*this);
}

template <typename T>
std::shared_ptr<detail::KeyFrameBase> KeyFrame<T>::sharedCopy() const {
  return std::make_shared<KeyFrame>(*this);
}

template <typename T>
void KeyFrame<T>::xmlAttributes(XMLOptions& options) const {
  options.writeSpacer();
  options.attribute("time", time());
  options.attribute("value", value_);
  options.attribute("leadInLength", leadInLength());
  // Without an interpolater of its own the keyframe omits the attribute rather than writing an
  // empty one.
  if (interpolater_) {
    options.attribute("interpolater", interpolater_);
  }
}

template <typename T>
T const& KeyFrame<T>::verifiedValue(T const& value) {
  // Only T = double compiles the test. The result refers to the argument itself, so it must be
  // copied while the argument is still alive.
  if constexpr (std::is_same_v<T, double>) {
    if (!FloatingPointUtil::IsValidFloatingPoint(value)) {
      throw OrvantaException("Setting keyframe value to an invalid floating-point number");
    }
  }
  return value;
}

#define ORVANTA_INSTANTIATE_KEYFRAME(T) template class KeyFrame<T>;
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_INSTANTIATE_KEYFRAME)
#undef ORVANTA_INSTANTIATE_KEYFRAME

}  // namespace Orvanta
