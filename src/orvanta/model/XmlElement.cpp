/*
 * Writes an element piece by piece through the options. A state moves from start tag to body or
 * text and ends at closed; it decides which ending close() writes, and makes a second close()
 * write nothing.
 */
#include "orvanta/model/XmlElement.h"

#include <exception>

#include "orvanta/model/detail/ElementText.h"

namespace Orvanta {

// Keeps only a view of `name`, which the closing tag reads again, so its characters must outlive
// the element.
XmlElement::XmlElement(XMLOptions& options, int indentation, std::string_view name)
    : options_(options),
      name_(name),
      indentation_(indentation),
      uncaught_(std::uncaught_exceptions()) {
  detail::writeIndented(options_, indentation_, "<");
  options_.write(name_);
}

XmlElement::~XmlElement() {
  // Compares counts instead of testing for zero, so an element begun during unwinding (1 then, 1
  // now) still closes.
  if (std::uncaught_exceptions() == uncaught_) {
    close();
  }
}

int XmlElement::body() {
  openBody();
  return indentation_ + 1;
}

int XmlElement::bodyAtOwnIndentation() {
  openBody();
  return indentation_;
}

void XmlElement::close() {
  switch (state_) {
    case State::startTag:
      options_.write("/>\n");
      break;
    case State::body:
      detail::writeIndented(options_, indentation_, "</");
      options_.write(name_, ">\n");
      break;
    case State::text:
      // No indentation here: blanks would become part of the text.
      options_.write("</", name_, ">\n");
      break;
    case State::closed:
      return;
  }
  state_ = State::closed;
}

void XmlElement::closeAfterBlank() {
  if (state_ == State::startTag) {
    options_.writeSpacer();
  }
  close();
}

void XmlElement::openText() {
  options_.write(">");
  state_ = State::text;
}

void XmlElement::openTextLine() {
  // The argument body() runs first, so ">\n" precedes the blanks.
  detail::writeIndented(options_, body(), "");
}

void XmlElement::endTextLine() {
  options_.write("\n");
}

void XmlElement::openBody() {
  if (state_ == State::startTag) {
    options_.write(">\n");
    state_ = State::body;
  }
}

}  // namespace Orvanta
