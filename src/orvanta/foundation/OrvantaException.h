#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Base of every error the library throws: a standard exception carrying an English message.
// Copies share the message, so copying one never allocates (nor throws).
class ORVANTA_EXPORT OrvantaException : public std::exception {
 public:
  explicit OrvantaException(std::string const& message);
  ~OrvantaException() override;

  // The message; valid as long as the exception object lives.
  char const* what() const noexcept override;

 private:
  std::runtime_error message_;
};

}  // namespace Orvanta
