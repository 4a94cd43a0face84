#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/parameters/KeyFrameMap.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

class XMLOptions;

// Writes a parameter's keyframe map as the "Keyframes" block of its element.
template <typename T>
class ORVANTA_EXPORT KeyFrameMapUtil {
 public:
  KeyFrameMapUtil() = default;
  virtual ~KeyFrameMapUtil();

  // Nothing for an empty map. Otherwise "<Keyframes>" at `indentation`, each keyframe's
  // element in time order at the same indentation, and "</Keyframes>". Takes no lock.
  void keyFramesXML(KeyFrameMap<T> const& keyFrames, XMLOptions& options, int indentation) const;
};

#define ORVANTA_EXTERN_KEYFRAME_MAP_UTIL(T) extern template class ORVANTA_EXPORT KeyFrameMapUtil<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_PARAMETER_VALUE_TYPES, ORVANTA_EXTERN_KEYFRAME_MAP_UTIL)
#undef ORVANTA_EXTERN_KEYFRAME_MAP_UTIL

}  // namespace Orvanta
