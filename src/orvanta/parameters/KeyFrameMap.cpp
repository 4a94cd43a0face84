/*
 * Connects the typed keyframe map to its untyped store. Small trivially copyable values go in as
 * raw bytes, others as KeyFrame objects, and plainValueType hands the store the functions that
 * turn such bytes back into an object or into XML text.
 */
#include "orvanta/parameters/KeyFrameMap.h"

#include <string>
#include <utility>

namespace Orvanta {

template <typename T>
KeyFrameMap<T>::KeyFrameMap() = default;

template <typename T>
KeyFrameMap<T>::~KeyFrameMap() = default;

template <typename T>
void KeyFrameMap<T>::emplace(RationalTime time, T const& value, RationalTime leadInLength,
                             std::weak_ptr<ThreadSafe const> const& project) {
  if constexpr (kPlain) {
    // verifiedValue throws before insertPlain is reached, so a refused value leaves the map
    // unchanged.
    insertPlain(time, &KeyFrame<T>::verifiedValue(value), sizeof(T), leadInLength);
  } else {
    insert(time, std::make_shared<KeyFrame<T>>(project, time, value, leadInLength));
  }
}

template <typename T>
void KeyFrameMap<T>::setValue(iterator entry, T const& value) {
  // Even a plain type may already have an object in this entry, made by an earlier keyFrame call,
  // and then the object holds the value.
  if (detail::KeyFrameBase* const keyFrame = object(entry)) {
    static_cast<KeyFrame<T>*>(keyFrame)->setValue(value);
  } else if constexpr (kPlain) {
    setPlainValue(entry, &KeyFrame<T>::verifiedValue(value), sizeof(T));
  }
}

template <typename T>
detail::PlainValueType const* KeyFrameMap<T>::plainValueType() {
  if constexpr (kPlain) {
    // Static, so the returned pointer stays valid after the call.
    static constexpr detail::PlainValueType type{
        [](std::weak_ptr<ThreadSafe const> const& project, RationalTime time, void const* value,
           RationalTime leadInLength) -> std::shared_ptr<detail::KeyFrameBase> {
          return std::make_shared<KeyFrame<T>>(
              project, time, *std::launder(static_cast<T const*>(value)), leadInLength);
        },
        [](std::string& text, void const* value) {
          appendXmlAttribute(text, " value", *std::launder(static_cast<T const*>(value)));
        }};
    return &type;
  } else {
    return nullptr;
  }
}

#define ORVANTA_INSTANTIATE_KEYFRAME_MAP(T) template class KeyFrameMap<T>;
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_INSTANTIATE_KEYFRAME_MAP)
#undef ORVANTA_INSTANTIATE_KEYFRAME_MAP

}  // namespace Orvanta
