/*
 * Assembles the full text in the constructor, so the noexcept what() only returns a pointer and
 * never allocates.
 */
#include "orvanta/foundation/ParserException.h"

namespace Orvanta {

ParserException::ParserException(std::string const& message, int line, int column)
    : OrvantaException(message),
      line_(line),
      column_(column),
      text_(message + " line:" + std::to_string(line) + " col:" + std::to_string(column)) {}

char const* ParserException::what() const noexcept {
  return text_.c_str();
}

}  // namespace Orvanta
