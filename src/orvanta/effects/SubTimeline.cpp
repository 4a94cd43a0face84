/*
 * Writes the content of a timeline as XML in a fixed order: parameters, effects, attributes, then
 * metadata. Parameters and effects get an enclosing element only when there is at least one of
 * them, so an empty group leaves no trace in the output.
 */
#include "orvanta/effects/SubTimeline.h"

#include <ostream>
#include <string>
#include <utility>

#include "orvanta/effects/Effect.h"

namespace Orvanta {

SubTimeline::SubTimeline() = default;

SubTimeline::SubTimeline(std::weak_ptr<ThreadSafe const> projectMutex)
    : SubProject(std::move(projectMutex)) {}

SubTimeline::SubTimeline(SubTimeline const& other) = default;

SubTimeline::~SubTimeline() = default;

int SubTimeline::numAttributes() const {
  // Being above 0, this count makes contentXML write the <Attributes> element.
  return 1;
}

void SubTimeline::parametersXML(XMLOptions& options, int indentation) const {
  if (numParameters() <= 0) {
    return;
  }
  std::string const indent = genIndent(indentation);
  options.write(indent, "<Parameters>\n");
  xmlOfParameters(options, indentation + 1);
  options.write(indent, "</Parameters>\n");
}

void SubTimeline::contentXML(XMLOptions& options, int indentation) const {
  std::string const indent = genIndent(indentation);
  parametersXML(options, indentation);
  if (numEffects() > 0) {
    options.write(indent, "<Effects>\n");
    for (int i = 0; i < numEffects(); ++i) {
      // Children sit one level deeper than the <Effects> tags, in index order.
      effectAtIndex(i)->toXML(options, indentation + 1, std::string());
    }
    options.write(indent, "</Effects>\n");
  }
  if (numAttributes() > 0) {
    options.write(indent, "<Attributes>\n");
    xmlOfAttributes(options, indentation + 1);
    options.write(indent, "</Attributes>\n");
  }
  metaDataXML(options, indentation);
}

}  // namespace Orvanta
