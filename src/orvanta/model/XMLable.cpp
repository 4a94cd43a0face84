#include "orvanta/model/XMLable.h"

#include <algorithm>
#include <charconv>

namespace Orvanta {

namespace {

void writeIndent(std::ostream& out, int levels) {
  static constexpr char kBlanks[] = "                                ";
  constexpr int kChunk = sizeof(kBlanks) - 1;
  while (levels > 0) {
    int const count = std::min(levels, kChunk);
    out.write(kBlanks, count);
    levels -= count;
  }
}

void writeDecimal(std::ostream& out, unsigned int value) {
  char digits[16];
  auto const end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  out.write(digits, end - digits);
}

}  // namespace

void XMLable::toXML(XMLOptions& options, int indentation, std::string extra) const {
  std::ostream& out = options.outStream();
  writeIndent(out, indentation);
  out.put('<');
  xmlName(options);
  out.write(" id=\"", 5);
  writeDecimal(out, static_cast<XMLIdentified const&>(*this).xmlIdent(options));
  out.write("\" ", 2);
  xmlAttributes(options);
  out.put(' ');
  out.write(extra.data(), static_cast<std::streamsize>(extra.size()));

  // The ">" and line feed that open the body are held back until the body writes something;
  // if it writes nothing they are replaced by "/>".
  options.holdBackBodyOpening();
  try {
    xmlBody(options, indentation + 1);
  } catch (...) {
    options.releaseBodyOpening();
    throw;
  }
  if (options.dropBodyOpening()) {
    out.write("/>\n", 3);
  } else {
    writeIndent(out, indentation);
    out.write("</", 2);
    xmlName(options);
    out.write(">\n", 2);
  }
  options.reportStreamState();
}

unsigned int XMLable::xmlIdent(XMLOptions& options) const {
  unsigned int const ident = options.findIdent(this);
  return ident != 0 ? ident : options.assignNewIdent(this);
}

void XMLable::toXML(std::ostream& out) const {
  XMLOptions options(out);
  toXML(options, 0, std::string());
}

std::string XMLable::genIndent(int levels) {
  return levels > 0 ? std::string(static_cast<std::size_t>(levels), ' ') : std::string();
}

}  // namespace Orvanta
