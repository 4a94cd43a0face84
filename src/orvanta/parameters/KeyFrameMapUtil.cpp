/*
 * Forwards a keyframe map to its own XML writer behind a class with a virtual destructor, so the
 * format and the handling of an empty map are decided by KeyFrameMap::writeXML.
 */
#include "orvanta/parameters/KeyFrameMapUtil.h"

namespace Orvanta {

template <typename T>
KeyFrameMapUtil<T>::~KeyFrameMapUtil() = default;

template <typename T>
void KeyFrameMapUtil<T>::keyFramesXML(KeyFrameMap<T> const& keyFrames, XMLOptions& options,
                                      int indentation) const {
  keyFrames.writeXML(options, indentation);
}

#define ORVANTA_INSTANTIATE_KEYFRAME_MAP_UTIL(T) template class KeyFrameMapUtil<T>;
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_INSTANTIATE_KEYFRAME_MAP_UTIL)
#undef ORVANTA_INSTANTIATE_KEYFRAME_MAP_UTIL

}  // namespace Orvanta
