#include "orvanta/parameters/KeyFrameMapUtil.h"

#include <ostream>
#include <string>

#include "orvanta/model/XMLable.h"

namespace Orvanta {

template <typename T>
KeyFrameMapUtil<T>::~KeyFrameMapUtil() = default;

template <typename T>
void KeyFrameMapUtil<T>::keyFramesXML(KeyFrameMap<T> const& keyFrames, XMLOptions& options,
                                      int indentation) const {
  if (keyFrames.empty()) {
    return;
  }
  std::string const indent = XMLable::genIndent(indentation);
  options.outStream() << indent << "<Keyframes>\n";
  for (auto const& [time, keyFrame] : keyFrames) {
    keyFrame->toXML(options, indentation, std::string());
  }
  options.outStream() << indent << "</Keyframes>\n";
}

#define ORVANTA_INSTANTIATE_KEYFRAME_MAP_UTIL(T) template class KeyFrameMapUtil<T>;
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_INSTANTIATE_KEYFRAME_MAP_UTIL)
#undef ORVANTA_INSTANTIATE_KEYFRAME_MAP_UTIL

}  // namespace Orvanta
