/*
 * Writes the document tail shared by the kinds built on this base. `contentXML` fixes the order
 * and asks the virtual counts whether a block is due; derived kinds fill the blocks through
 * `xmlOfParameters` and `xmlOfAttributes`, which are empty here.
 */
#include "orvanta/effects/model/SubTimeline.h"

#include <ostream>
#include <string>
#include <utility>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/model/XmlElement.h"

namespace Orvanta {

SubTimeline::SubTimeline() = default;

SubTimeline::SubTimeline(std::weak_ptr<ThreadSafe const> projectMutex)
    : SubProject(std::move(projectMutex)) {}

SubTimeline::SubTimeline(SubTimeline const& other) = default;

SubTimeline::~SubTimeline() = default;

int SubTimeline::numAttributes() const {
  return 1;
}

void SubTimeline::xmlOfParameters(XMLOptions& /*options*/, int /*indentation*/) const {}

void SubTimeline::xmlOfAttributes(XMLOptions& /*options*/, int /*indentation*/) const {}

void SubTimeline::parametersXML(XMLOptions& options, int indentation) const {
  // Returning before the element is made keeps an empty block out of the document.
  if (numParameters() <= 0) {
    return;
  }
  XmlElement parameters(options, indentation, "Parameters");
  xmlOfParameters(options, parameters.body());
}

void SubTimeline::contentXML(XMLOptions& options, int indentation) const {
  parametersXML(options, indentation);
  if (numEffects() > 0) {
    XmlElement effects(options, indentation, "Effects");
    int const inner = effects.body();
    for (int i = 0; i < numEffects(); ++i) {
      effectAtIndex(i)->toXML(options, inner, std::string());
    }
  }
  // The count alone decides: with the default of 1 the block is opened even if `xmlOfAttributes`
  // writes nothing.
  if (numAttributes() > 0) {
    XmlElement attributes(options, indentation, "Attributes");
    xmlOfAttributes(options, attributes.body());
  }
  metaDataXML(options, indentation);
}

}  // namespace Orvanta
