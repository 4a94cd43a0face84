#pragma once

#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

// Offered to the host's reader of project documents; the library never throws it.
// `what()` gives the message followed by " line:<line> col:<column>".
class ORVANTA_EXPORT ParserException : public OrvantaException {
 public:
  ParserException(std::string const& message, int line, int column);

  char const* what() const noexcept override;
  int line() const { return line_; }
  int column() const { return column_; }

 private:
  int line_;
  int column_;
  std::string text_;
};

}  // namespace Orvanta
