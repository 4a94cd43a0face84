/*
 * Keeps the text in a std::runtime_error, whose copy constructor never throws; what() forwards to
 * it.
 */
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

OrvantaException::OrvantaException(std::string const& message) : message_(message) {}

OrvantaException::~OrvantaException() = default;

char const* OrvantaException::what() const noexcept {
  return message_.what();
}

}  // namespace Orvanta
