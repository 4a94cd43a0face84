#include "orvanta/parameters/detail/DefaultParameterXml.h"

#include <string_view>

#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/detail/ElementText.h"
#include "orvanta/model/detail/IdentText.h"
#include "orvanta/parameters/LinearInterpolater.h"

namespace Orvanta::detail {

namespace {

// interp="ident" of the default linear interpolater, whose ident never changes: escaped once.
std::string_view linearInterpAttribute() {
  static std::string const text = [] {
    std::string attribute;
    appendXmlAttribute(
        attribute, "interp",
        std::shared_ptr<Interpolater<double>>(LinearInterpolater<double>::instance()));
    return attribute;
  }();
  return text;
}

// Writes the element of a single parameter at its default, as XMLable::toXML frames the made
// parameter's with `extra`:
//   <InterpolatingParam id="12" interp="linr" value="0"  />
//   <InterpolatingParam id="41" interp="linr" value="1"  name="opacity"/>
void writeSingle(XMLOptions& options, int indentation, std::string_view value,
                 std::string_view extra) {
  writeIndented(options, indentation, "<InterpolatingParam");
  options.write(IdentText(options.newIdent()), linearInterpAttribute(), " value=\"", value);
  if (extra.empty()) {
    options.write("\"  />\n");
  } else {
    options.write("\"  ", extra, "/>\n");
  }
}

}  // namespace

// The elements are written whole rather than through element objects: an untouched media
// writes mostly these, and the same text costs a fraction so.
void DefaultParameterXml::toXML(ParameterDefault const& parameter, XMLOptions& options,
                                int indentation, std::string_view extra) {
  char valueText[XmlForm<double>::kMaxSize];
  std::string_view const value(
      valueText,
      static_cast<std::size_t>(XmlForm<double>::format(valueText, parameter.value) - valueText));
  options.writeWholeElements([&] {
    if (parameter.numDimensions <= 0) {
      writeSingle(options, indentation, value, extra);
      return;
    }
    // The vector, numbered before its dimensions: <VectorParam id="11"  name="scale">
    writeIndented(options, indentation, "<VectorParam");
    options.write(IdentText(options.newIdent()), " ", extra, ">\n");
    for (int i = 0; i < parameter.numDimensions; ++i) {
      writeSingle(options, indentation + 1, value, std::string_view());
    }
    writeIndented(options, indentation, "</VectorParam>\n");
  });
}

void DefaultParameterXml::emptyStepXML(XMLOptions& options, int indentation,
                                       std::string_view extra) {
  options.writeWholeElements([&] {
    writeIndented(options, indentation, "<Parameter");
    options.write(IdentText(options.newIdent()), " ", extra, "/>\n");
  });
}

}  // namespace Orvanta::detail
