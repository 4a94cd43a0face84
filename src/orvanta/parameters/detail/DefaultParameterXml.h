#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/Interpolater.h"
#include "orvanta/parameters/detail/ParameterDefault.h"

namespace Orvanta::detail {

// The XML of a parameter that is not made: the text that the parameter, made now with its
// default, would write, without making it. Element, attributes and identifiers are the made
// parameter's: the identifiers are taken from the run in the same order (the vector before its
// dimensions), given to no object, since nothing can refer to a parameter nobody holds.
class DefaultParameterXml {
 public:
  // Writes the element of the parameter `parameter` describes at `indentation`, with `extra`
  // after its attributes, as its `toXML(options, indentation, extra)` would: a single one as
  // an "InterpolatingParam" in the simple form, a vector as a "VectorParam" around its
  // dimensions.
  static void toXML(ParameterDefault const& parameter, XMLOptions& options, int indentation,
                    std::string_view extra);

  // Writes the element of a step parameter without keyframes, as its `toXML(options,
  // indentation, extra)` would: <Parameter id="7"  name="toc"/>.
  static void emptyStepXML(XMLOptions& options, int indentation, std::string_view extra);

  // The attributes of an interpolating parameter in the simple form (one keyframe at 0, one
  // interpolater keyframe at 0): interp="ident" value="value" and the blank after them.
  template <typename T>
  static void writeSimpleAttributes(XMLOptions& options,
                                    std::shared_ptr<Interpolater<T>> const& interpolater,
                                    T const& value) {
    options.attribute("interp", interpolater);
    options.attribute("value", value);
    options.writeSpacer();
  }
};

}  // namespace Orvanta::detail
