#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/Interpolater.h"
#include "orvanta/parameters/detail/KeyFrameBase.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

template <typename T>
class KeyFrameMap;

// One stored point of a keyframed parameter: the time at which it stands, the value that
// holds there, the length of the lead-in it reserves before that time (the open interval
// (time - leadInLength, time)), and optionally an interpolater of its own for the interval
// that ends at it. While a parameter stores a keyframe, the keyframe's time is the key it is
// stored under: move it with the parameter's `moveKeyFrame`, never with `setTime`.
//
// The time, the lead-in, the project lock, whether a parameter holds it and the metadata are
// the base's: time(), setTime(RationalTime), leadInLength(), setLeadInLength(RationalTime),
// projectMutex(), held(), and the metadata of `SubProject`, made on first use.
//
// A keyframe has no lock of its own: read it under the project's read lock and change it
// under the write lock. It is stored by one parameter at a time, of the project it is bound
// to: a parameter refuses a keyframe that another one holds or that another project's is
// (see `Parameter::setKeyFrame`), so that an edit of a keyframe is an edit of one parameter.
// A parameter that moves to another project (`switchThreadsafe`) takes the keyframes it stores
// along, with their metadata; one it no longer stores stays bound where it was.
//
// Written as a "Keyframe" element with the attributes time, value, leadInLength and, when it
// has its own interpolater, that interpolater's ident; its body is its metadata block.
template <typename T>
class ORVANTA_EXPORT KeyFrame : public detail::KeyFrameBase {
 public:
  // Time RationalTime(INT64_MIN, 1), the value type's default value, lead-in 0.
  explicit KeyFrame(std::weak_ptr<ThreadSafe const> projectMutex);
  // Throws `OrvantaException` "Setting keyframe value to an invalid floating-point number"
  // for a double value that is a NaN or an infinity.
  KeyFrame(std::weak_ptr<ThreadSafe const> projectMutex, RationalTime time, T const& value,
           RationalTime leadInLength);
  // Copies the time, the value and the lead-in, shares the interpolater and the project lock,
  // and copies the metadata; observers are not copied.
  KeyFrame(KeyFrame const& other);
  KeyFrame& operator=(KeyFrame const&) = delete;
  ~KeyFrame() override;

  T const& value() const { return value_; }
  // Throws as the constructor for a double that is a NaN or an infinity, keeping the value.
  void setValue(T const& value);

  // The keyframe's own interpolater; empty when it has none.
  std::shared_ptr<Interpolater<T>> interpolater() const { return interpolater_; }
  // Replaces (or, with an empty pointer, clears) the own interpolater. Sends no notification.
  void setInterpolater(std::shared_ptr<Interpolater<T>> interpolater);

  // A new copy, made with the copy constructor; takes no lock.
  [[nodiscard]] KeyFrame* clone() const override;
  // The same copy, owned by a shared pointer made with it in one allocation; takes no lock.
  std::shared_ptr<detail::KeyFrameBase> sharedCopy() const override;

  // Writes the attributes in one write.
  void xmlAttributes(XMLOptions& options) const override;

  // The value to store: `value` itself, except that a double that is a NaN or an infinity is
  // refused (see the constructor).
  static T const& verifiedValue(T const& value);

 protected:
  T const& verifyValue(T const& value) const { return verifiedValue(value); }

 private:
  // Its store reads the own interpolater in place when it blends a value.
  friend class KeyFrameMap<T>;

  T value_;
  std::shared_ptr<Interpolater<T>> interpolater_;
};

#define ORVANTA_EXTERN_KEYFRAME(T) extern template class ORVANTA_EXPORT KeyFrame<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_PARAMETER_VALUE_TYPES, ORVANTA_EXTERN_KEYFRAME)
#undef ORVANTA_EXTERN_KEYFRAME

}  // namespace Orvanta
