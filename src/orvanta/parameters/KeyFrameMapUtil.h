#pragma once

#include <map>
#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/KeyFrame.h"
#include "orvanta/parameters/detail/NodePool.h"
#include "orvanta/parameters/detail/TimeOrder.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

// A parameter's keyframes by time, in ascending order. Its nodes come from the parameter's own
// node pool (a map made without one takes them from the heap).
template <typename T>
using KeyFrameMap =
    std::map<RationalTime, std::shared_ptr<KeyFrame<T>>, detail::TimeOrder,
             detail::PoolAllocator<std::pair<RationalTime const, std::shared_ptr<KeyFrame<T>>>>>;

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

#define ORVANTA_EXTERN_KEYFRAME_MAP_UTIL(T) extern template class KeyFrameMapUtil<T>;
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_EXTERN_KEYFRAME_MAP_UTIL)
#undef ORVANTA_EXTERN_KEYFRAME_MAP_UTIL

}  // namespace Orvanta
