#include "orvanta/parameters/KeyFrame.h"

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "orvanta/foundation/FloatingPointUtil.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/xml_representation.h"
#include "orvanta/parameters/detail/InterpolaterValue.h"

namespace Orvanta {

namespace {

// The text of the "value" attribute: for an interpolater value its ident (escaped, since a host
// may name interpolaters of its own; empty for none), for every other value the value text of
// `xml_representation`.
template <typename T>
std::string valueText(T const& value) {
  if constexpr (detail::IsInterpolaterValue<T>::value) {
    return value ? xml_representation(value->ident()) : std::string();
  } else {
    return xml_representation(value);
  }
}

}  // namespace

template <typename T>
KeyFrame<T>::KeyFrame(std::weak_ptr<ThreadSafe const> projectMutex)
    : time_(std::numeric_limits<std::int64_t>::min(), 1),
      value_(),
      leadInLength_(0),
      projectMutex_(std::move(projectMutex)) {}

template <typename T>
KeyFrame<T>::KeyFrame(std::weak_ptr<ThreadSafe const> projectMutex, RationalTime time,
                      T const& value, RationalTime leadInLength)
    : time_(time),
      value_(verifyValue(value)),
      leadInLength_(leadInLength),
      projectMutex_(std::move(projectMutex)) {}

template <typename T>
KeyFrame<T>::KeyFrame(KeyFrame const& other)
    : SubProject(other),
      Cloneable(other),
      time_(other.time_),
      value_(other.value_),
      leadInLength_(other.leadInLength_),
      interpolater_(other.interpolater_),
      projectMutex_(other.projectMutex_),
      metaData_(cloneMetaData(other.currentMetaData())) {}

template <typename T>
KeyFrame<T>::~KeyFrame() = default;

template <typename T>
void KeyFrame<T>::setValue(T const& value) {
  value_ = verifyValue(value);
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
std::weak_ptr<ThreadSafe const> KeyFrame<T>::projectMutex() const {
  return projectMutex_;
}

template <typename T>
void KeyFrame<T>::generateMetaDataMap() const {
  metaData_ = std::make_unique<MetaDataMap>();
}

template <typename T>
typename KeyFrame<T>::MetaDataMap* KeyFrame<T>::metaDataPtr() const {
  return metaData_.get();
}

template <typename T>
void KeyFrame<T>::xmlName(XMLOptions& options) const {
  options.outStream() << "Keyframe";
}

template <typename T>
void KeyFrame<T>::xmlAttributes(XMLOptions& options) const {
  std::ostream& out = options.outStream();
  out << " time=\"" << xml_representation(time_) << "\" value=\"" << valueText(value_)
      << "\" leadInLength=\"" << xml_representation(leadInLength_) << '"';
  if (interpolater_) {
    out << " interpolater=\"" << xml_representation(interpolater_->ident()) << '"';
  }
}

template <typename T>
void KeyFrame<T>::xmlBody(XMLOptions& options, int indentation) const {
  metaDataXML(options, indentation);
}

template <typename T>
T const& KeyFrame<T>::verifyValue(T const& value) const {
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
