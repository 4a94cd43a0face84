#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/XMLIdentified.h"
#include "orvanta/model/detail/IdentMark.h"

namespace Orvanta {

class XMLOptions;

// An object written as one XML element. A class gives its element name, its attribute text
// and its body; toXML, which no class of the library overrides, frames them:
//
//   <indent> "<" name " id=\"" ident "\" " attributes " " extra ">\n"
//   body (at indentation + 1)
//   <indent> "</" name ">\n"
//
// with one blank of indentation per level. When the body writes nothing, the element closes
// itself: "... " extra "/>\n". So an element named Name without attributes or body, written
// at indentation 0 with identifier 1, is "<Name id=\"1\"  />\n". The functions write through
// the options: the name with `writeName`; attributes with `attribute`, which puts a blank
// before each but the element's first, and values with `writeValue`, through the typed writer
// that escapes text and writes each value type in its one form; and the body's elements that
// are not objects through an element scope (XmlElement), which owns their indentation,
// separators and closing tags. The library's elements never stream through `outStream()`.
class ORVANTA_EXPORT XMLable : public virtual XMLIdentified {
 public:
  // Writes the element to the options' stream at `indentation`, with `extra` (attributes that
  // depend on where the element stands, e.g. name="translation") after the attribute text.
  // The identifier comes from xmlIdent, called virtually through XMLIdentified, so objects
  // are numbered in document order (an element before its children) unless an earlier
  // reference numbered them. Whatever the element's functions throw passes to the caller;
  // what was written before stays written.
  virtual void toXML(XMLOptions& options, int indentation, std::string_view extra) const;

  // Writes the element name (XMLOptions::writeName).
  virtual void xmlName(XMLOptions& options) const = 0;

  // Writes the attribute text. Nothing is added around it: a text that starts with a blank
  // (XMLOptions::writeSpacer) stands two blanks after the identifier's closing quote.
  virtual void xmlAttributes(XMLOptions& options) const = 0;

  // Writes the child content at `indentation`; an object without children writes nothing.
  virtual void xmlBody(XMLOptions& options, int indentation) const = 0;

  // The identifier this object has in the run, given on first request. Keyed by the address
  // of this XMLable part.
  unsigned int xmlIdent(XMLOptions& options) const override;

  // Writes this object as a whole document on `out`: a fresh XMLOptions, indentation 0 and
  // no extra text.
  void toXML(std::ostream& out) const;

  // `levels` blanks; empty for 0 or less.
  static std::string genIndent(int levels);

 private:
  friend class XMLOptions;

  // The element inside the frame that toXML keeps around it.
  void writeElement(XMLOptions& options, int indentation, std::string_view extra) const;

  // Where a writing run keeps this object's identifier.
  detail::IdentMark identMark_;
};

}  // namespace Orvanta
