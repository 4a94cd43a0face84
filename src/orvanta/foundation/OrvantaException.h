#pragma once

#include <exception>
#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Base of every error the library throws: a standard exception carrying an English message.
class ORVANTA_EXPORT OrvantaException : public std::exception {
 public:
  explicit OrvantaException(std::string const& message);
  ~OrvantaException() override;

  // The message; valid as long as the exception object lives.
  char const* what() const noexcept override;

 private:
  std::string message_;
};

}  // namespace Orvanta
