/*
 * Writes a vector node tree as nested tagged text by recursion. execute opens the node's element,
 * parameterBlock writes the string and then the double parameters, and execute runs again for each
 * child before the closing tags. The stream and the level are passed down as arguments, so the
 * exporter keeps no state between calls.
 */
#include "orvanta/vector/WexExporter.h"

#include <memory>
#include <string>
#include <vector>

#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

namespace {

// One line at `level`, ended and flushed.
void line(std::ostream& out, int level, std::string const& text) {
  out << XMLable::genIndent(level) << text << std::endl;
}

// A block of parameters at `level`, each written by its own run.
template <typename T>
void parameterBlock(std::ostream& out, int level, char const* tag,
                    std::vector<std::shared_ptr<Parameter<T> const>> const& parameters) {
  line(out, level, std::string("<") + tag + ">");
  for (std::shared_ptr<Parameter<T> const> const& parameter : parameters) {
    // Created inside the loop so that identifiers restart for each parameter; sharing one object
    // would continue the numbering.
    XMLOptions options(out);
    parameter->toXML(options, level + 1, "name=\"" + parameter->name() + "\" ");
  }
  line(out, level, std::string("</") + tag + ">");
}

}  // namespace

WexExporter* WexExporter::create() {
  return new WexExporter();
}

WexExporter::~WexExporter() = default;

// The node must not be null, as its kind is read at once. From level 0, blocks stand at level 1,
// and parameters and child elements at level 2.
void WexExporter::execute(VectorNode const* node, int indent, std::ostream& out) {
  std::string const kind = node->kind();
  line(out, indent, "<" + kind + ">");
  parameterBlock(out, indent + 1, "stringparams", node->stringParams());
  parameterBlock(out, indent + 1, "doubleparams", node->doubleParams());
  line(out, indent + 1, "<children>");
  for (refcount_ptr<VectorNode const> const& child : node->children()) {
    execute(child.get(), indent + 2, out);
  }
  line(out, indent + 1, "</children>");
  line(out, indent, "</" + kind + ">");
}

}  // namespace Orvanta
