#pragma once

#include <string_view>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

// One element that code writes in place, inside the body of the element it belongs to (a list
// such as <Medias>, an entry with attributes, a text field such as <Author>): the scope owns
// the element's indentation, the blank before each attribute, the end of its start tag and its
// closing tag.
//
//   {
//     XmlElement entry(options, indentation, "entry");   // <indent><entry
//     entry.attribute("key", key);                       //  key="..."
//   }                                                    // />\n
//
//   XmlElement medias(options, indentation, "Medias");   // <indent><Medias
//   int const inner = medias.body();                     // >\n
//   ...children written at `inner`...
//   medias.close();                                      // <indent></Medias>\n
//
// An element whose body was never opened closes itself ("/>"); one with a body closes with its
// closing tag at its own indentation; one with text closes right after the text. The scope
// closes the element when it ends, unless an exception is passing through it: then nothing more
// is written, and what was written stays written. Where a document has always had an odd
// spacing, the scope has a method that says so. Writes through the options: used in place by
// the writing run's thread, and not copyable.
class ORVANTA_EXPORT XmlElement {
 public:
  // Writes `indentation` blanks (none for 0 or less), "<" and `name`.
  XmlElement(XMLOptions& options, int indentation, std::string_view name);
  // Closes the element (close), unless an exception is passing through.
  ~XmlElement();

  XmlElement(XmlElement const&) = delete;
  XmlElement& operator=(XmlElement const&) = delete;

  // Writes the attribute: a blank, then name="form" (XMLOptions::writeAttribute). Only before
  // the body or text is opened.
  template <typename T>
  XmlElement& attribute(std::string_view name, T const& value) {
    options_.writeSeparatedAttribute(true, name, value);
    return *this;
  }

  // Opens the body (">" and a line feed) the first time, and returns the indentation of the
  // element's children, one deeper than the element.
  int body();

  // Opens the body likewise, for children at the element's own indentation rather than one
  // deeper, as a generic effect's parameters and a parameter's keyframes have always been.
  int bodyAtOwnIndentation();

  // Writes ">" and the form of `value` (XmlForm): the element's text, closed right after it.
  template <typename T>
  void text(T const& value) {
    openText();
    options_.writeValue(value);
  }

  // Opens the body and writes the form of `value` on a line of its own at the children's
  // indentation, as a command's path has always been written.
  template <typename T>
  void textLine(T const& value) {
    openTextLine();
    options_.writeValue(value);
    endTextLine();
  }

  // Closes the element now: "/>" and a line feed when nothing was opened, otherwise the
  // closing tag at the element's indentation (or straight after its text). Does nothing when
  // it is already closed.
  void close();

  // Closes an element without body or text with " />" instead of "/>": a blank before the
  // end, as the elements of a source's tracks and of removed keyframes have always had.
  void closeAfterBlank();

 private:
  enum class State { startTag, body, text, closed };

  void openText();
  void openTextLine();
  void endTextLine();
  void openBody();

  XMLOptions& options_;
  std::string_view name_;
  int indentation_;
  State state_ = State::startTag;
  // Exceptions in flight when the scope began: more at its end means one is passing through.
  int uncaught_;
};

}  // namespace Orvanta
