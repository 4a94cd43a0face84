#include "orvanta/parameters/detail/DefaultParameterXml.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "orvanta/model/XMLable.h"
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

// Writes the lines of a vector's `count` dimensions at their default `value` at `levels`, with
// consecutive identifiers from the run: each line is what XMLable::toXML writes for a single
// parameter at its default without extra text,
//   <InterpolatingParam id="12" interp="linr" value="0"  />
// The text is assembled in a buffer and written in pieces of whole lines.
void writeDimensions(XMLOptions& options, int levels, int count, double value) {
  static constexpr std::string_view kBlanks =
      "                                                                ";
  static constexpr std::string_view kOpening = "<InterpolatingParam id=\"";
  auto const indent = static_cast<std::size_t>(std::max(levels, 0));
  std::string_view const interp = linearInterpAttribute();
  // Everything of a line after its identifier: "\" ", the attributes, the blank after them and
  // the end of an element without body.
  char tail[XmlForm<double>::kMaxSize + 16];
  char* tailEnd = std::copy_n("\" ", 2, tail);
  char* const interpAt = tailEnd;
  tailEnd = std::copy_n(" value=\"", 8, tailEnd);
  tailEnd = XmlForm<double>::format(tailEnd, value);
  tailEnd = std::copy_n("\"  />\n", 6, tailEnd);
  std::string_view const afterInterp(interpAt, static_cast<std::size_t>(tailEnd - interpAt));

  char lines[512];
  char* end = lines;
  auto const flush = [&] {
    options.write(std::string_view(lines, static_cast<std::size_t>(end - lines)));
    end = lines;
  };
  std::size_t const lineSize = indent + kOpening.size() + 16 + interp.size() + afterInterp.size();
  for (int i = 0; i < count; ++i) {
    unsigned int const ident = options.newIdent();
    if (lineSize > sizeof(lines)) {
      // A line too long for the buffer: in pieces.
      for (std::size_t remaining = indent; remaining != 0;) {
        std::size_t const part = std::min(remaining, kBlanks.size());
        options.write(kBlanks.substr(0, part));
        remaining -= part;
      }
      char digits[16];
      char* const digitsEnd = std::to_chars(digits, digits + sizeof(digits), ident).ptr;
      options.write(kOpening,
                    std::string_view(digits, static_cast<std::size_t>(digitsEnd - digits)),
                    std::string_view(tail, 2), interp, afterInterp);
      continue;
    }
    if (lineSize > static_cast<std::size_t>(lines + sizeof(lines) - end)) {
      flush();
    }
    std::memset(end, ' ', indent);
    end += indent;
    end = std::copy(kOpening.begin(), kOpening.end(), end);
    end = std::to_chars(end, end + 16, ident).ptr;
    end = std::copy_n(tail, 2, end);
    end = std::copy(interp.begin(), interp.end(), end);
    end = std::copy(afterInterp.begin(), afterInterp.end(), end);
  }
  flush();
}

// The element of a parameter at its default, framed by `XMLable::toXML` like the made
// parameter's. It lives only while it is written and takes a fresh identifier from the run
// instead of one keyed by its address. A vector's dimensions, which hold nothing of their own,
// are written as whole lines here rather than as elements of their own: the same text at a
// fraction of the cost, since a default vector is most of what an untouched media writes.
class DefaultElement : public XMLable {
 public:
  explicit DefaultElement(ParameterDefault const& parameter) : parameter_(parameter) {}

  unsigned int xmlIdent(XMLOptions& options) const override { return options.newIdent(); }

  void xmlName(XMLOptions& options) const override {
    options.write(parameter_.numDimensions > 0 ? "VectorParam" : "InterpolatingParam");
  }

  void xmlAttributes(XMLOptions& options) const override {
    if (parameter_.numDimensions == 0) {
      options.write(linearInterpAttribute());
      options.writeAttribute(" value", parameter_.value);
      options.write(" ");
    }
  }

  void xmlBody(XMLOptions& options, int indentation) const override {
    if (parameter_.numDimensions <= 0) {
      return;
    }
    writeDimensions(options, indentation, parameter_.numDimensions, parameter_.value);
  }

 private:
  ParameterDefault const& parameter_;
};

}  // namespace

void DefaultParameterXml::toXML(ParameterDefault const& parameter, XMLOptions& options,
                                int indentation, std::string const& extra) {
  DefaultElement(parameter).toXML(options, indentation, extra);
}

}  // namespace Orvanta::detail
