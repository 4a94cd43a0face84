/*
 * Formats the index into the base message and keeps its number.
 */
#include "orvanta/foundation/IndexException.h"

#include <string>

namespace Orvanta {

IndexException::IndexException(int index)
    : OrvantaException("Invalid index:" + std::to_string(index)), index_(index) {}

}  // namespace Orvanta
