#pragma once

#include <exception>
#include <string>

namespace Orvanta {

// Base of every error the library throws: a standard exception carrying an English message.
class OrvantaException : public std::exception {
 public:
  explicit OrvantaException(std::string const& message);
  ~OrvantaException() override;

  // The message; valid as long as the exception object lives.
  char const* what() const noexcept override;

 private:
  std::string message_;
};

}  // namespace Orvanta
