/*
 * Builds the error text by streaming the time, in a free function because the base is initialised
 * before time_.
 */
#include "orvanta/foundation/KeyFrameException.h"

#include <sstream>
#include <string>

namespace Orvanta {

namespace {

std::string messageFor(RationalTime time) {
  std::ostringstream text;
  text << "Invalid KeyFrame operation at time " << time;
  return text.str();
}

}  // namespace

KeyFrameException::KeyFrameException(RationalTime time)
    : OrvantaException(messageFor(time)), time_(time) {}

}  // namespace Orvanta
