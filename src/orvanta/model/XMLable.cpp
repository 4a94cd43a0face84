#include "orvanta/model/XMLable.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace Orvanta {

namespace {

// Writes `levels` blanks followed by `tag` ("<" or "</").
void writeIndented(XMLOptions& options, int levels, std::string_view tag) {
  static constexpr std::string_view kBlanks =
      "                                                                ";
  auto remaining = static_cast<std::size_t>(std::max(levels, 0));
  for (; remaining > kBlanks.size(); remaining -= kBlanks.size()) {
    options.write(kBlanks);
  }
  options.write(kBlanks.substr(0, remaining), tag);
}

// Writes " id=\"", the identifier in decimal and "\" ".
void writeIdent(XMLOptions& options, unsigned int ident) {
  char text[32] = " id=\"";
  char* end = std::to_chars(text + 5, text + sizeof(text) - 2, ident).ptr;
  *end++ = '"';
  *end++ = ' ';
  options.write(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace

void XMLable::toXML(XMLOptions& options, int indentation, std::string_view extra) const {
  options.writeWholeElements([&] { writeElement(options, indentation, extra); });
}

void XMLable::writeElement(XMLOptions& options, int indentation, std::string_view extra) const {
  writeIndented(options, indentation, "<");
  xmlName(options);
  writeIdent(options, static_cast<XMLIdentified const&>(*this).xmlIdent(options));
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
    writeIndented(options, indentation, "</");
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
