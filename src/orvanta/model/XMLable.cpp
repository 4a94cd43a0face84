#include "orvanta/model/XMLable.h"

#include <string_view>

#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/detail/ElementText.h"
#include "orvanta/model/detail/IdentText.h"

namespace Orvanta {

void XMLable::toXML(XMLOptions& options, int indentation, std::string_view extra) const {
  options.writeWholeElements([&] { writeElement(options, indentation, extra); });
}

void XMLable::writeElement(XMLOptions& options, int indentation, std::string_view extra) const {
  detail::writeIndented(options, indentation, "<");
  xmlName(options);
  options.write(detail::IdentText(static_cast<XMLIdentified const&>(*this).xmlIdent(options)));
  options.startAttributes();
  xmlAttributes(options);

  // The ">" and line feed that open the body are held back until the body writes something;
  // if it writes nothing they become "/>". Without extra text the blank before them is held
  // back with them, so that the usual element ends in one write.
  if (extra.empty()) {
    options.holdBackBodyOpening(" >\n");
  } else {
    options.write(" ", extra);
    options.holdBackBodyOpening(">\n");
  }
  xmlBody(options, indentation + 1);
  if (options.dropBodyOpening()) {
    options.write(extra.empty() ? " />\n" : "/>\n");
  } else {
    detail::writeIndented(options, indentation, "</");
    xmlName(options);
    options.write(">\n");
  }
}

unsigned int XMLable::xmlIdent(XMLOptions& options) const {
  unsigned int const ident = options.findIdent(this);
  return ident != 0 ? ident : options.assignNewIdent(this);
}

void XMLable::toXML(std::ostream& out) const {
  XMLOptions options(out);
  toXML(options, 0, std::string_view());
}

std::string XMLable::genIndent(int levels) {
  return levels > 0 ? std::string(static_cast<std::size_t>(levels), ' ') : std::string();
}

}  // namespace Orvanta
