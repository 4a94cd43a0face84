#include "orvanta/model/XMLable.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace Orvanta {

namespace {

// Writes `levels` blanks followed by `tag` ("<" or "</"), in one write when it fits.
void writeIndented(std::ostream& out, int levels, std::string_view tag) {
  constexpr int kChunk = 64;
  char line[kChunk + 2];
  std::memset(line, ' ', kChunk);
  for (; levels > kChunk; levels -= kChunk) {
    out.write(line, kChunk);
  }
  int const blanks = std::max(levels, 0);
  std::memcpy(line + blanks, tag.data(), tag.size());
  out.write(line, static_cast<std::streamsize>(blanks + tag.size()));
}

// Writes " id=\"", the identifier in decimal and "\" ".
void writeIdent(std::ostream& out, unsigned int ident) {
  char text[32] = " id=\"";
  char* end = std::to_chars(text + 5, text + sizeof(text) - 2, ident).ptr;
  *end++ = '"';
  *end++ = ' ';
  out.write(text, end - text);
}

}  // namespace

void XMLable::toXML(XMLOptions& options, int indentation, std::string extra) const {
  options.openElement();
  try {
    writeElement(options, indentation, extra);
  } catch (...) {
    options.releaseBodyOpening();
    options.closeElement();
    throw;
  }
  options.closeElement();
}

void XMLable::writeElement(XMLOptions& options, int indentation, std::string const& extra) const {
  std::ostream& out = options.outStream();
  writeIndented(out, indentation, "<");
  xmlName(options);
  writeIdent(out, static_cast<XMLIdentified const&>(*this).xmlIdent(options));
  xmlAttributes(options);

  // The ">" and line feed that open the body are held back until the body writes something;
  // if it writes nothing they become "/>". Without extra text the blank before them is held
  // back with them, so that the usual element ends in one write.
  if (extra.empty()) {
    options.holdBackBodyOpening(" >\n");
  } else {
    out.put(' ');
    out.write(extra.data(), static_cast<std::streamsize>(extra.size()));
    options.holdBackBodyOpening(">\n");
  }
  xmlBody(options, indentation + 1);
  if (options.dropBodyOpening()) {
    out << (extra.empty() ? " />\n" : "/>\n");
  } else {
    writeIndented(out, indentation, "</");
    xmlName(options);
    out.write(">\n", 2);
  }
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
