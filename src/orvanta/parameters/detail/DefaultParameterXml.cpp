#include "orvanta/parameters/detail/DefaultParameterXml.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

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

// Writes `levels` blanks.
void writeBlanks(XMLOptions& options, int levels) {
  static constexpr std::string_view kBlanks =
      "                                                                ";
  auto remaining = static_cast<std::size_t>(std::max(levels, 0));
  for (; remaining > kBlanks.size(); remaining -= kBlanks.size()) {
    options.write(kBlanks);
  }
  options.write(kBlanks.substr(0, remaining));
}

// The decimal text of an identifier.
class IdentText {
 public:
  explicit IdentText(unsigned int ident)
      : size_(static_cast<std::size_t>(
            std::to_chars(digits_, digits_ + sizeof(digits_), ident).ptr - digits_)) {}
  operator std::string_view() const { return {digits_, size_}; }

 private:
  char digits_[16];
  std::size_t size_;
};

// Writes the element of a single parameter at its default, as XMLable::toXML frames the made
// parameter's with `extra`:
//   <InterpolatingParam id="12" interp="linr" value="0"  />
//   <InterpolatingParam id="41" interp="linr" value="1"  name="opacity"/>
void writeSingle(XMLOptions& options, int indentation, std::string_view value,
                 std::string_view extra) {
  writeBlanks(options, indentation);
  IdentText const ident(options.newIdent());
  options.write("<InterpolatingParam id=\"", ident, "\" ", linearInterpAttribute(), " value=\"",
                value);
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
    writeBlanks(options, indentation);
    IdentText const ident(options.newIdent());
    if (extra.empty()) {
      options.write("<VectorParam id=\"", ident, "\"  >\n");
    } else {
      options.write("<VectorParam id=\"", ident, "\"  ", extra, ">\n");
    }
    for (int i = 0; i < parameter.numDimensions; ++i) {
      writeSingle(options, indentation + 1, value, std::string_view());
    }
    writeBlanks(options, indentation);
    options.write("</VectorParam>\n");
  });
}

}  // namespace Orvanta::detail
